// Desktop emulation of the few Android classes the game uses: an Intent carrying an action and
// a Uri, Uri.parse, and the activity's startActivity, which opens a VIEW intent's address.
#include "platform/android.h"

#include "platform/app.h"
#include "platform/log.h"

namespace pf::android {
namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kActionView = "android.intent.action.VIEW";

// The new object has a class name and no fields. create adds "action", Uri.parse adds "text" and
// setData adds "data", so a field's absence means that step was never done.
JavaRef makeObject(const std::string& className) {
    auto o = std::make_shared<JavaObject>();
    o->className = className;
    return o;
}

// Null covers both a missing argument and one of another type, so callers need a single check. The
// pointer leads into args and holds only as long as that vector is unchanged.
const std::string* textArg(const std::vector<JavaArg>& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// Returns a copy of the shared reference, so the object outlives the argument list. A missing
// argument, another type and a null reference all come back as null.
JavaRef refArg(const std::vector<JavaArg>& args, size_t i) {
    if (i >= args.size()) return nullptr;
    auto* r = std::get_if<JavaRef>(&args[i]);
    return r ? *r : nullptr;
}

// Looks up with find rather than [], which would add an empty field to the object. The pointer
// leads into the object, which the caller must keep alive while reading it.
const std::string* textField(const JavaObject& o, const std::string& name) {
    auto it = o.fields.find(name);
    return it == o.fields.end() ? nullptr : std::get_if<std::string>(&it->second);
}

void unknown(const std::string& what) { log::warning("android bridge: unknown " + what); }

// Opens the address of a VIEW intent; any other intent is not emulated.
void startActivity(const JavaRef& intent) {
    if (!intent || intent->className != kIntent) {
        log::warning("android bridge: startActivity needs an Intent");
        return;
    }
    const std::string* action = textField(*intent, "action");
    if (!action || *action != kActionView) {
        log::warning("android bridge: startActivity of an intent without action VIEW is not emulated");
        return;
    }
    // The address lies two steps away: the intent's "data" holds a Uri, whose "text" holds the
    // string. After Uri.parse("a:b") and setData, this walk ends at "a:b".
    auto data = intent->fields.find("data");
    const JavaRef* uriRef = data == intent->fields.end() ? nullptr : std::get_if<JavaRef>(&data->second);
    // This copy of the reference keeps the Uri alive while text points into it.
    JavaRef uri = uriRef ? *uriRef : nullptr;
    const std::string* text = uri ? textField(*uri, "text") : nullptr;
    if (!text) {
        log::warning("android bridge: VIEW intent without data");
        return;
    }
    app::openURL(*text);
}

}  // namespace

JavaRef create(const std::string& className, const std::vector<JavaArg>& args) {
    if (className != kIntent) {
        unknown("class " + className);
        return nullptr;
    }
    JavaRef intent = makeObject(className);
    // Only the first argument is read. Without a text there, the intent is still created but has
    // no "action", and startActivity later turns it down with a warning.
    if (const std::string* action = textArg(args, 0)) intent->fields["action"] = *action;
    return intent;
}

JavaArg callStatic(const std::string& className, const std::string& method,
                   const std::vector<JavaArg>& args) {
    if (className == kUri && method == "parse") {
        const std::string* text = textArg(args, 0);
        if (!text) {
            log::warning("android bridge: Uri.parse needs a text");
            // An empty JavaArg holds no reference, so passing this result on to setData gives a
            // null Uri there and a second warning.
            return {};
        }
        JavaRef uri = makeObject(kUri);
        uri->fields["text"] = *text;
        return uri;
    }
    unknown("static method " + className + "." + method);
    return {};
}

JavaArg call(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args) {
    if (!object) {
        log::warning("android bridge: call of " + method + " on a null object");
        return {};
    }
    if (object->className == kIntent && method == "setData") {
        JavaRef uri = refArg(args, 0);
        if (!uri || uri->className != kUri) {
            log::warning("android bridge: Intent.setData needs a Uri");
            return {};
        }
        // The intent shares the Uri instead of copying it, and a later setData replaces the
        // earlier one.
        object->fields["data"] = uri;
        return object;  // Java's setData returns the intent itself
    }
    if (object->className == kUri && method == "toString") {
        const std::string* text = textField(*object, "text");
        return text ? JavaArg(*text) : JavaArg();
    }
    if (object->className == kActivity && method == "startActivity") {
        startActivity(refArg(args, 0));
        return {};
    }
    unknown("method " + object->className + "." + method);
    return {};
}

JavaRef currentActivity() {
    // Made on the first call and kept, so every caller gets the same activity object.
    static JavaRef activity = makeObject(kActivity);
    return activity;
}

}  // namespace pf::android
