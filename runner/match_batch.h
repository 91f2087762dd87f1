#pragma once
// The statistics run: plays many headless matches with consecutive seeds on a few player
// processes at once (this binary with --match-list), each playing the next match nobody has
// taken until none is left and writing each match's figures to a file of its own; reads every
// match's figures back and prints one table per difficulty and side (optionally also written as
// JSON). A match writes its trace only for --keep-traces.
//
//   football --headless --matches N [--jobs J] [--seed FIRST] [--difficulty 0,1,2] [--side 0,1]
//            [--stats FILE] [--keep-traces DIR] [any other match option, e.g. --autopilot]
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct BatchOptions {
    int matches = 0;
    int jobs = 1;
    uint64_t firstSeed = 1;
    std::vector<int> difficulties{-1};  // -1: the scene's choice
    std::vector<int> sides{-1};
    std::string statsFile;
    std::string keepTraces;             // empty: traces go to a temporary folder, then away
    bool autopilot = false;
    std::string style = "autopilot";
    std::vector<std::string> matchArgs; // passed on to every match
};

// True when the arguments ask for a statistics run (they hold --matches).
bool isBatchRun(int argc, char** argv);
std::optional<BatchOptions> parseBatchOptions(int argc, char** argv, std::string* error);
int runBatch(const BatchOptions& options);
const char* batchUsageText();

struct Options;
// A player of a statistics run: plays the matches of `options.matchList` that no other player
// has taken, in turn, each with `play` (its seed, files, difficulty and side set from the list).
// Returns the status of the first match that does not end well, or 0.
int playListedMatches(const Options& options, const std::function<int(const Options&)>& play);
