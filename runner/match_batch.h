#pragma once
// The statistics run: plays many headless matches with consecutive seeds, each in its own
// process running this binary with --figures, several at once, reads every match's figures
// back and prints one table per difficulty and side (optionally also written as JSON). A match
// writes its trace only for --keep-traces.
//
//   football --headless --matches N [--jobs J] [--seed FIRST] [--difficulty 0,1,2] [--side 0,1]
//            [--stats FILE] [--keep-traces DIR] [any other match option, e.g. --autopilot]
#include <cstdint>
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
