// Placeholder until the desktop emulation lands.
#include "platform/android.h"

namespace pf::android {
JavaRef create(const std::string& className, const std::vector<JavaArg>&) {
    auto o = std::make_shared<JavaObject>();
    o->className = className;
    return o;
}
JavaArg callStatic(const std::string&, const std::string&, const std::vector<JavaArg>&) { return {}; }
JavaArg call(const JavaRef&, const std::string&, const std::vector<JavaArg>&) { return {}; }
JavaRef currentActivity() { return create("android.app.Activity", {}); }
}  // namespace pf::android
