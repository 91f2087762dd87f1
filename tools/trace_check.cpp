// Checks match traces for a dead ball that comes alive: reads each JSON Lines trace named on the
// command line, prints one line per trace with the breaches of each rule, then the totals.
// Exit status 1 when any rule was broken.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runner/trace_invariants.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: trace_check TRACE.jsonl...\n");
        return 2;
    }
    std::vector<int> totals;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 2;
        }
        std::vector<nlohmann::json> lines;
        std::string s;
        while (std::getline(in, s)) lines.push_back(nlohmann::json::parse(s));
        TraceVerdict v = checkTrace(lines);
        std::vector<TraceRule*> rules = v.rules();
        if (totals.empty()) {
            totals.assign(rules.size(), 0);
            for (TraceRule* r : rules) names.push_back(r->name);
        }
        std::printf("%s:", argv[i]);
        for (size_t k = 0; k < rules.size(); ++k) {
            totals[k] += rules[k]->count;
            std::printf(" %d", rules[k]->count);
        }
        std::printf("\n");
        for (TraceRule* r : rules)
            for (const std::string& e : r->examples) std::printf("    %s: %s\n", r->name, e.c_str());
    }
    int all = 0;
    std::printf("totals over %d traces:\n", argc - 1);
    for (size_t k = 0; k < totals.size(); ++k) {
        std::printf("  %4d  %s\n", totals[k], names[k].c_str());
        all += totals[k];
    }
    return all ? 1 : 0;
}
