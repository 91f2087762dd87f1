// Placeholder: in-memory only until the file store lands.
#include "platform/prefs.h"

namespace pf {
namespace { Prefs g_prefs; }
Prefs& prefs() { return g_prefs; }
void setPrefs(Prefs p) { g_prefs = std::move(p); }
Prefs::Prefs(std::string path) : path_(std::move(path)) {}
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
void Prefs::setInt(const std::string& key, int value) { values_[key] = value; }
void Prefs::setFloat(const std::string& key, float value) { values_[key] = value; }
void Prefs::deleteKey(const std::string& key) { values_.erase(key); }
void Prefs::load() {}
bool Prefs::save() const { return true; }
std::string userDataDir() { return "."; }
}  // namespace pf
