#pragma once
// Small helpers for the engine tests: a component that writes what happens to it into a
// journal, a log capture, a scratch folder and a scoped environment variable.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/method.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/world.h"
#include "support/log_capture.h"

namespace fx {

// Journals its per-frame steps (when `frames` is set) and its operations called by name.
struct Recorder : pf::Component {
    std::vector<std::string>* journal = nullptr;
    std::string label = "R";
    bool frames = false;
    std::function<void(Recorder&)> onUpdate;  // runs in every update, after journaling

    const char* typeName() const override { return "Recorder"; }
    const pf::MethodTable* methods() const override;
    void update() override {
        if (frames) note("update:" + label);
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { if (frames) note("late:" + label); }

    void a() { noteCall("a"); }
    void b() { noteCall("b"); }
    void c() { noteCall("c"); }
    void d() { noteCall("d"); }
    void takeInt(int v) { note(label + ".takeInt(" + std::to_string(v) + ")"); }
    void takeFloat(float v) { note(label + ".takeFloat(" + std::to_string(v) + ")"); }
    void takeText(std::string v) { note(label + ".takeText(" + v + ")"); }
    void takeObject(pf::GameObject* o) { note(label + ".takeObject(" + (o ? o->name : "null") + ")"); }

    void note(std::string s) { if (journal) journal->push_back(std::move(s)); }
    // "R.a@3": operation a ran in frame 3.
    void noteCall(const char* name) {
        note(label + "." + name + "@" + std::to_string(gameObject->world->time.frame));
    }
};

inline const pf::MethodTable* Recorder::methods() const {
    static const pf::MethodTable table{{
        {"a", pf::method(&Recorder::a)},
        {"b", pf::method(&Recorder::b)},
        {"c", pf::method(&Recorder::c)},
        {"d", pf::method(&Recorder::d)},
        {"takeInt", pf::method(&Recorder::takeInt)},
        {"takeFloat", pf::method(&Recorder::takeFloat)},
        {"takeText", pf::method(&Recorder::takeText)},
        {"takeObject", pf::method(&Recorder::takeObject)},
    }};
    return &table;
}

// Waits, then runs `then`.
inline pf::Routine waitThen(double seconds, std::function<void()> then) {
    co_await pf::WaitSeconds{seconds};
    then();
}

using support::LogCapture;

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pftest.XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(std::string_view name) const { return (path / name).string(); }
};

// Sets (or, with nullopt, unsets) an environment variable and restores it afterwards.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string n, std::optional<std::string> value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
};

}  // namespace fx
