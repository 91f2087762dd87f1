#pragma once
// The figures of one match, read back from its match trace (JSON Lines). Every figure is a
// count of trace lines or a sum of the game seconds between them, so it can be checked by hand
// against the trace. The statistics run (match_batch) and any panel that shows the match in
// numbers use the same reader.
#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Index of a side in the per-side figures: the user's side and the computer's.
constexpr int kUserSide = 0;
constexpr int kComputerSide = 1;

struct SideFigures {
    int goals = 0;
    int goalsFromShots = 0;      // goals whose last kick was this side's shot
    int ownGoals = 0;            // goals this side conceded from its own last kick
    int shots = 0;
    int shotsOnTarget = 0;       // shots that ended in the goal, in the keeper's hands or in his parry
    int shotsCaught = 0;         // shots the other side's keeper caught
    int shotsScored = 0;
    int passes = 0;
    int passesReached = 0;       // the next carrier was a team-mate of the passer
    int passesIntercepted = 0;   // the next carrier was an opponent
    int crosses = 0;
    int crossesReached = 0;
    int crossesIntercepted = 0;
    int tacklesWon = 0;          // took the ball from the other side's carrier, no kick between
    int throwIns = 0;            // throw-ins this side took
    int corners = 0;             // corners this side took
    int goalKicks = 0;           // goal kicks of this side's keeper
    int keeperCatches = 0;       // catches of this side's keeper in open play
    double possessionSeconds = 0.0;  // ball in play and this side holds it
};

struct MatchFigures {
    int difficulty = -1;         // the manager's `Difficulty` as last traced
    int userGroup = -1;          // `mySide`: 0 the user plays the left group, 1 the right
    std::array<SideFigures, 2> side;  // kUserSide, kComputerSide
    double clockSeconds = 0.0;   // game seconds while the match clock counts
    double inPlaySeconds = 0.0;  // ... of which the ball was in play
    double longestStoppage = 0.0;
    bool fullTime = false;       // the full-time call was logged
    bool hasSummary = false;
    int summaryLeft = 0, summaryRight = 0;  // the summary line's score

    int userGoals() const { return side[kUserSide].goals; }
    int computerGoals() const { return side[kComputerSide].goals; }
};

// A shot as the reader saw it end: which side took it and whether it went in.
struct ShotRecord {
    int side = -1;
    bool goal = false;
};

// What a "state" line tells the figures: the fields among its changes that they read (left
// out: not in the line).
struct StateChanges {
    std::optional<int> difficulty, userGroup;      // `Difficulty`, `mySide`
    std::optional<int> countL, countR;             // `Count_GoolL`, `Count_GoolR`
    std::optional<int> possession;                 // `ball_haved_side_now`
    std::optional<bool> clockPaused;               // `clock.isPaused`
    std::optional<bool> waiting, keeperHolds;      // `waiting`, `gollerTakeBall`
    std::optional<bool> chase;                     // `activateFollowing`
};

// Follows a match line by line, either as the trace writes it (the typed calls, in the order of
// the lines) or read back from its text (`text`, `line`): both give the same figures. Every
// line the figures read starts with `at`; sounds, slots and most log lines carry none.
class MatchStatsReader {
public:
    void at(double t, uint64_t frame);
    void state(const StateChanges& changes, uint64_t frame);
    void roles(const std::string& object, bool isPlayer, bool isAiplayer, uint64_t frame);
    void kick(const std::string& object, const std::string& kind);
    void trigger(const std::string& tag, uint64_t frame);
    void log(const std::string& text);
    void summary(int left, int right);
    // Whether a log line with this text carries a figure (is read at all).
    static bool readsLog(std::string_view text);

    void line(const nlohmann::json& j);
    // One line of trace text: lines that carry no figure are skipped unparsed. Returns false
    // when the text is not a JSON object.
    bool text(const std::string& s);
    // The figures so far (closing a stoppage still running at the end).
    MatchFigures figures() const;
    // Every shot of either side in the order taken.
    const std::vector<ShotRecord>& shots() const { return shots_; }

private:
    enum class KickKind { Pass, Cross, Shot, ThrowIn, Corner, KeeperThrow, KeeperParry, Other };
    struct OpenKick {
        bool open = false;
        KickKind kind = KickKind::Other;
        int side = -1;
        int group = -1;
        std::string object;
    };
    static KickKind kindOf(const std::string& kind);
    int sideOfGroup(int group) const;
    void advance(double t);
    void closeKick(const char* outcome, const std::string& carrier = {}, int carrierGroup = -1);
    void newCarrier(const std::string& object, uint64_t frame);
    void resolvePossession(uint64_t frame);

    MatchFigures f_;
    std::vector<ShotRecord> shots_;
    double lastT_ = 0.0;
    double stoppage_ = 0.0;
    bool waiting_ = false, keeperHolds_ = false, clockPaused_ = true, chase_ = false;
    int possession_ = 9;         // `ball_haved_side_now`
    int countR_ = 0, countL_ = 0;
    uint64_t triggerFrame_ = UINT64_MAX;
    std::string triggerTag_;     // the ball's last trigger in the current frame
    OpenKick open_;
    std::string holder_;         // the carrier who has held the ball since taking it
    uint64_t holderReleased_ = UINT64_MAX;
    uint64_t pendingFrame_ = UINT64_MAX;  // frame in which a side took the ball, no carrier yet
    int pendingThrow_ = 0;       // 1: the next keeper throw follows a catch, 2: a goal kick
    std::map<std::string, std::array<bool, 2>> carriers_;  // isPlayer, isAiplayer per footballer
};

// The group of a scene object from its name: "L7"/"KeeperL" 0, "R3"/"KeeperR" 1, else -1.
int groupOfObject(const std::string& name);

// Reads a whole trace file. On a malformed line returns false with `error` naming the file,
// the line number and the text.
bool readMatchFigures(const std::string& path, MatchFigures* out, std::string* error);
bool readMatchFigures(std::istream& in, const std::string& name, MatchFigures* out, std::string* error);

nlohmann::ordered_json toJson(const MatchFigures& m);

// The figures file a match writes for the statistics run (--figures): one JSON object, the
// fields of toJson and the summary's score. The reader names the file and the first bad field.
bool writeFiguresFile(const std::string& path, const MatchFigures& m, std::string* error);
bool readFiguresFile(const std::string& path, MatchFigures* out, std::string* error);
