/*
 * Gathers where the ball spends its time and where shots are taken from, and turns the match's
 * figures into side-by-side numbers. attach() ties it to a world; after that frame() adds ball
 * time to the heat grid and kick() records shot spots. The counts come from figures(), and value()
 * is the one place that formats them, so the in-game panels, the text report and the JSON summary
 * agree. picture() joins the spots with the reader's shot results.
 */
#include "runner/match_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/render.h"
#include "platform/ui.h"

// Each key serves three ends: value() selects the figure by it, attach() builds object names from
// it, and summaryFields() writes it as a JSON name. The row order also fixes the order of a
// panel's texts.
const std::vector<NumbersRow> kNumbersRows = {
    {"Possession", "Possession"}, {"Shots", "Shots"},         {"OnTarget", "On target"},
    {"Passes", "Passes completed"}, {"Corners", "Corners"}, {"Saves", "Keeper saves"},
};

namespace {
bool isShot(const std::string& kind) { return kind == "shoot" || kind == "ai_shoot"; }

// For example, 30 s against 60 s gives 33 for the first side and 67 for the second. Before anyone
// has had the ball it gives 50, which also avoids dividing by zero.
int possessionPercent(const SideFigures& mine, const SideFigures& theirs) {
    const double all = mine.possessionSeconds + theirs.possessionSeconds;
    return all > 0.0 ? int(std::lround(100.0 * mine.possessionSeconds / all)) : 50;
}
}  // namespace

void MatchNumbers::attach(pf::World* world, Manager* manager) {
    world_ = world;
    manager_ = manager;
    lastTime_ = 0.0;
    panels_.clear();
    if (!world) return;
    for (const char* name : kNumbersPanels) {
        NumbersPanel p{world->find(std::string(name) + "Panel"), {}};
        if (!p.panel) continue;
        for (const NumbersRow& row : kNumbersRows)
            for (const char* group : {"Left", "Right"}) {
                pf::GameObject* o = world->find(std::string(name) + row.key + group);
                // A missing text is kept as null so that positions still match fillPanels(): row
                // times two plus group, so the right-hand Corners text is at 4 * 2 + 1 = 9.
                p.texts.push_back(o ? o->get<pf::UIText>() : nullptr);
            }
        panels_.push_back(std::move(p));
    }
    for (auto& o : world->objects)
        if (auto* r = o->get<pf::MeshRenderer>(); r && r->mesh == "pitch") {
            // The lower limit keeps frame() from dividing by zero when the mesh has no size.
            heat_.halfWidth = std::max(0.5f, r->size.x * 0.5f);
            heat_.halfLength = std::max(0.5f, r->size.z * 0.5f);
        }
}

void MatchNumbers::kick(const pf::GameObject& who, const std::string& kind) {
    if (!isShot(kind)) return;
    pf::Vec3 p = who.transform.position();
    if (manager_ && manager_->Ball_obj) p = manager_->Ball_obj->transform.position();
    // The goal flag starts false; picture() sets it on its copy.
    spots_.push_back({p.x, p.z, groupOfObject(who.name), false});
}

void MatchNumbers::frame() {
    if (!world_ || !manager_) return;
    const double t = world_->time.time;
    const double dt = t - lastTime_;
    // Updated before the checks below, so time spent paused or waiting is dropped rather than
    // added in one lump when play resumes.
    lastTime_ = t;
    const TimerController* tc = manager_->_tc;
    if (dt <= 0.0 || !tc || tc->isPaused || manager_->waiting || manager_->gollerTakeBall || !manager_->Ball_obj) return;
    const pf::Vec3 p = manager_->Ball_obj->transform.position();
    // Maps -halfLength..halfLength onto the columns: z at half of halfLength lands three quarters
    // of the way along. A ball exactly on the far line gives kCols, one past the last column,
    // hence the upper bound.
    const int col = pf::boundedInt((p.z / heat_.halfLength + 1.0f) * 0.5f * BallHeat::kCols, 0, BallHeat::kCols - 1);
    const int row = pf::boundedInt((p.x / heat_.halfWidth + 1.0f) * 0.5f * BallHeat::kRows, 0, BallHeat::kRows - 1);
    heat_.at(col, row) += float(dt);
}

MatchPicture MatchNumbers::picture() const {
    MatchPicture p{heat_, spots_};
    // The reader knows how each shot ended; its shots come in the same order as the spots.
    const auto& shots = reader_.shots();
    for (size_t i = 0; i < p.shots.size() && i < shots.size(); ++i) p.shots[i].goal = shots[i].goal;
    return p;
}

const SideFigures& MatchNumbers::ofGroup(int group, const MatchFigures& f) const {
    // Until the user's group is known (negative), group 0 counts as the user's.
    const int userGroup = f.userGroup < 0 ? 0 : f.userGroup;
    return f.side[group == userGroup ? kUserSide : kComputerSide];
}

// The group must be 0 or 1, since the opponent is taken as 1 - group. An unknown key gives "0".
std::string MatchNumbers::value(const std::string& key, int group) const {
    const MatchFigures f = figures();
    const SideFigures& s = ofGroup(group, f);
    const SideFigures& other = ofGroup(1 - group, f);
    int v = 0;
    if (key == "Possession") return std::to_string(possessionPercent(s, other)) + "%";
    if (key == "Shots") v = s.shots;
    else if (key == "OnTarget") v = s.shotsOnTarget;
    else if (key == "Passes") v = s.passesReached;
    else if (key == "Corners") v = s.corners;
    else if (key == "Saves") v = other.shotsCaught;  // the other side's shots this side's keeper caught
    return std::to_string(v);
}

nlohmann::ordered_json MatchNumbers::summaryFields() const {
    nlohmann::ordered_json numbers;
    for (int group = 0; group < 2; ++group) {
        nlohmann::ordered_json side;
        for (const NumbersRow& row : kNumbersRows) {
            std::string v = value(row.key, group);
            if (!v.empty() && v.back() == '%') v.pop_back();
            side[row.key] = std::stoi(v);
        }
        numbers[group == 0 ? "left" : "right"] = std::move(side);
    }
    const MatchPicture pic = picture();
    nlohmann::ordered_json shots = nlohmann::ordered_json::array();
    auto r2 = [](float v) { return std::round(double(v) * 100.0) / 100.0; };
    // Each shot is a positional array of x, z, group and goal, so readers depend on this order.
    for (const ShotSpot& s : pic.shots) shots.push_back({r2(s.x), r2(s.z), s.group, s.goal});
    nlohmann::ordered_json heat = nlohmann::ordered_json::array();
    for (float s : pic.heat.seconds) heat.push_back(std::round(double(s) * 10.0) / 10.0);
    nlohmann::ordered_json out;
    out["numbers"] = std::move(numbers);
    out["picture"] = {{"cols", BallHeat::kCols}, {"rows", BallHeat::kRows}, {"heat", std::move(heat)}, {"shots", std::move(shots)}};
    return out;
}

std::string MatchNumbers::reportText() const {
    std::string out = "Match in numbers (left - right):\n";
    char buf[160];
    for (const NumbersRow& row : kNumbersRows) {
        std::snprintf(buf, sizeof buf, "  %-17s %5s - %s\n", row.label, value(row.key, 0).c_str(), value(row.key, 1).c_str());
        out += buf;
    }
    return out;
}

void MatchNumbers::fillPanels() const {
    for (const NumbersPanel& p : panels_) {
        if (!p.panel->activeInHierarchy()) continue;
        size_t i = 0;
        for (const NumbersRow& row : kNumbersRows)
            for (int group = 0; group < 2; ++group, ++i)
                if (pf::UIText* t = p.texts[i]) t->text = value(row.key, group);
    }
}
