/*
 * Turns a running match into JSON Lines and, at the same moments, feeds the same events as typed
 * values to an optional figures reader. State is found by polling: a table of fields is read at
 * the end of a frame, compared with the previous snapshot, and only the differences go out,
 * followed by role changes. Logs, sounds, triggers, slots and kicks are written as they happen,
 * under the frame number set beforehand. A world must be attached before state or roles can be
 * followed. File and reader are independent, so either may be absent.
 */
#include "runner/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "players/player.h"
#include "runner/match_stats.h"

namespace {

// Both kinds are held as int in a snapshot; the kind only decides whether the line shows
// true/false or a whole number.
enum class FieldKind { Flag, Number };

// The bits of a footballer's role flags as the trace keeps them.
constexpr uint8_t kIsPlayerBit = 1u, kIsFPlayerBit = 2u, kIsAiplayerBit = 4u, kIsAiFollowerBit = 8u;
using Reading = std::optional<int> (*)(const Manager&);

// One traced field of the match state: its name in the lines, its kind, how it is read and the
// figure it feeds (null: none). A flag or number the manager holds itself is read through its
// member, with no call; any other field (a part's, or one worked out) through `read`.
struct StateField {
    const char* name;
    FieldKind kind;
    bool Manager::* flag = nullptr;
    int Manager::* number = nullptr;
    Reading read = nullptr;
    // Which figure a field feeds does not depend on how it is read: clock.isPaused goes through
    // `read` and still fills a flag figure.
    std::optional<bool> StateChanges::* flagFigure = nullptr;
    std::optional<int> StateChanges::* numberFigure = nullptr;
};

constexpr FieldKind kFlag = FieldKind::Flag;
constexpr FieldKind kNumber = FieldKind::Number;
constexpr StateField flag(const char* name, bool Manager::* field, std::optional<bool> StateChanges::* figure = nullptr) {
    return {name, kFlag, field, nullptr, nullptr, figure, nullptr};
}
constexpr StateField number(const char* name, int Manager::* field, std::optional<int> StateChanges::* figure = nullptr) {
    return {name, kNumber, nullptr, field, nullptr, nullptr, figure};
}
constexpr StateField readField(const char* name, FieldKind kind, Reading read,
                               std::optional<bool> StateChanges::* flagFigure = nullptr,
                               std::optional<int> StateChanges::* numberFigure = nullptr) {
    return {name, kind, nullptr, nullptr, read, flagFigure, numberFigure};
}
// A field of one of the match's parts (the clock, the commentary), absent without the part.
template <class Part, class Field> std::optional<int> fieldOf(const Part* part, Field Part::* field) {
    // An empty result leaves the field's `present` bit clear, which keeps a missing clock apart
    // from a clock that reads 0. A bool field comes back as 0 or 1.
    if (!part) return std::nullopt;
    return part->*field;
}

// The fields in the order the lines give them.
const StateField kStateFields[] = {
    flag("waiting", &Manager::waiting, &StateChanges::waiting),
    flag("updelay", &Manager::updelay),
    flag("activateFollowing", &Manager::activateFollowing, &StateChanges::chase),
    number("ball_haved_side_now", &Manager::ball_haved_side_now, &StateChanges::possession),
    flag("isOut", &Manager::isOut),
    flag("isKorner", &Manager::isKorner),
    flag("isKornerFix", &Manager::isKornerFix),
    flag("gollerTakeBall", &Manager::gollerTakeBall, &StateChanges::keeperHolds),
    flag("stayCamWhenOut", &Manager::stayCamWhenOut),
    flag("isGool", &Manager::isGool),
    flag("isHappy", &Manager::isHappy),
    flag("isReplay", &Manager::isReplay),
    flag("canChoiseNewHSanim", &Manager::canChoiseNewHSanim),
    flag("OrdSpashellPlayerGoToFormatPoss", &Manager::OrdSpashellPlayerGoToFormatPoss),
    flag("isNewShootOnAire", &Manager::isNewShootOnAire),
    flag("isOutsideR", &Manager::isOutsideR),
    flag("isOutsideL", &Manager::isOutsideL),
    number("Count_GoolR", &Manager::Count_GoolR, &StateChanges::countR),
    number("Count_GoolL", &Manager::Count_GoolL, &StateChanges::countL),
    number("newGoolRewardSilde", &Manager::newGoolRewardSilde),
    number("ballGroup", &Manager::ballGroup),
    number("kornerSideDoo", &Manager::kornerSideDoo),
    number("aiAction", &Manager::aiAction),
    readField("Difficulty", kNumber, [](const Manager& m) -> std::optional<int> { return difficultyNumber(*m.difficulty); },
              nullptr, &StateChanges::difficulty),
    number("mySide", &Manager::mySide, &StateChanges::userGroup),
    readField("clock.currentTime", kNumber, [](const Manager& m) { return fieldOf(m._tc, &TimerController::currentTime); }),
    readField("clock.totalTime", kNumber, [](const Manager& m) { return fieldOf(m._tc, &TimerController::totalTime); }),
    readField("clock.halfTime", kNumber, [](const Manager& m) { return fieldOf(m._tc, &TimerController::halfTime); }),
    readField("clock.isPaused", kFlag, [](const Manager& m) { return fieldOf(m._tc, &TimerController::isPaused); }, &StateChanges::clockPaused),
    readField("seda.can_gool", kFlag, [](const Manager& m) { return fieldOf(m._sed, &seda::can_gool); }),
    readField("seda.can_half", kFlag, [](const Manager& m) { return fieldOf(m._sed, &seda::can_half); }),
    readField("seda.can_back", kFlag, [](const Manager& m) { return fieldOf(m._sed, &seda::can_back); }),
};
// A row's index is also its slot in `values` and its bit in `present`, so table and kFields must
// change together. The 32 rows fill the uint32_t mask; one more would need a wider type there and
// in the shifts.
static_assert(std::size(kStateFields) == TracedState::kFields);

}  // namespace

Trace::Trace(const std::string& path) : path_(path) {
    // Mode "w" empties an existing file. If opening fails, file_ stays null: the writing methods
    // then skip their lines and ok() returns false.
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "w");
}

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

// World and manager are borrowed, not owned. The file stays open, so lines of the new scene follow
// those of the old one.
void Trace::attach(pf::World* world, Manager* manager, uint64_t frameBase) {
    world_ = world;
    manager_ = manager;
    frame_ = frameBase;
    // An empty snapshot has no `present` bits, so the first frame of the new scene writes each
    // field that is there, zeros included.
    last_ = TracedState{};
    roles_.clear();
    // These entries point into roles_, so they must go whenever that map is cleared.
    footballers_.clear();
    // No real object count equals SIZE_MAX, which forces a new search at the next role check.
    footballersOf_ = SIZE_MAX;
}

double Trace::lineTime() const {
    const double t = world_ ? world_->time.time : 0.0;
    // Rounds to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
    return std::round(t * 1000.0) / 1000.0;
}

nlohmann::ordered_json Trace::line(const char* type) const {
    // The ordered type keeps insertion order, so each line begins with t, frame and type.
    nlohmann::ordered_json j;
    j["t"] = lineTime();
    j["frame"] = frame_;
    j["type"] = type;
    return j;
}

void Trace::write(const nlohmann::ordered_json& j) {
    if (!file_) return;
    // Indent -1 puts the object on one line, and line breaks inside strings are escaped, so one
    // record stays one line. With `replace`, invalid UTF-8 in a log text or name becomes a
    // replacement character instead of throwing.
    std::string s = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), file_);
}

void Trace::readFigure() {
    // Gives the reader the time and frame first; callers do this just before passing the event
    // itself.
    if (figures) figures->at(lineTime(), frame_);
}

TracedState Trace::snapshot() const {
    TracedState s;
    if (const Manager* m = manager_)
        for (size_t i = 0; i < TracedState::kFields; ++i) {
            const StateField& f = kStateFields[i];
            // A row with neither member pointer must have `read` set, as it is called without a
            // check.
            const std::optional<int> v = f.flag ? std::optional<int>(m->*f.flag)
                                         : f.number ? std::optional<int>(m->*f.number)
                                                    : f.read(*m);
            if (v) {
                s.values[i] = *v;
                s.present |= 1u << i;
            }
        }
    if (world_) s.timeScale = world_->time.timeScale;
    return s;
}

void Trace::writeState(const TracedState& now) {
    // The fields that changed in this frame, one bit each: there now, and not there before or
    // with another value.
    uint32_t differ = 0;
    for (size_t i = 0; i < TracedState::kFields; ++i) differ |= uint32_t(now.values[i] != last_.values[i]) << i;
    // Example with four fields: now.present 0111, last_.present 0011 and differ 0001 give 0111 &
    // (0001 | 1100) = 0101, so the changed field and the newly present one are written. A field
    // that disappears writes nothing, but is written again when it returns, even with its old
    // value.
    const uint32_t changedBits = now.present & (differ | ~last_.present);
    const auto changed = [changedBits](size_t i) { return (changedBits >> i & 1u) != 0; };
    const bool scaleChanged = now.timeScale && (!last_.timeScale || *now.timeScale != *last_.timeScale);
    if (!changedBits && !scaleChanged) return;
    if (file_) {
        nlohmann::ordered_json changes = nlohmann::ordered_json::object();
        for (size_t i = 0; i < TracedState::kFields; ++i) {
            if (!changed(i)) continue;
            const int v = now.values[i];
            if (kStateFields[i].kind == kFlag) changes[kStateFields[i].name] = v != 0;
            else changes[kStateFields[i].name] = v;
        }
        // The time scale goes to the file alone; StateChanges gets no value for it here.
        if (scaleChanged) changes["timeScale"] = *now.timeScale;
        auto j = line("state");
        j["changes"] = std::move(changes);
        write(j);
    }
    if (!figures) return;
    readFigure();
    StateChanges c;
    for (size_t i = 0; i < TracedState::kFields; ++i) {
        if (!changed(i)) continue;
        const StateField& f = kStateFields[i];
        if (f.flagFigure) c.*f.flagFigure = now.values[i] != 0;
        if (f.numberFigure) c.*f.numberFigure = now.values[i];
    }
    figures->state(c, frame_);
}

// Needs an attached world; endFrame checks that before the roles are looked at.
void Trace::findFootballers() {
    // The footballers are found once per world (again should objects be added).
    if (footballersOf_ == world_->objects.size()) return;
    footballersOf_ = world_->objects.size();
    std::vector<Footballer> found;
    for (auto& o : world_->objects)
        if (const player* p = o->get<player>()) {
            // After a new search a known name gets its old entry back, so unchanged roles are not
            // written again.
            auto it = roles_.find(o->name);
            found.push_back({o.get(), p, it == roles_.end() ? nullptr : &it->second});
        }
    footballers_ = std::move(found);
}

void Trace::writeRoles() {
    // The four flags of every footballer, whenever one changes.
    findFootballers();
    for (Footballer& f : footballers_) {
        const player* p = f.p;
        // A footballer with isPlayer and isAiplayer set gives 1 + 4 = 5.
        const RoleBits flags = RoleBits((p->isPlayer ? kIsPlayerBit : 0) | (p->isFPlayer ? kIsFPlayerBit : 0) |
                                        (p->isAiplayer ? kIsAiplayerBit : 0) | (p->isAiFollower ? kIsAiFollowerBit : 0));
        if (!f.last) {
            // Named for the first time (or under a name another footballer already has).
            auto [it, first] = roles_.try_emplace(f.object->name, flags);
            // A std::map does not move its elements on insertion, so this pointer stays valid as
            // more names are added.
            f.last = &it->second;
            if (first) {
                // A footballer first seen with all four flags clear is remembered but gets no
                // line; readers must take its absence as four times false.
                if (!flags) continue;
            } else if (it->second == flags) {
                continue;
            }
        } else if (*f.last == flags) {
            continue;
        }
        *f.last = flags;
        const std::string& name = f.object->name;
        if (file_) {
            auto j = line("roles");
            j["object"] = name;
            j["isPlayer"] = (flags & kIsPlayerBit) != 0;
            j["isFPlayer"] = (flags & kIsFPlayerBit) != 0;
            j["isAiplayer"] = (flags & kIsAiplayerBit) != 0;
            j["isAiFollower"] = (flags & kIsAiFollowerBit) != 0;
            write(j);
        }
        if (figures) {
            readFigure();
            figures->roles(name, (flags & kIsPlayerBit) != 0, (flags & kIsAiplayerBit) != 0, frame_);
        }
    }
}

void Trace::endFrame(uint64_t frame) {
    frame_ = frame;
    if (!world_ || (!file_ && !figures)) return;  // nothing is kept without a file or a reader
    TracedState now = snapshot();
    writeState(now);
    // Replaced only after writeState has compared against the old snapshot.
    last_ = std::move(now);
    writeRoles();
}

void Trace::log(const char* level, std::string_view text) {
    if (file_) {
        auto j = line("log");
        j["level"] = level;
        j["text"] = text;
        write(j);
    }
    // Checking the text first avoids building a string for log lines the figures do not read.
    if (figures && MatchStatsReader::readsLog(text)) {
        readFigure();
        figures->log(std::string(text));
    }
}

void Trace::sound(const std::string& source, const std::string& clip) {
    if (!file_) return;
    auto j = line("sound");
    j["source"] = source;
    j["clip"] = clip;
    write(j);
}

void Trace::trigger(const std::string& tag, const std::string& name) {
    if (file_) {
        auto j = line("trigger");
        j["tag"] = tag;
        j["name"] = name;
        write(j);
    }
    if (figures) {
        readFigure();
        figures->trigger(tag, frame_);
    }
}

void Trace::slot(int slot, bool active) {
    if (!file_) return;
    auto j = line("slot");
    j["slot"] = slot;
    j["active"] = active;
    write(j);
}

void Trace::kick(const std::string& object, const std::string& kind, pf::Vec3 v) {
    if (file_) {
        auto j = line("kick");
        j["object"] = object;
        j["kind"] = kind;
        // Widening to double before rounding keeps the output short: 0.1f is written as 0.1, not
        // 0.10000000149.
        auto r = [](float x) { return std::round(double(x) * 1000.0) / 1000.0; };
        j["vector"] = {r(v.x), r(v.y), r(v.z)};
        write(j);
    }
    if (figures) {
        readFigure();
        figures->kick(object, kind);
    }
}

void Trace::summary(uint64_t frames, double seconds, const nlohmann::ordered_json& extra) {
    auto j = line("summary");
    if (manager_) {
        j["score"] = {{"right", manager_->Count_GoolR}, {"left", manager_->Count_GoolL}};
    }
    if (extra.is_object())
        for (auto& [key, value] : extra.items()) j[key] = value;
    j["frames"] = frames;
    j["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    write(j);
    if (file_) std::fflush(file_);
    if (figures) {
        readFigure();
        // The left count goes first here, whereas the line's score object starts with the right
        // one.
        figures->summary(manager_ ? manager_->Count_GoolL : 0, manager_ ? manager_->Count_GoolR : 0);
    }
}

void Trace::hash(uint64_t value) {
    if (!file_) return;
    // Sixteen hex digits and the terminator; 255 gives 00000000000000ff. As text the value keeps
    // all 64 bits in readers that store numbers as doubles.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    auto j = line("hash");
    j["hash"] = text;
    write(j);
    readFigure();  // the figures read back from the file see this line too
}

bool Trace::close(std::string* error) {
    // With no open file there is nothing to flush, so a second call also returns true.
    if (!file_) return true;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    // Taken before fclose, which may set errno itself.
    const int why = errno;
    // fclose stands on the left of && so that it runs even when the flush has failed.
    ok = std::fclose(file_) == 0 && ok;
    // Keeps the destructor from closing the file a second time.
    file_ = nullptr;
    if (!ok && error) *error = path_ + ": cannot be written: " + std::strerror(why ? why : errno);
    return ok;
}
