#include "runner/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "players/player.h"

Trace::Trace(const std::string& path) : path_(path) {
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "w");
}

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

void Trace::attach(pf::World* world, Manager* manager, uint64_t frameBase) {
    world_ = world;
    manager_ = manager;
    frame_ = frameBase;
    last_ = nlohmann::ordered_json::object();
    roles_.clear();
}

nlohmann::ordered_json Trace::line(const char* type) const {
    nlohmann::ordered_json j;
    double t = world_ ? world_->time.time : 0.0;
    j["t"] = std::round(t * 1000.0) / 1000.0;
    j["frame"] = frame_;
    j["type"] = type;
    return j;
}

void Trace::write(const nlohmann::ordered_json& j) {
    if (!file_ && !listener) return;
    std::string s = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (listener) listener(s);
    if (!file_) return;
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), file_);
}

nlohmann::ordered_json Trace::snapshot() const {
    nlohmann::ordered_json s = nlohmann::ordered_json::object();
    if (const Manager* m = manager_) {
        s["waiting"] = m->waiting;
        s["updelay"] = m->updelay;
        s["activateFollowing"] = m->activateFollowing;
        s["ball_haved_side_now"] = m->ball_haved_side_now;
        s["isOut"] = m->isOut;
        s["isKorner"] = m->isKorner;
        s["isKornerFix"] = m->isKornerFix;
        s["gollerTakeBall"] = m->gollerTakeBall;
        s["stayCamWhenOut"] = m->stayCamWhenOut;
        s["isGool"] = m->isGool;
        s["isHappy"] = m->isHappy;
        s["isReplay"] = m->isReplay;
        s["canChoiseNewHSanim"] = m->canChoiseNewHSanim;
        s["OrdSpashellPlayerGoToFormatPoss"] = m->OrdSpashellPlayerGoToFormatPoss;
        s["isNewShootOnAire"] = m->isNewShootOnAire;
        s["isOutsideR"] = m->isOutsideR;
        s["isOutsideL"] = m->isOutsideL;
        s["Count_GoolR"] = m->Count_GoolR;
        s["Count_GoolL"] = m->Count_GoolL;
        s["newGoolRewardSilde"] = m->newGoolRewardSilde;
        s["ballGroup"] = m->ballGroup;
        s["kornerSideDoo"] = m->kornerSideDoo;
        s["aiAction"] = m->aiAction;
        s["Difficulty"] = difficultyNumber(*m->difficulty);
        s["mySide"] = m->mySide;
        if (const TimerController* tc = m->_tc) {
            s["clock.currentTime"] = tc->currentTime;
            s["clock.totalTime"] = tc->totalTime;
            s["clock.halfTime"] = tc->halfTime;
            s["clock.isPaused"] = tc->isPaused;
        }
        if (const seda* sd = m->_sed) {
            s["seda.can_gool"] = sd->can_gool;
            s["seda.can_half"] = sd->can_half;
            s["seda.can_back"] = sd->can_back;
        }
    }
    if (world_) s["timeScale"] = world_->time.timeScale;
    return s;
}

void Trace::endFrame(uint64_t frame) {
    frame_ = frame;
    if (!world_ || (!file_ && !listener)) return;  // nothing is kept without a file or a listener
    // State: the fields that changed in this frame, with their new values.
    nlohmann::ordered_json now = snapshot();
    nlohmann::ordered_json changes = nlohmann::ordered_json::object();
    for (auto it = now.begin(); it != now.end(); ++it) {
        auto prev = last_.find(it.key());
        if (prev == last_.end() || *prev != it.value()) changes[it.key()] = it.value();
    }
    if (!changes.empty()) {
        auto j = line("state");
        j["changes"] = std::move(changes);
        write(j);
    }
    last_ = std::move(now);

    // Roles: the four flags of every footballer, whenever one changes.
    for (auto& o : world_->objects) {
        const player* p = o->get<player>();
        if (!p) continue;
        std::array<bool, 4> flags{p->isPlayer, p->isFPlayer, p->isAiplayer, p->isAiFollower};
        auto it = roles_.find(o->name);
        if (it != roles_.end() && it->second == flags) continue;
        bool first = it == roles_.end();
        roles_[o->name] = flags;
        if (first && !flags[0] && !flags[1] && !flags[2] && !flags[3]) continue;
        auto j = line("roles");
        j["object"] = o->name;
        j["isPlayer"] = flags[0];
        j["isFPlayer"] = flags[1];
        j["isAiplayer"] = flags[2];
        j["isAiFollower"] = flags[3];
        write(j);
    }
}

void Trace::log(const char* level, const std::string& text) {
    if (!file_ && !listener) return;
    auto j = line("log");
    j["level"] = level;
    j["text"] = text;
    write(j);
}

void Trace::sound(const std::string& source, const std::string& clip) {
    auto j = line("sound");
    j["source"] = source;
    j["clip"] = clip;
    write(j);
}

void Trace::trigger(const std::string& tag, const std::string& name) {
    auto j = line("trigger");
    j["tag"] = tag;
    j["name"] = name;
    write(j);
}

void Trace::slot(int slot, bool active) {
    auto j = line("slot");
    j["slot"] = slot;
    j["active"] = active;
    write(j);
}

void Trace::kick(const std::string& object, const std::string& kind, pf::Vec3 v) {
    auto j = line("kick");
    j["object"] = object;
    j["kind"] = kind;
    auto r = [](float x) { return std::round(double(x) * 1000.0) / 1000.0; };
    j["vector"] = {r(v.x), r(v.y), r(v.z)};
    write(j);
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
}

void Trace::hash(uint64_t value) {
    if (!file_) return;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    auto j = line("hash");
    j["hash"] = text;
    write(j);
}

bool Trace::close(std::string* error) {
    if (!file_) return true;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    const int why = errno;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok && error) *error = path_ + ": cannot be written: " + std::strerror(why ? why : errno);
    return ok;
}
