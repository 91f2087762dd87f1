#pragma once
// Persistent int and float preferences. Every write replaces the file atomically: the values go
// to a temporary file in the same folder, which is flushed, synced and renamed over the old one,
// so a crash never loses or corrupts the previous values. A corrupt or unreadable file logs one
// warning and reads as empty.
#include <map>
#include <optional>
#include <string>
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
    void load();
    bool save() const;
    std::string path_;
    std::map<std::string, std::variant<int, float>> values_;
};

Prefs& prefs();
void setPrefs(Prefs p);
// Puts `p` in place of the current store (none: the user's file, opened on first use) and
// returns the store it replaces, if one was open.
std::optional<Prefs> replacePrefs(std::optional<Prefs> p);

// The user's data folder for this game ($XDG_DATA_HOME/football or ~/.local/share/football),
// created when missing.
std::string userDataDir();

}  // namespace pf
