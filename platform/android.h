#pragma once
// A small bridge to Android's Java classes: create objects by class name, call static and
// instance methods, reach the current activity. On the desktop it emulates the few classes the
// game uses: an Intent with action VIEW started by the activity opens its address.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pf::android {

struct JavaObject;
using JavaRef = std::shared_ptr<JavaObject>;
using JavaArg = std::variant<std::monostate, int, std::string, JavaRef>;

struct JavaObject {
    std::string className;
    std::map<std::string, JavaArg> fields;  // emulated state, e.g. "action", "data"
};

JavaRef create(const std::string& className, const std::vector<JavaArg>& args);
JavaArg callStatic(const std::string& className, const std::string& method,
                   const std::vector<JavaArg>& args);
JavaArg call(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args);
JavaRef currentActivity();

}  // namespace pf::android
