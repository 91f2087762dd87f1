// The developer page, free link and contact e-mail buttons.
#include "ui/menu_links.h"

#include <cstdio>
#include <string>

#include "platform/app.h"
#include "platform/method.h"
#include "ui/build_settings.h"

namespace {
const char* const kMailSubject = "ایمیل از طرف بازی فوتبال ماهورک";
const char* const kMailBody = "سلام، لطفاً پیام خود را اینجا بنویسید:";

// Spelled out as ASCII ranges, so the locale plays no part and each byte of a multi-byte character
// counts as reserved.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == '~';
}

// URI data component: every byte of the UTF-8 text outside the unreserved set becomes %XX.
std::string percentEncode(const std::string& text) {
    std::string out;
    // The bytes must be unsigned: a negative char would widen to a large number and print as eight
    // hex digits instead of two.
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += char(c);
        } else {
            // Room for the percent sign, two digits and the terminating null; a space (0x20) gives
            // "%20".
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", unsigned(c));
            out += esc;
        }
    }
    return out;
}
}  // namespace

const pf::MethodTable* MenuLinks::methods() const {
    static const pf::MethodTable table{{
        {"BTNother", pf::method(&MenuLinks::BTNother)},
        {"BTNvote", pf::method(&MenuLinks::BTNvote)},
        {"btn_openURL", pf::method(&MenuLinks::btn_openURL)},
        {"btn_SendEmail", pf::method(&MenuLinks::btn_SendEmail)},
    }};
    return &table;
}

void MenuLinks::BTNother() { pf::app::openURL(build_settings::developerPage); }

void MenuLinks::BTNvote() {}

// Passed on as given, so the caller must supply an address that is already encoded.
void MenuLinks::btn_openURL(std::string address) { pf::app::openURL(address); }

void MenuLinks::btn_SendEmail() {
    // Only the two texts are encoded; the separators around them must stay raw to divide the
    // address into its fields.
    std::string address = std::string("mailto:") + build_settings::contactEmail + "?subject=" +
                          percentEncode(kMailSubject) + "&body=" + percentEncode(kMailBody);
    pf::app::openURL(address);
}
