// The store rating link and the helper that lets animations hide their own objects.
#include "ui/presentation.h"

#include <string>

#include "platform/android.h"
#include "platform/app.h"
#include "ui/build_settings.h"

// Opens this application's rating page in the store app through an Android VIEW intent.
void MyketReview::OpenReview() {
    namespace jni = pf::android;
    std::string link = std::string(build_settings::reviewScheme) + "comment?id=" + pf::app::identifier();
    jni::JavaRef intent =
        jni::create("android.content.Intent", {std::string("android.intent.action.VIEW")});
    if (!intent) return;
    jni::JavaArg uri = jni::callStatic("android.net.Uri", "parse", {link});
    jni::call(intent, "setData", {uri});
    jni::JavaRef activity = jni::currentActivity();
    if (!activity) return;
    jni::call(activity, "startActivity", {intent});
}

void animEvent::DisableObj() { gameObject->setActive(false); }

void animEvent::DisableObj_withTime(float delay) { invoke("off", delay); }

void animEvent::off() { gameObject->setActive(false); }
