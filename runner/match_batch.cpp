#include "runner/match_batch.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "runner/options.h"
#include "runner/stats_table.h"

extern char** environ;

namespace {

constexpr int kMaxMatches = 100000;
constexpr int kMaxJobs = 64;

bool parseWhole(const std::string& s, long long lo, long long hi, long long* out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// "0,1,2" -> {0, 1, 2}, each within lo..hi.
bool parseList(const std::string& s, int lo, int hi, std::vector<int>* out) {
    out->clear();
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        long long v = 0;
        if (!parseWhole(s.substr(start, comma - start), lo, hi, &v)) return false;
        out->push_back(int(v));
        start = comma + 1;
    }
    return !out->empty();
}

std::string selfPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("football") : p.string();
}

struct Job {
    size_t table;
    size_t index;
    uint64_t seed;
    int difficulty, side;
    std::string trace;
};

pid_t spawnMatch(const std::string& exe, const BatchOptions& o, const Job& job) {
    std::vector<std::string> args{exe};
    args.insert(args.end(), o.matchArgs.begin(), o.matchArgs.end());
    args.insert(args.end(), {"--headless", "--seed", std::to_string(job.seed), "--trace", job.trace});
    if (job.difficulty >= 0) args.insert(args.end(), {"--difficulty", std::to_string(job.difficulty)});
    if (job.side >= 0) args.insert(args.end(), {"--side", std::to_string(job.side)});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The match's own report is not wanted here: its figures come from the trace.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

const char* batchUsageText() {
    return "       football --headless --matches N [--jobs J] [--seed FIRST] [--difficulty LIST]\n"
           "                [--side LIST] [--stats FILE] [--keep-traces DIR] [match options]\n"
           "                (a statistics run; LIST is one value or several, as 0,1,2)\n";
}

bool isBatchRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--matches") == 0) return true;
    return false;
}

std::optional<BatchOptions> parseBatchOptions(int argc, char** argv, std::string* error) {
    BatchOptions o;
    auto fail = [&](const std::string& msg) -> std::optional<BatchOptions> {
        if (error) *error = msg;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string v = hasValue ? argv[i + 1] : "";
        long long n = 0;
        if (a == "--matches" || a == "--jobs" || a == "--seed") {
            const long long hi = a == "--matches" ? kMaxMatches : a == "--jobs" ? kMaxJobs : (1LL << 62);
            const long long lo = a == "--seed" ? 0 : 1;
            if (!hasValue || !parseWhole(v, lo, hi, &n))
                return fail(a + " takes " + std::to_string(lo) + ".." + std::to_string(hi) + ", got " + (hasValue ? v : "nothing"));
            if (a == "--matches") o.matches = int(n);
            else if (a == "--jobs") o.jobs = int(n);
            else o.firstSeed = uint64_t(n);
            ++i;
        } else if (a == "--difficulty" || a == "--side") {
            const int hi = a == "--side" ? 1 : 2;
            if (!hasValue || !parseList(v, 0, hi, a == "--side" ? &o.sides : &o.difficulties))
                return fail(a + " takes values 0.." + std::to_string(hi) + " separated by commas, got " + (hasValue ? v : "nothing"));
            ++i;
        } else if (a == "--stats" || a == "--keep-traces") {
            if (!hasValue || v.empty()) return fail(a + " needs a file name");
            (a == "--stats" ? o.statsFile : o.keepTraces) = v;
            ++i;
        } else if (a == "--trace" || a == "--window" || a == "--bench-render" || a == "--screenshot") {
            return fail(a + " cannot be used in a statistics run");
        } else {
            o.matchArgs.push_back(a);
        }
    }
    // The rest is what one match takes: check it once here rather than in every match.
    std::vector<std::string> rest{"football"};
    rest.insert(rest.end(), o.matchArgs.begin(), o.matchArgs.end());
    std::vector<char*> restArgv;
    for (auto& a : rest) restArgv.push_back(a.data());
    std::string matchError;
    auto match = parseOptions(int(restArgv.size()), restArgv.data(), &matchError);
    if (!match) return fail(matchError);
    o.autopilot = match->autopilot;
    o.style = match->style;
    return o;
}

int runBatch(const BatchOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir;
    if (!o.keepTraces.empty()) {
        dir = o.keepTraces;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "football: --keep-traces %s: %s\n", o.keepTraces.c_str(), ec.message().c_str());
            return 1;
        }
    } else {
        std::string tmpl = (fs::temp_directory_path(ec) / "football-stats-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "football: cannot make a temporary folder %s\n", tmpl.c_str());
            return 1;
        }
        dir = tmpl;
    }

    std::vector<StatsTable> tables;
    std::vector<Job> jobs;
    for (int d : o.difficulties)
        for (int s : o.sides) {
            StatsTable t;
            t.difficulty = d;
            t.side = s;
            t.autopilot = o.autopilot;
            t.style = o.style;
            t.firstSeed = o.firstSeed;
            t.matches.resize(size_t(o.matches));
            for (int i = 0; i < o.matches; ++i) {
                const uint64_t seed = o.firstSeed + uint64_t(i);
                char name[96];
                std::snprintf(name, sizeof name, "d%d_s%d_seed%llu.jsonl", d, s, (unsigned long long)seed);
                jobs.push_back({tables.size(), size_t(i), seed, d, s, (dir / name).string()});
            }
            tables.push_back(std::move(t));
        }

    const std::string exe = selfPath();
    std::map<pid_t, size_t> running;
    size_t next = 0;
    int failures = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && int(running.size()) < o.jobs) {
            pid_t pid = spawnMatch(exe, o, jobs[next]);
            if (pid < 0) {
                std::fprintf(stderr, "football: cannot start %s\n", exe.c_str());
                ++failures;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        if (running.empty()) break;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (pid < 0 || it == running.end()) continue;
        const Job& job = jobs[it->second];
        running.erase(it);
        std::string error;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "football: the match with seed %llu failed (status %d)\n", (unsigned long long)job.seed, status);
            ++failures;
        } else if (!readMatchFigures(job.trace, &tables[job.table].matches[job.index], &error)) {
            std::fprintf(stderr, "football: %s\n", error.c_str());
            ++failures;
        }
        if (o.keepTraces.empty()) fs::remove(job.trace, ec);
    }
    if (o.keepTraces.empty()) fs::remove_all(dir, ec);
    if (failures) {
        std::fprintf(stderr, "football: %d of %zu matches failed; no table\n", failures, jobs.size());
        return 1;
    }

    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (size_t i = 0; i < tables.size(); ++i) {
        std::fputs((i ? "\n" : ""), stdout);
        std::fputs(tableText(tables[i]).c_str(), stdout);
        all.push_back(tableJson(tables[i]));
    }
    if (!o.statsFile.empty()) {
        std::ofstream out(o.statsFile);
        nlohmann::ordered_json j;
        j["matchArgs"] = o.matchArgs;
        j["tables"] = std::move(all);
        out << j.dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "football: --stats %s: cannot be written\n", o.statsFile.c_str());
            return 1;
        }
    }
    return 0;
}
