// Persistent preferences in a small text file:
//   football-prefs 1
//   i KEY VALUE
//   f KEY VALUE
//   end COUNT CHECKSUM
// COUNT is the number of entry lines and CHECKSUM the FNV-1a (32 bit, hex) of every byte before
// the end line, so a truncated or damaged file is recognised and read as empty.
#include "platform/prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace pf {
namespace {

constexpr std::string_view kHeader = "football-prefs 1";
constexpr size_t kMaxFileSize = 1 << 20;
// A save writes FILE + kTempMark + six unique characters, then renames it over FILE.
constexpr std::string_view kTempMark = ".tmp.";

std::optional<Prefs> g_prefs;
PrefsNotice g_notice;

// A fault of the preferences file: in the log (the trace), on standard error whatever the mode,
// and kept for the window to show.
void warnAboutFile(const std::string& text) {
    log::warning(text);
    std::fprintf(stderr, "football: %s\n", text.c_str());
    g_notice = {text, std::chrono::steady_clock::now()};
}

uint32_t fnv1a(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) { h ^= c; h *= 16777619u; }
    return h;
}

// Printable ASCII without the space, so a key never breaks a line apart.
bool validKey(std::string_view key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Checks a key about to be stored; a refused key is named in the log with its odd bytes escaped.
bool acceptKey(const std::string& key) {
    if (validKey(key)) return true;
    std::string shown;
    for (unsigned char c : key) {
        if (c >= 0x21 && c <= 0x7e) { shown += char(c); continue; }
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02x", unsigned(c));
        shown += esc;
    }
    log::warning("preference key \"" + shown +
                 "\" refused: keys are printable characters without spaces");
    return false;
}

template <class T> bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

template <class T> std::string formatNumber(T value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string errnoText() { return std::strerror(errno); }

// `path` with every symbolic link along its last part followed (a relative link is read from
// the link's folder); nullopt with `error` set for a loop of links.
std::optional<std::string> followLinks(std::string path, std::string& error) {
    constexpr int kMaxLinks = 40;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0 || size_t(n) >= buf.size()) { error = "is a link that cannot be read: " + errnoText(); return std::nullopt; }
        std::string to(buf.data(), size_t(n));
        path = to[0] == '/' ? to : folderOf(path) + "/" + to;
    }
    error = "is a loop of links";
    return std::nullopt;
}

enum class ReadFault { None, Missing, Unreadable, TooLarge };

// Reads the whole regular file; a missing file reads as empty text. Never waits: a FIFO or a
// device in the file's place is refused without being opened for reading in blocking mode.
std::optional<std::string> readFile(const std::string& path, ReadFault& fault, std::string& error) {
    fault = ReadFault::None;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) { fault = ReadFault::Missing; return std::string(); }
        fault = ReadFault::Unreadable;
        error = "cannot be opened: " + errnoText();
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fault = ReadFault::Unreadable;
        error = "is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fault = ReadFault::Unreadable;
            error = "cannot be read: " + errnoText();
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        if (text.size() > kMaxFileSize) {
            fault = ReadFault::TooLarge;
            error = "is too large";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

using Values = std::map<std::string, std::variant<int, float>>;

// Parses one entry line "i KEY VALUE" or "f KEY VALUE".
bool parseEntry(std::string_view line, Values& out) {
    if (line.size() < 2 || line[1] != ' ') return false;
    char kind = line[0];
    std::string_view rest = line.substr(2);
    size_t space = rest.find(' ');
    if (space == std::string_view::npos) return false;
    std::string_view key = rest.substr(0, space);
    std::string_view value = rest.substr(space + 1);
    if (!validKey(key) || out.count(std::string(key))) return false;
    if (kind == 'i') {
        int v;
        if (!parseNumber(value, v)) return false;
        out[std::string(key)] = v;
    } else if (kind == 'f') {
        float v;
        if (!parseNumber(value, v)) return false;
        out[std::string(key)] = v;
    } else {
        return false;
    }
    return true;
}

// Parses the whole file text; returns what is wrong, or nothing when it is sound.
std::optional<std::string> parse(std::string_view text, Values& out) {
    if (text.empty()) return "is empty";
    if (text.back() != '\n') return "is truncated (no final line end)";
    size_t headerEnd = text.find('\n');
    if (text.substr(0, headerEnd) != kHeader) return "has a wrong header";
    size_t lastStart = text.rfind('\n', text.size() - 2);  // the line end before the last line
    if (lastStart == std::string_view::npos) return "is truncated (no end line)";
    std::string_view last = text.substr(lastStart + 1, text.size() - lastStart - 2);
    if (last.substr(0, 4) != "end ") return "is truncated (no end line)";

    std::string_view counts = last.substr(4);
    size_t space = counts.find(' ');
    size_t count = 0;
    uint32_t sum = 0;
    if (space == std::string_view::npos || !parseNumber(counts.substr(0, space), count))
        return "has a damaged end line";
    std::string_view sumText = counts.substr(space + 1);
    auto [end, ec] = std::from_chars(sumText.data(), sumText.data() + sumText.size(), sum, 16);
    if (ec != std::errc() || end != sumText.data() + sumText.size() || sumText.size() != 8)
        return "has a damaged end line";
    if (fnv1a(text.substr(0, lastStart + 1)) != sum) return "fails its checksum";

    size_t lines = 0;
    for (size_t pos = headerEnd + 1; pos < lastStart + 1;) {
        size_t nl = text.find('\n', pos);
        ++lines;
        if (!parseEntry(text.substr(pos, nl - pos), out))
            return "has a bad entry on line " + std::to_string(lines + 1);
        pos = nl + 1;
    }
    if (lines != count) return "holds " + std::to_string(lines) + " entries, its end line says " +
                               std::to_string(count);
    return std::nullopt;
}

std::string serialize(const Values& values) {
    std::string text(kHeader);
    text += '\n';
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value)) text += "i " + key + " " + formatNumber(*i) + "\n";
        else text += "f " + key + " " + formatNumber(std::get<float>(value)) + "\n";
    }
    char end[48];
    std::snprintf(end, sizeof end, "end %zu %08x\n", values.size(), unsigned(fnv1a(text)));
    return text + end;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creates `path` and its missing parents.
bool makeFolders(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos < path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An advisory lock on FILE.lock for one read-modify-write of FILE, so that two games saving the
// same preferences never interleave (the file itself is replaced at each save and cannot hold
// the lock). Without a lock file (a folder that cannot be written) the save goes on unlocked and
// fails in the same way at its own temporary file.
class FileLock {
public:
    explicit FileLock(const std::string& target) {
        fd_ = ::open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// Removes the temporary files a save killed before its rename left beside `target`. Called under
// the lock: no other save is writing one then.
void removeLeftTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const size_t slash = target.rfind('/');
    const std::string prefix = target.substr(slash == std::string::npos ? 0 : slash + 1) + std::string(kTempMark);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d))
        if (std::string_view(e->d_name).substr(0, prefix.size()) == prefix) ::unlinkat(::dirfd(d), e->d_name, 0);
    ::closedir(d);
}

}  // namespace

const PrefsNotice& prefsNotice() { return g_notice; }

std::optional<std::string> checkPrefsText(std::string_view text, size_t* entries) {
    Values values;
    std::optional<std::string> fault = parse(text, values);
    if (entries) *entries = values.size();
    return fault;
}

Prefs& prefs() {
    if (!g_prefs) g_prefs.emplace(userDataDir() + "/prefs");
    return *g_prefs;
}

void setPrefs(Prefs p) { g_prefs = std::move(p); }

std::optional<Prefs> replacePrefs(std::optional<Prefs> p) { return std::exchange(g_prefs, std::move(p)); }

std::string userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string dir;
    if (xdg && xdg[0] == '/') dir.append(xdg);  // relative values are to be ignored
    else if (home && home[0]) dir.append(home).append("/.local/share");
    else dir.append(".");
    dir.append("/football");
    if (!makeFolders(dir)) log::warning("cannot create the data folder " + dir + ": " + errnoText());
    return dir;
}

Prefs::Prefs(std::string path) : path_(std::move(path)) { load(); }

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) > 0; }

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

void Prefs::setInt(const std::string& key, int value) {
    if (!acceptKey(key)) return;
    update([&](Values& v) { v[key] = value; });
}

void Prefs::setFloat(const std::string& key, float value) {
    if (!acceptKey(key)) return;
    update([&](Values& v) { v[key] = value; });
}

void Prefs::deleteKey(const std::string& key) {
    if (values_.count(key)) update([&](Values& v) { v.erase(key); });
}

// Under the lock, the change is made to what the file holds now (another game may have saved
// since this one read it), then written.
void Prefs::update(const std::function<void(Values&)>& change) {
    if (path_.empty() || !writable_) {
        change(values_);
        return;
    }
    FileLock lock(target_);
    if (!keepAside_) {
        ReadFault fault = ReadFault::None;
        std::string error;
        std::optional<std::string> text = readFile(target_, fault, error);
        Values current;
        if (text && fault == ReadFault::None && !parse(*text, current)) values_ = std::move(current);
    }
    change(values_);
    save();
}

void Prefs::load() {
    values_.clear();
    if (path_.empty()) return;
    std::string error;
    std::optional<std::string> target = followLinks(path_, error);
    std::optional<std::string> text;
    ReadFault fault = ReadFault::Unreadable;
    if (target) {
        target_ = *target;
        text = readFile(target_, fault, error);
    }
    if (fault == ReadFault::Missing) return;
    if (text) {
        Values parsed;
        std::optional<std::string> damage = parse(*text, parsed);
        if (!damage) { values_ = std::move(parsed); return; }
        error = *damage;
        fault = ReadFault::TooLarge;  // read but not usable: corrupt
    }
    if (fault == ReadFault::Unreadable) {
        writable_ = false;
        warnAboutFile("preferences file " + path_ + " " + error + "; reading it as empty, and it is never written over");
        return;
    }
    keepAside_ = true;
    warnAboutFile("preferences file " + path_ + " " + error + "; reading it as empty, and it is kept as " + target_ +
                  ".corrupt when preferences are next saved");
}

bool Prefs::save() {
    if (path_.empty()) return true;
    if (!writable_) return false;  // what could not be read is never replaced
    if (keepAside_) {
        const std::string aside = target_ + ".corrupt";
        if (::rename(target_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            warnAboutFile("cannot keep the corrupt preferences file " + target_ + " as " + aside + ": " + errnoText() +
                          "; it is not written over");
            return false;
        }
        keepAside_ = false;
    }
    // Write a fresh file under a name of its own beside the old one and rename it over, so a crash
    // at any moment leaves either the old or the new complete file, and two saves never share a
    // temporary file. mkostemp makes it new (never a link or FIFO left in its place).
    removeLeftTemporaries(target_);
    std::string tmp = target_ + std::string(kTempMark) + "XXXXXX";
    const std::string text = serialize(values_);
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        warnAboutFile("cannot write preferences file " + tmp + ": " + errnoText());
        return false;
    }
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    std::string why = ok ? std::string() : errnoText();
    if (::close(fd) != 0 && ok) { ok = false; why = errnoText(); }
    if (ok && ::rename(tmp.c_str(), target_.c_str()) != 0) { ok = false; why = errnoText(); }
    if (!ok) {
        warnAboutFile("cannot write preferences file " + path_ + ": " + why);
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(folderOf(target_));
    return true;
}

}  // namespace pf
