// The goal replay: a rolling history of poses and animation states, sampled a few times a
// second from the scene's start, played back on the same objects after a goal.
#include "replay/replay.h"

#include <cmath>
#include <string>

#include "match/manager.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/world.h"

namespace {
// No replay runs through more frames than this, however long the history.
constexpr int kMaxPlayedFrames = 150;
// How long the goal sequence keeps the replay on screen: the playback shows the newest seconds
// of the history, so that it ends on the ball going in.
constexpr double kOnScreenSeconds = 7.0;
// The longest history any object keeps (ten minutes at 60 samples a second); a scene asking for
// more still loads (its checks bound the rate and length) but cannot make this overflow.
constexpr int kMaxHistoryFrames = 36000;
// Float sums of frame times land a hair short of the interval; do not lose a frame to that.
constexpr float kTimerSlack = 1e-5f;

const std::string kNoObjects = "هیچ شیئی در فهرست انتخاب نشده است!";
const std::string kNoData = "هیچ اطلاعاتی برای پخش وجود ندارد!";
const std::string kFinished = "پخش تمام شد.";

// Puts one object into the pose of frame `index`; a hash of 0 leaves its animation alone.
void applyFrame(Replay& r, pf::Transform* t, int index) {
    auto positions = r.positionsList.find(t);
    auto rotations = r.rotationsList.find(t);
    if (positions == r.positionsList.end() || rotations == r.rotationsList.end()) return;
    if (index >= int(positions->second.size()) || index >= int(rotations->second.size())) return;
    t->setPosition(positions->second[index]);
    t->setRotation(rotations->second[index]);

    auto anim = r.animatorMap.find(t);
    auto hashes = r.animStateHashList.find(t);
    if (anim == r.animatorMap.end() || hashes == r.animStateHashList.end()) return;
    if (index >= int(hashes->second.size())) return;
    int32_t hash = hashes->second[index];
    if (hash != 0) anim->second->play(hash);
}
}  // namespace

void Replay::awake() {
    if (targetObjects.empty()) {
        pf::log::warning(kNoObjects);
        return;
    }
    // Smallest whole number not below duration x rate; the slack keeps float noise from adding one.
    maxFrames = pf::boundedInt(std::ceil(double(recordDuration) * double(framesPerSecond) - 1e-4), 0, kMaxHistoryFrames);

    for (pf::Transform* t : targetObjects) {
        if (!t) continue;
        positionsList[t] = {t->position()};
        rotationsList[t] = {t->rotation()};
        if (auto* anim = t->gameObject->get<pf::Animator>()) {
            animatorMap[t] = anim;
            animStateHashList[t] = {anim->currentHash()};
        }
    }
    startRoutine(RecordLoop());
}

pf::Routine Replay::RecordLoop() {
    const float frameInterval = 1.0f / framesPerSecond;
    float timer = 0.0f;
    for (;;) {
        // From the goal to the end of its replay the history holds still: it keeps the seconds
        // before the goal, and never takes the poses being played back.
        if (_man && (_man->isGool || _man->isReplay)) {
            timer = 0.0f;
            co_await pf::NextFrame{};
            continue;
        }
        timer += pf::deltaTime();
        if (timer + kTimerSlack >= frameInterval) {
            for (pf::Transform* t : targetObjects) {
                if (!t) continue;
                auto& positions = positionsList[t];
                auto& rotations = rotationsList[t];
                positions.push_back(t->position());
                rotations.push_back(t->rotation());
                auto anim = animatorMap.find(t);
                if (anim != animatorMap.end())
                    animStateHashList[t].push_back(anim->second->currentHash());
                if (int(positions.size()) > maxFrames) {  // drop the oldest sample
                    positions.erase(positions.begin());
                    rotations.erase(rotations.begin());
                    auto hashes = animStateHashList.find(t);
                    if (hashes != animStateHashList.end() && !hashes->second.empty())
                        hashes->second.erase(hashes->second.begin());
                }
            }
            timer = 0.0f;
        }
        co_await pf::NextFrame{};
    }
}

void Replay::PlayRecording() {
    for (pf::Transform* t : targetObjects) {
        if (!t) continue;
        auto it = positionsList.find(t);
        if (it != positionsList.end() && !it->second.empty()) {
            playback = startRoutine(PlayLoop());
            return;
        }
    }
    pf::log::warning(kNoData);
}

pf::Routine Replay::PlayLoop() {
    const float frameInterval = 1.0f / framesPerSecond;
    float timer = frameInterval;  // the first frame is put in place at once
    int index = 0;
    frameCount = 0;
    for (pf::Transform* t : targetObjects) {
        if (!t) continue;
        auto it = positionsList.find(t);
        if (it != positionsList.end() && !it->second.empty()) {
            frameCount = int(it->second.size());
            break;
        }
    }

    const int onScreen = pf::boundedInt(std::ceil(kOnScreenSeconds * double(framesPerSecond) - 1e-4), 1, kMaxHistoryFrames);
    const int first = frameCount > onScreen ? frameCount - onScreen : 0;
    index = first;

    for (;;) {
        if (index - first >= kMaxPlayedFrames || index >= frameCount) {
            pf::log::info(kFinished);
            co_return;
        }
        // The goal sequence has taken the replay off the screen: the footballers move again.
        if (_man && !_man->isReplay) co_return;
        timer += pf::deltaTime();
        if (timer + kTimerSlack >= frameInterval) {
            for (pf::Transform* t : targetObjects) {
                if (t) applyFrame(*this, t, index);
            }
            timer = 0.0f;
            index += 1;
        }
        co_await pf::NextFrame{};
    }
}

void Replay::StopPlayback() {
    if (playback) stopRoutine(playback);
    playback = 0;
}
