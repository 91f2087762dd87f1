// The footballer's voice in the commentary (its name, calm or excited, and cues about how close
// the attack is to goal) and the draw of his reaction to a goal.
#include "audio/seda.h"
#include "match/manager.h"
#include "platform/random.h"
#include "players/kick_common.h"
#include "players/player.h"

namespace {

bool commentarySilent(const player& p) {
    const seda* s = voiceOf(p);
    return s && s->snd && !s->snd->isPlaying();
}

// Distance below which a shot is called out with the shooter's name or cue 4, above which cue 5.
constexpr float kLongShot = 11.0f;

}  // namespace

// ---------------------------------------------------------------- names

void player::playName(pf::AudioSource* holder) {
    seda* s = voiceOf(*this);
    if (!holder || !s || !s->snd || s->snd->isPlaying()) return;
    s->snd->clip = holder->clip;
    s->snd->play();
}

// Half the time a footballer taking a free ball is named calmly.
void player::gz_name() {
    const int draw = pf::random::range(1, 3);
    if (draw == 1 && commentarySilent(*this)) playName(auNameNormal);
}

void player::measureGoalDistance() {
    if (!_man || !_man->Ball_trans) return;
    Manager& m = *_man;
    const pf::Vec3 ballAt = m.Ball_trans->position();
    if (isAiplayer && m.GateToShootAI) m.test_distance = pf::distance(ballAt, m.GateToShootAI->position());
    if (isPlayer && m.GateToShootPlayer)
        m.test_distance = pf::distance(ballAt, m.GateToShootPlayer->position());
}

void player::gz_namehAndShoot() {
    if (!_man) return;
    const int draw = pf::random::range(1, 4);
    const float d = _man->test_distance;
    if (d < kLongShot) {
        if (!commentarySilent(*this)) return;
        if (draw <= 2) playName(auNameHight);
        else cue(*this, commentaryCue::CloseShot);
    } else if (d > kLongShot) {
        cue(*this, commentaryCue::LongShot);
    }
}

// Every 2 s: a carrier's distance to goal picks the attack cues, each band on its own.
pf::Routine player::check_say_goz_loop() {
    measureGoalDistance();
    if (_man && (isPlayer || isAiplayer) && !_man->waiting) {
        const float d = _man->test_distance;
        if (d > 9.0f && d < 14.0f) cue(*this, commentaryCue::AttackFar);
        if (d > 4.0f && d < 6.0f) cue(*this, commentaryCue::AttackNear);
        if (d > 5.0f && d < 9.0f) cue(*this, commentaryCue::AttackMiddle);
        if (d > 1.0f && d < 4.0f) cue(*this, commentaryCue::AttackClose);
    }
    co_await pf::WaitSeconds{2};
    restartRoutine(&player::check_say_goz_loop);
    co_return;
}

// ---------------------------------------------------------------- goal reactions

void player::choiseHappySadAnim() {
    const std::string* happy[] = {&happy1Anim, &happy2Anim, &happy3Anim, &happy4Anim};
    happyAnim = *happy[pf::random::range(1, 5) - 1];
    sadAnim = pf::random::range(1, 3) == 1 ? sad1Anim : sad2Anim;
}
