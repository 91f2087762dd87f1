#pragma once
// Persistent int and float preferences. Every write replaces the file atomically: the values go
// to a temporary file of its own in the same folder, which is flushed, synced and renamed over
// the old one, so a crash never loses or corrupts the previous values. A change is made under an
// advisory lock (FILE.lock) to what the file holds at that moment, so games sharing the file keep
// each other's saves. Only regular files are read and
// written; a symbolic link is followed and its target written in its place. A file that cannot
// be read (or is no regular file) logs one warning, reads as empty and is never written over; a
// corrupt one logs one warning, reads as empty and, at the first write, is kept beside the new
// one as FILE.corrupt. Warnings about the file go to the log and to standard error.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pf {

class Prefs {
public:
    Prefs() = default;                          // in memory only
    explicit Prefs(std::string path);           // loads now; writes on every change

    bool hasKey(const std::string& key) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void deleteKey(const std::string& key);
    const std::string& path() const { return path_; }

private:
    using Values = std::map<std::string, std::variant<int, float>>;
    void load();
    void update(const std::function<void(Values&)>& change);
    bool save();
    std::string path_;
    std::string target_;     // path_ with symbolic links followed: the file read and written
    bool writable_ = true;   // false when the file exists but could not be read
    bool keepAside_ = false; // the file is corrupt: move it to FILE.corrupt before the next write
    Values values_;
};

// The last warning about a preferences file (unreadable, corrupt, not written) and when it was
// given, for the window's short notice; empty text when there was none.
struct PrefsNotice {
    std::string text;
    std::chrono::steady_clock::time_point when;
};
const PrefsNotice& prefsNotice();

// Checks preferences file text as Prefs reads it: what is wrong with it, or nothing when it is
// sound, with its entries counted in `entries`.
std::optional<std::string> checkPrefsText(std::string_view text, size_t* entries = nullptr);

Prefs& prefs();
void setPrefs(Prefs p);
// Puts `p` in place of the current store (none: the user's file, opened on first use) and
// returns the store it replaces, if one was open.
std::optional<Prefs> replacePrefs(std::optional<Prefs> p);

// The user's data folder for this game ($XDG_DATA_HOME/football or ~/.local/share/football),
// created when missing.
std::string userDataDir();

}  // namespace pf
