/*
 * Turns the events of a match trace into figures for the user's and the computer's side. at() runs
 * before each line's own event, so the time since the previous line is booked under the state that
 * held during it. A kick stays open until a later event settles it through closeKick(): a new
 * carrier, a goal, a catch, a stop or another kick. Objects belong to the left or right group, and
 * kicks, tackles and goals can be given to a side only once the user's group is known. The second
 * half writes finished figures as JSON and reads them back through shared field tables.
 */
#include "runner/match_stats.h"

#include <algorithm>
#include <fstream>
#include <type_traits>
#include <utility>

namespace {

constexpr int kDeadBall = 9;          // `ball_haved_side_now` while nobody holds the ball
constexpr int kUserHolds = 1;
constexpr int kComputerHolds = 0;
constexpr int kAfterCatch = 1;        // what the next keeper throw restarts
constexpr int kAfterGoalKick = 2;
const std::string kFullTimeLog = "_man.isEndTime(1);";

bool flag(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// An empty result covers both a missing key and a value of another type; state() takes it as
// "unchanged".
std::optional<int> numberIn(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    return it->get<int>();
}

std::optional<bool> flagIn(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

}  // namespace

// Goes by one letter: the first, or the one right after "Keeper". So "L2" gives 0, "KeeperR" gives
// 1, and a bare "Keeper" or an empty name gives -1.
int groupOfObject(const std::string& name) {
    char c = 0;
    if (name.rfind("Keeper", 0) == 0) c = name.size() > 6 ? name[6] : 0;
    else if (!name.empty()) c = name[0];
    return c == 'L' ? 0 : c == 'R' ? 1 : -1;
}

// Names outside the table become Other. Such a kick still closes the one before it and is opened
// itself, so it can lead to an own goal, but it adds to no kick count.
MatchStatsReader::KickKind MatchStatsReader::kindOf(const std::string& kind) {
    // The kick's operation name, as the footballers and keepers report it.
    static const std::map<std::string, KickKind> table = {
        {"Pass", KickKind::Pass},          {"ai_Pass", KickKind::Pass},
        {"sant", KickKind::Cross},         {"ai_sant", KickKind::Cross},
        {"shoot", KickKind::Shot},         {"ai_shoot", KickKind::Shot},
        {"sant_void", KickKind::ThrowIn},  {"korner_void", KickKind::Corner},
        {"Throw", KickKind::KeeperThrow},  {"Parry", KickKind::KeeperParry},
    };
    auto it = table.find(kind);
    return it == table.end() ? KickKind::Other : it->second;
}

// With userGroup 1, group 1 is the user's side and group 0 the computer's. Returns -1 while either
// is unknown, and callers then count nothing.
int MatchStatsReader::sideOfGroup(int group) const {
    if (group < 0 || f_.userGroup < 0) return -1;
    return group == f_.userGroup ? kUserSide : kComputerSide;
}

void MatchStatsReader::advance(double t) {
    const double dt = t - lastT_;
    // Moved on even while the clock is paused, so paused time is dropped and not added in one lump
    // on resuming.
    lastT_ = t;
    if (dt <= 0 || clockPaused_) return;  // a reloaded scene starts its time again at 0
    f_.clockSeconds += dt;
    // Lines at 10.0 and 10.5 with the user holding the ball add 0.5 to the clock, to play and to
    // the user's possession. With nobody holding it, only the first two grow.
    if (!waiting_ && !keeperHolds_) {
        f_.inPlaySeconds += dt;
        if (possession_ == kUserHolds) f_.side[kUserSide].possessionSeconds += dt;
        if (possession_ == kComputerHolds) f_.side[kComputerSide].possessionSeconds += dt;
    } else {
        stoppage_ += dt;
        // Updated while the stoppage is still running, so one that lasts to the end of the trace
        // counts too.
        f_.longestStoppage = std::max(f_.longestStoppage, stoppage_);
    }
}

// Settles the open kick once; later calls do nothing until another kick opens. Outcomes not tested
// below, such as "out", "stopped" or "kicked again", close it without adding to any result.
void MatchStatsReader::closeKick(const char* outcome, const std::string& carrier, int carrierGroup) {
    if (!open_.open) return;
    open_.open = false;
    if (open_.side < 0) return;
    SideFigures& s = f_.side[open_.side];
    const std::string o = outcome;
    // The kicker collecting his own ball is neither a pass reached nor an interception, and
    // neither is a carrier of unknown group.
    const bool mate = o == "carrier" && carrierGroup == open_.group && carrier != open_.object;
    const bool opponent = o == "carrier" && carrierGroup >= 0 && carrierGroup != open_.group;
    switch (open_.kind) {
    case KickKind::Pass:
        s.passesReached += mate;
        s.passesIntercepted += opponent;
        break;
    case KickKind::Cross:
        s.crossesReached += mate;
        s.crossesIntercepted += opponent;
        break;
    case KickKind::Shot:
        // The last entry is the open shot, because kick() adds one whenever it opens a shot.
        if (!shots_.empty()) shots_.back().goal = o == "goal";
        s.shotsCaught += o == "caught";
        s.shotsScored += o == "goal";
        s.shotsOnTarget += o == "caught" || o == "goal" || o == "parried";
        break;
    default:
        break;
    }
}

void MatchStatsReader::kick(const std::string& object, const std::string& kindName) {
    const KickKind kind = kindOf(kindName);
    const int group = groupOfObject(object);
    const int side = sideOfGroup(group);
    // The earlier kick is settled before anything else, and a parry puts an open shot on target.
    // As no kick is open after a parry, a goal that follows directly counts as a goal but not as
    // one from a shot.
    closeKick(kind == KickKind::KeeperParry ? "parried" : "kicked again");
    holder_.clear();  // the ball is free after any kick
    if (kind == KickKind::KeeperParry) return;  // a save, not a kick of a side's own
    if (kind == KickKind::KeeperThrow) {
        // What the keeper took was noted in state(), but it is counted only here, when he throws.
        // Clearing the note afterwards keeps a second throw from counting the same take again.
        if (side >= 0 && pendingThrow_ == kAfterCatch) ++f_.side[side].keeperCatches;
        if (side >= 0 && pendingThrow_ == kAfterGoalKick) ++f_.side[side].goalKicks;
        pendingThrow_ = 0;
        return;
    }
    if (side < 0) return;
    SideFigures& s = f_.side[side];
    if (kind == KickKind::Pass) ++s.passes;
    if (kind == KickKind::Cross) ++s.crosses;
    if (kind == KickKind::Shot) {
        ++s.shots;
        shots_.push_back({side, false});
    }
    if (kind == KickKind::ThrowIn) ++s.throwIns;
    if (kind == KickKind::Corner) ++s.corners;
    // Opened last, after the previous kick was closed with its own side and group.
    open_ = {true, kind, side, group, object};
}

void MatchStatsReader::newCarrier(const std::string& object, uint64_t frame) {
    const int group = groupOfObject(object);
    // A carrier who lost the flag without kicking still counts as the one robbed if the new
    // carrier took the ball in the same frame.
    if (!holder_.empty() && holderReleased_ != UINT64_MAX && holderReleased_ < frame) holder_.clear();
    if (!holder_.empty() && holder_ != object && group >= 0 && groupOfObject(holder_) != group) {
        const int side = sideOfGroup(group);
        // Any kick clears holder_, so taking a ball that was kicked shows up as an interception
        // and never as a tackle.
        if (side >= 0) ++f_.side[side].tacklesWon;
    }
    closeKick("carrier", object, group);
    // The flag has answered who holds the ball, so resolvePossession() has nothing left to look
    // for.
    pendingFrame_ = UINT64_MAX;
    holder_ = object;
    holderReleased_ = UINT64_MAX;
}

// Acts on changes, not on the flags themselves. An object seen for the first time starts with both
// down, and swapping one flag for the other does not make a new carrier.
void MatchStatsReader::roles(const std::string& object, bool isPlayer, bool isAiplayer, uint64_t frame) {
    auto& was = carriers_[object];
    const std::array<bool, 2> now{isPlayer, isAiplayer};
    const bool wasCarrier = was[0] || was[1], isCarrier = now[0] || now[1];
    was = now;
    if (!wasCarrier && isCarrier) newCarrier(object, frame);
    if (wasCarrier && !isCarrier && object == holder_) holderReleased_ = frame;
}

// Fields absent from the line keep their last value. Goals are settled before stops, because a
// line that carries both must close the kick as a goal.
void MatchStatsReader::state(const StateChanges& c, uint64_t frame) {
    f_.difficulty = c.difficulty.value_or(f_.difficulty);
    f_.userGroup = c.userGroup.value_or(f_.userGroup);
    clockPaused_ = c.clockPaused.value_or(clockPaused_);

    // Goals: the left group scores when Count_GoolL rises, the right group on Count_GoolR.
    const int countL = c.countL.value_or(countL_), countR = c.countR.value_or(countR_);
    bool goal = false;
    for (int group = 0; group < 2; ++group) {
        // A reloaded match drops the count, say from 2 to 0. That negative rise is ignored, but
        // the new count is stored below, so the next goal is a rise of 1 again.
        const int rise = group == 0 ? countL - countL_ : countR - countR_;
        const int side = sideOfGroup(group);
        if (rise <= 0 || side < 0) continue;
        goal = true;
        f_.side[side].goals += rise;
        if (open_.open && open_.kind == KickKind::Shot && open_.side == side) f_.side[side].goalsFromShots += rise;
        // The scoring side gets the goal, and if the other side kicked last, that side gets an own
        // goal as well. A user's pass that ends as a computer goal adds one to each.
        if (open_.open && open_.side == 1 - side) f_.side[1 - side].ownGoals += rise;
    }
    countL_ = countL;
    countR_ = countR;
    // Waits until the loop is done, since both tests above need the kick still open.
    if (goal) closeKick("goal");

    const bool waiting = c.waiting.value_or(waiting_);
    const bool holds = c.keeperHolds.value_or(keeperHolds_);
    // Only the moment of taking the ball matters. It is judged by the line's new `waiting` value,
    // not the stored one.
    if (holds && !keeperHolds_) {
        // A keeper takes the ball: in open play a catch, during a goal-line stop a goal kick.
        if (waiting) pendingThrow_ = kAfterGoalKick;
        else {
            pendingThrow_ = kAfterCatch;
            closeKick("caught");
        }
    }
    if (waiting && !waiting_ && !goal) {
        // Only a trigger from this same frame explains the stop; an older one belongs to earlier
        // play.
        const bool exit = triggerFrame_ == frame && (triggerTag_ == "OutBox" || triggerTag_ == "KornerBox");
        closeKick(exit ? "out" : "stopped");
    }
    waiting_ = waiting;
    keeperHolds_ = holds;
    const int possession = c.possession.value_or(possession_);
    // A side now has the ball, but its carrier's flag may come on a later line of the same frame,
    // so the search for him is put off.
    if (possession != possession_ && (possession == kUserHolds || possession == kComputerHolds)) pendingFrame_ = frame;
    possession_ = possession;
    if (possession_ == kDeadBall) holder_.clear();
    // The free-ball chase is switched on only while the ball is loose: whoever still carries a
    // carrier flag then no longer holds it.
    const bool chase = c.chase.value_or(chase_);
    if (chase && !chase_) holder_.clear();
    chase_ = chase;
    // A stoppage ends only when play is neither waiting nor in a keeper's hands. A wait that
    // passes straight into a keeper's hold is one stoppage.
    if (!waiting_ && !keeperHolds_) stoppage_ = 0.0;
}

void MatchStatsReader::resolvePossession(uint64_t frame) {
    // The side took the ball without a carrier flag rising in that frame: the footballer who
    // kept the flag through a stop (a carrier whose flag outlived a throw-in) has it now.
    if (pendingFrame_ == UINT64_MAX || frame <= pendingFrame_) return;
    const uint64_t at = pendingFrame_;
    pendingFrame_ = UINT64_MAX;
    // A carrier was already named, possibly by a line that came before the possession change.
    if (!holder_.empty()) return;
    // Matches the order in which roles() stores the flags: isPlayer first, isAiplayer second.
    const int flagIndex = possession_ == kUserHolds ? 0 : 1;
    if (possession_ != kUserHolds && possession_ != kComputerHolds) return;
    for (const auto& [object, flags] : carriers_)
        if (flags[flagIndex]) {
            newCarrier(object, at);
            return;
        }
}

// Has to be called before the event's own method; otherwise the time that has just passed would be
// booked under the new state.
void MatchStatsReader::at(double t, uint64_t frame) {
    resolvePossession(frame);
    advance(t);
}

// Only the latest trigger is kept, which is enough for state() to compare its frame.
void MatchStatsReader::trigger(const std::string& tag, uint64_t frame) {
    triggerFrame_ = frame;
    triggerTag_ = tag;
}

void MatchStatsReader::log(const std::string& text) {
    if (text == kFullTimeLog) f_.fullTime = true;
}

// Searches instead of comparing, because text() passes the whole raw JSON line. The phrase holds
// no character that JSON would escape, so it appears there unchanged.
bool MatchStatsReader::readsLog(std::string_view text) { return text.find(kFullTimeLog) != std::string_view::npos; }

// The stated final score is kept beside the counted goals and does not change them.
void MatchStatsReader::summary(int left, int right) {
    f_.hasSummary = true;
    f_.summaryLeft = left;
    f_.summaryRight = right;
}

void MatchStatsReader::line(const nlohmann::json& j) {
    const std::string type = j.value("type", "");
    const uint64_t frame = j.value("frame", uint64_t(0));
    // A line without a time reuses the last one, so no time passes. Lines of types not handled
    // below still move the time on.
    at(j.value("t", lastT_), frame);
    if (type == "state") {
        const nlohmann::json c = j.value("changes", nlohmann::json::object());
        StateChanges s;
        s.difficulty = numberIn(c, "Difficulty");
        s.userGroup = numberIn(c, "mySide");
        s.countL = numberIn(c, "Count_GoolL");
        s.countR = numberIn(c, "Count_GoolR");
        s.possession = numberIn(c, "ball_haved_side_now");
        s.clockPaused = flagIn(c, "clock.isPaused");
        s.waiting = flagIn(c, "waiting");
        s.keeperHolds = flagIn(c, "gollerTakeBall");
        s.chase = flagIn(c, "activateFollowing");
        state(s, frame);
    } else if (type == "roles") {
        roles(j.value("object", ""), flag(j, "isPlayer"), flag(j, "isAiplayer"), frame);
    } else if (type == "kick") {
        kick(j.value("object", ""), j.value("kind", ""));
    } else if (type == "trigger") {
        trigger(j.value("tag", ""), frame);
    } else if (type == "log") {
        log(j.value("text", ""));
    } else if (type == "summary") {
        const nlohmann::json score = j.value("score", nlohmann::json::object());
        summary(score.value("left", 0), score.value("right", 0));
    }
}

MatchFigures MatchStatsReader::figures() const { return f_; }

// Skipping a line loses no time: the next parsed line covers the whole gap, and the skipped one
// would not have changed the state. The searches expect compact JSON; a line spaced differently is
// simply parsed.
bool MatchStatsReader::text(const std::string& s) {
    if (s.empty()) return true;
    // Sounds and slots carry no figure, and most log lines are the watchdog's: skip them
    // before parsing, which is most of the reading time.
    if (s.find("\"type\":\"sound\"") != std::string::npos || s.find("\"type\":\"slot\"") != std::string::npos) return true;
    if (s.find("\"type\":\"log\"") != std::string::npos && !readsLog(s)) return true;
    // Parsing without exceptions returns a discarded value for bad text, which is tested next.
    nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    line(j);
    return true;
}

// Stops at the first bad line and leaves `out` untouched. The message counts lines from 1 and
// quotes at most 80 characters.
bool readMatchFigures(std::istream& in, const std::string& name, MatchFigures* out, std::string* error) {
    MatchStatsReader reader;
    std::string s;
    int number = 0;
    while (std::getline(in, s)) {
        ++number;
        if (!reader.text(s)) {
            if (error) *error = name + ": line " + std::to_string(number) + " is not a JSON object: " + s.substr(0, 80);
            return false;
        }
    }
    *out = reader.figures();
    return true;
}

bool readMatchFigures(const std::string& path, MatchFigures* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    return readMatchFigures(in, path, out, error);
}

namespace {

// The figures as JSON, one table per level, in the order the statistics file lists them: the
// figures file of a match is read back through the same tables.
struct MatchField {
    // Each row sets exactly one of the three pointers, and that choice decides the field's type
    // both in writing and in reading.
    const char* key;
    int MatchFigures::*number = nullptr;
    double MatchFigures::*seconds = nullptr;
    bool MatchFigures::*flag = nullptr;
};
const MatchField kMatchFields[] = {
    {"difficulty", &MatchFigures::difficulty},
    {"userGroup", &MatchFigures::userGroup},
    {"fullTime", nullptr, nullptr, &MatchFigures::fullTime},
    {"clockSeconds", nullptr, &MatchFigures::clockSeconds},
    {"inPlaySeconds", nullptr, &MatchFigures::inPlaySeconds},
    {"longestStoppage", nullptr, &MatchFigures::longestStoppage},
};
// A count added here is written and also required: readFiguresFile() rejects a file that lacks it.
const std::pair<const char*, int SideFigures::*> kSideCounts[] = {
    {"goals", &SideFigures::goals},
    {"goalsFromShots", &SideFigures::goalsFromShots},
    {"ownGoals", &SideFigures::ownGoals},
    {"shots", &SideFigures::shots},
    {"shotsOnTarget", &SideFigures::shotsOnTarget},
    {"shotsCaught", &SideFigures::shotsCaught},
    {"shotsScored", &SideFigures::shotsScored},
    {"passes", &SideFigures::passes},
    {"passesReached", &SideFigures::passesReached},
    {"passesIntercepted", &SideFigures::passesIntercepted},
    {"crosses", &SideFigures::crosses},
    {"crossesReached", &SideFigures::crossesReached},
    {"crossesIntercepted", &SideFigures::crossesIntercepted},
    {"tacklesWon", &SideFigures::tacklesWon},
    {"throwIns", &SideFigures::throwIns},
    {"corners", &SideFigures::corners},
    {"goalKicks", &SideFigures::goalKicks},
    {"keeperCatches", &SideFigures::keeperCatches},
};
const char* const kSideKeys[] = {"user", "computer"};  // kUserSide, kComputerSide

// Reads `key` of `j` into `out`; false when it is missing or of another kind.
template <class T> bool readField(const nlohmann::json& j, const char* key, T* out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, int>) {
        // Whole numbers only, so 3.0 is refused for a count, while a field in seconds accepts 12
        // as well as 12.5.
        if (!it->is_number_integer()) return false;
    } else {
        if (!it->is_number()) return false;
    }
    *out = it->get<T>();
    return true;
}

}  // namespace

// Leaves out the summary score, which writeFiguresFile() adds only when the trace had one.
nlohmann::ordered_json toJson(const MatchFigures& m) {
    nlohmann::ordered_json j;
    for (const MatchField& f : kMatchFields) {
        if (f.number) j[f.key] = m.*f.number;
        else if (f.seconds) j[f.key] = m.*f.seconds;
        else j[f.key] = m.*f.flag;
    }
    for (int i = 0; i < 2; ++i) {
        const SideFigures& s = m.side[i];
        nlohmann::ordered_json k;
        for (auto [key, count] : kSideCounts) k[key] = s.*count;
        k["possessionSeconds"] = s.possessionSeconds;
        j[kSideKeys[i]] = std::move(k);
    }
    return j;
}

bool writeFiguresFile(const std::string& path, const MatchFigures& m, std::string* error) {
    nlohmann::ordered_json j = toJson(m);
    if (m.hasSummary) j["summary"] = {{"left", m.summaryLeft}, {"right", m.summaryRight}};
    std::ofstream out(path, std::ios::trunc);
    out << j.dump() << "\n";
    // Closed before the test, because a write can fail as late as the final flush, and the
    // stream's state shows it only then.
    out.close();
    if (out) return true;
    if (error) *error = path + ": cannot be written";
    return false;
}

bool readFiguresFile(const std::string& path, MatchFigures* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be read");
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
    // Filled as a local copy, so the caller's figures are replaced as a whole or not at all.
    MatchFigures m;
    for (const MatchField& f : kMatchFields) {
        const bool ok = f.number ? readField(j, f.key, &(m.*f.number))
                        : f.seconds ? readField(j, f.key, &(m.*f.seconds))
                                    : readField(j, f.key, &(m.*f.flag));
        if (!ok) return fail(std::string("field ") + f.key + " is missing or not a " + (f.flag ? "flag" : "number"));
    }
    for (int i = 0; i < 2; ++i) {
        auto side = j.find(kSideKeys[i]);
        if (side == j.end() || !side->is_object()) return fail(std::string("field ") + kSideKeys[i] + " is missing");
        SideFigures& s = m.side[size_t(i)];
        for (auto [key, count] : kSideCounts)
            if (!readField(*side, key, &(s.*count)))
                return fail(std::string("field ") + kSideKeys[i] + "." + key + " is missing or not a number");
        if (!readField(*side, "possessionSeconds", &s.possessionSeconds))
            return fail(std::string("field ") + kSideKeys[i] + ".possessionSeconds is missing or not a number");
    }
    // The score may be missing, but when the key is there it must hold both whole numbers, or the
    // file is refused.
    if (auto score = j.find("summary"); score != j.end()) {
        m.hasSummary = score->is_object() && readField(*score, "left", &m.summaryLeft) &&
                       readField(*score, "right", &m.summaryRight);
        if (!m.hasSummary) return fail("field summary is not a score");
    }
    *out = m;
    return true;
}
