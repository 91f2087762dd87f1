#include "runner/match_batch.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <map>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <thread>

#include "runner/options.h"
#include "runner/stats_table.h"
#include "runner/stop_signals.h"

namespace {

constexpr int kMaxMatches = 100000;
constexpr int kMaxJobs = 64;
constexpr uint64_t kMaxSeed = uint64_t(1) << 62;  // what a match's --seed takes
// Exit statuses of a match process that never became a match.
constexpr int kExitParentGone = 125;
constexpr int kExitCannotStart = 127;
constexpr int kExitFileError = 1;
// How long stopped matches get to end at their next frame before they are killed.
constexpr auto kStopGrace = std::chrono::seconds(10);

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
    std::string figures;  // what the match counted, written at its end
    std::string trace;    // empty: no trace (only --keep-traces asks for them)
    std::string prefs;    // the match's copy of the --prefs file (empty: no --prefs)
    std::string claim;    // made by the player that takes the match, holding its process id
};

// The list the run's players share: every match to play, with its own files.
nlohmann::json matchListJson(const std::vector<Job>& jobs, const std::vector<bool>& listed) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!listed[i]) continue;
        const Job& j = jobs[i];
        list.push_back({{"seed", j.seed}, {"difficulty", j.difficulty}, {"side", j.side}, {"figures", j.figures},
                        {"trace", j.trace}, {"prefs", j.prefs}, {"claim", j.claim}});
    }
    return list;
}

// A player's arguments: the match options without --prefs (each listed match names its own copy).
std::vector<std::string> playerArguments(const std::string& exe, const BatchOptions& o, const std::string& list) {
    std::vector<std::string> args{exe};
    for (size_t i = 0; i < o.matchArgs.size(); ++i) {
        if (o.matchArgs[i] == "--prefs" && i + 1 < o.matchArgs.size()) { ++i; continue; }
        args.push_back(o.matchArgs[i]);
    }
    args.insert(args.end(), {"--headless", "--match-list", list});
    return args;
}

// The process id a claim file holds, or 0 when the match was not taken.
pid_t claimant(const std::string& claim) {
    std::ifstream in(claim);
    long long pid = 0;
    return in >> pid ? pid_t(pid) : 0;
}

// Starts one match in its own process group, so that a signal for the whole run reaches it only
// through this process, and with a parent-death signal, so that it never outlives this process.
pid_t spawnMatch(const std::string& exe, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        if (pid > 0) ::setpgid(pid, pid);  // also here, so the group exists before any kill
        return pid;
    }
    // The child: only async-signal-safe calls until exec.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(kExitParentGone);  // the parent died before the line above
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // The match's own report is not wanted here: its figures come from its figures file.
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
    ::execv(exe.c_str(), argv.data());
    ::_exit(kExitCannotStart);
}

// "exited with status 2", "was ended by signal 11 (Segmentation fault)".
std::string describeEnd(int status) {
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "ended with wait status " + std::to_string(status);
}

void noteChild(int) {}

// SIGCHLD handled (a caller that ignores it would have every child reaped out of sight and the
// run waiting for ever), and SIGCHLD and the stop signals blocked outside the run's waits.
sigset_t prepareSignals() {
    struct sigaction child {};
    child.sa_handler = noteChild;
    sigemptyset(&child.sa_mask);
    child.sa_flags = SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &child, nullptr);
    stop_signals::install();
    sigset_t block, old;
    sigemptyset(&block);
    for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&block, s);
    ::sigprocmask(SIG_BLOCK, &block, &old);
    for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigdelset(&old, s);
    return old;  // the mask to wait with: everything the run handles let through
}

// Ends every running match: SIGTERM to its group, then SIGKILL to what is left after the grace.
void stopMatches(std::map<pid_t, size_t>& running) {
    for (auto& [pid, index] : running) ::kill(-pid, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + kStopGrace;
    while (!running.empty()) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid > 0) { running.erase(pid); continue; }
        if (pid < 0 && errno == ECHILD) break;
        if (std::chrono::steady_clock::now() > until) {
            for (auto& [left, index] : running) ::kill(-left, SIGKILL);
            for (auto& [left, index] : running) ::waitpid(left, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    running.clear();
}

// The run's scratch folder (traces that are not kept, the matches' preferences copies), removed
// however the run ends.
struct Scratch {
    std::filesystem::path dir;
    ~Scratch() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// The --stats file, opened (not emptied) before the first match so that a path that cannot be
// written is named at once; a file made here is removed again when the run makes no table.
struct StatsFile {
    std::string path;
    bool made = false;
    bool keep = false;
    ~StatsFile() {
        if (made && !keep) ::unlink(path.c_str());
    }
    bool check(std::string* why) {
        if (path.empty()) return true;
        struct stat st;
        const bool existed = ::stat(path.c_str(), &st) == 0;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) { *why = std::strerror(errno); return false; }
        ::close(fd);
        made = !existed;
        return true;
    }
};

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
            const long long hi = a == "--matches" ? kMaxMatches : a == "--jobs" ? kMaxJobs : (long long)kMaxSeed;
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
        } else if (a == "--trace" || a == "--figures" || a == "--match-list" || a == "--window" || a == "--bench-render" || a == "--screenshot") {
            return fail(a + " cannot be used in a statistics run");
        } else {
            o.matchArgs.push_back(a);
        }
    }
    // Every match's seed must be one a match takes, not only the first.
    if (o.matches > 0 && o.firstSeed + uint64_t(o.matches - 1) > kMaxSeed)
        return fail("--seed " + std::to_string(o.firstSeed) + " with --matches " + std::to_string(o.matches) +
                    " reaches seed " + std::to_string(o.firstSeed + uint64_t(o.matches - 1)) + ", past the largest, " +
                    std::to_string(kMaxSeed));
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
    const sigset_t waitMask = prepareSignals();
    StatsFile stats{o.statsFile};
    std::string why;
    if (!stats.check(&why)) {
        std::fprintf(stderr, "football: --stats %s: cannot be written: %s\n", o.statsFile.c_str(), why.c_str());
        return kExitFileError;
    }
    Scratch scratch;
    std::string tmpl = (fs::temp_directory_path(ec) / "football-stats-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "football: cannot make a temporary folder %s: %s\n", tmpl.c_str(), std::strerror(errno));
        return kExitFileError;
    }
    scratch.dir = tmpl;
    fs::path dir = scratch.dir;
    if (!o.keepTraces.empty()) {
        dir = o.keepTraces;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "football: --keep-traces %s: %s\n", o.keepTraces.c_str(), ec.message().c_str());
            return kExitFileError;
        }
    }
    // The matches read the user's preferences but never write them: each gets its own copy.
    std::string userPrefs;
    for (size_t i = 0; i + 1 < o.matchArgs.size(); ++i)
        if (o.matchArgs[i] == "--prefs") userPrefs = o.matchArgs[i + 1];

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
                std::snprintf(name, sizeof name, "d%d_s%d_seed%llu", d, s, (unsigned long long)seed);
                const std::string base = (scratch.dir / name).string();
                jobs.push_back({tables.size(), size_t(i), seed, d, s, base + ".figures.json",
                                o.keepTraces.empty() ? std::string() : (dir / name).string() + ".jsonl",
                                userPrefs.empty() ? std::string() : base + ".prefs", base + ".claim"});
            }
            tables.push_back(std::move(t));
        }

    int failures = 0;
    std::vector<bool> listed(jobs.size(), true);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        if (!userPrefs.empty() && fs::exists(userPrefs, ec) && !fs::copy_file(userPrefs, job.prefs, ec)) {
            std::fprintf(stderr, "football: --prefs %s: cannot be copied for the match with seed %llu: %s\n",
                         userPrefs.c_str(), (unsigned long long)job.seed, ec.message().c_str());
            ++failures;
            listed[i] = false;
        }
    }
    const std::string listFile = (scratch.dir / "matches.json").string();
    {
        std::ofstream out(listFile, std::ios::trunc);
        out << matchListJson(jobs, listed).dump() << "\n";
        if (!out) {
            std::fprintf(stderr, "football: cannot write the list of matches %s\n", listFile.c_str());
            return kExitFileError;
        }
    }

    // A few players share the list, each taking the next match nobody has taken when it is free:
    // a process starts once per player, not once per match. A player stops at a match that does
    // not end well; another takes its place while matches are left and it had taken one.
    const std::string exe = selfPath();
    const std::vector<std::string> args = playerArguments(exe, o, listFile);
    const int toList = int(std::count(listed.begin(), listed.end(), true));
    std::map<pid_t, size_t> running;
    std::map<pid_t, int> ended;  // each player's wait status
    std::string lastFailure;     // how the last player that failed ended
    int starts = std::min(o.jobs, toList);
    while (starts > 0 || !running.empty()) {
        if (const int signal = stop_signals::received()) {
            stopMatches(running);
            std::fprintf(stderr, "football: statistics run stopped: %s received\n", stop_signals::name(signal));
            return stop_signals::exitStatus(signal);
        }
        for (; starts > 0; --starts) {
            const pid_t pid = spawnMatch(exe, args);
            if (pid < 0) {
                std::fprintf(stderr, "football: cannot start %s: %s\n", exe.c_str(), std::strerror(errno));
                starts = 0;
                break;
            }
            running[pid] = ended.size();
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid == 0 || (pid < 0 && errno == EINTR)) {
            ::sigsuspend(&waitMask);  // until a player ends or a stop signal comes
            continue;
        }
        if (pid < 0) break;  // no children left to wait for
        if (!running.erase(pid)) continue;
        ended[pid] = status;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        lastFailure = describeEnd(status);
        bool took = false, left = false;
        for (size_t i = 0; i < jobs.size(); ++i) {
            if (!listed[i]) continue;
            const pid_t by = claimant(jobs[i].claim);
            took = took || by == pid;
            left = left || by == 0;
        }
        if (took && left) starts = 1;
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!listed[i]) continue;
        const Job& job = jobs[i];
        std::string error;
        const pid_t by = claimant(job.claim);
        const auto end = ended.find(by);
        if (by == 0) {
            std::fprintf(stderr, "football: the match with seed %llu was not played (%s)\n", (unsigned long long)job.seed,
                         lastFailure.empty() ? "no player took it" : ("a player " + lastFailure).c_str());
            ++failures;
        } else if (end != ended.end() && (!WIFEXITED(end->second) || WEXITSTATUS(end->second) != 0) &&
                   !fs::exists(job.figures, ec)) {
            std::fprintf(stderr, "football: the match with seed %llu %s\n", (unsigned long long)job.seed,
                         describeEnd(end->second).c_str());
            ++failures;
        } else if (!readFiguresFile(job.figures, &tables[job.table].matches[job.index], &error)) {
            std::fprintf(stderr, "football: %s\n", error.c_str());
            ++failures;
        }
        for (const std::string& f : {job.figures, job.prefs, job.claim}) fs::remove(f, ec);
    }
    if (failures) {
        std::fprintf(stderr, "football: %d of %zu matches failed; no table\n", failures, jobs.size());
        return kExitFileError;
    }

    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (size_t i = 0; i < tables.size(); ++i) {
        std::fputs((i ? "\n" : ""), stdout);
        std::fputs(tableText(tables[i]).c_str(), stdout);
        all.push_back(tableJson(tables[i]));
    }
    if (!o.statsFile.empty()) {
        std::ofstream out(o.statsFile, std::ios::trunc);
        nlohmann::ordered_json j;
        j["matchArgs"] = o.matchArgs;
        j["tables"] = std::move(all);
        out << j.dump(2) << "\n";
        out.close();
        if (!out) {
            std::fprintf(stderr, "football: --stats %s: cannot be written\n", o.statsFile.c_str());
            return kExitFileError;
        }
        stats.keep = true;
    }
    return 0;
}

int playListedMatches(const Options& options, const std::function<int(const Options&)>& play) {
    std::ifstream in(options.matchList);
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_array()) {
        std::fprintf(stderr, "football: --match-list %s: is not a list of matches\n", options.matchList.c_str());
        return kExitFileError;
    }
    const std::string self = std::to_string(::getpid()) + "\n";
    for (const auto& m : list) {
        if (const int signal = stop_signals::received()) return stop_signals::exitStatus(signal);
        const std::string claim = m.value("claim", "");
        const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;  // another player has it
        if (fd < 0 || ::write(fd, self.data(), self.size()) != ssize_t(self.size())) {
            std::fprintf(stderr, "football: --match-list %s: cannot take a match: %s\n", claim.c_str(), std::strerror(errno));
            if (fd >= 0) ::close(fd);
            return kExitFileError;
        }
        ::close(fd);
        Options o = options;
        o.matchList.clear();
        o.seed = m.value("seed", uint64_t(1));
        o.figuresFile = m.value("figures", "");
        o.traceFile = m.value("trace", "");
        o.prefsFile = m.value("prefs", "");
        if (const int d = m.value("difficulty", -1); d >= 0) o.difficulty = d;
        if (const int side = m.value("side", -1); side >= 0) o.side = side;
        if (const int status = play(o)) return status;
    }
    return 0;
}
