// The browser build's floating-point text conversions (its C++ library converts only integers,
// web/include/charconv adds the rest), checked directly and through the preferences file,
// whose floats must come back bit for bit. Built by web/CMakeLists.txt, run under node.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/prefs.h"

namespace {

int passed = 0, failed = 0;

// A failure is printed and counted but does not stop the run, so one run reports every mismatch.
void check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL %s\n", what.c_str());
    }
}

// When ok is false only the failure itself is compared, so the zeros in value and used are
// placeholders.
struct Parse {
    const char* text;
    bool ok;
    double value;
    size_t used;  // characters taken
};

// Parsing takes the longest valid prefix: "1.5x" gives 1.5 with 3 characters used. Unlike strtod,
// from_chars skips no leading space and accepts no plus sign.
const Parse kParses[] = {
    {"2.5", true, 2.5, 3},        {"-0.125", true, -0.125, 6}, {"1e5", true, 1e5, 3},
    {"1.5x", true, 1.5, 3},       {"", false, 0, 0},           {" 1", false, 0, 0},
    {"+1", false, 0, 0},          {"abc", false, 0, 0},        {"0.1", true, 0.1, 3},
};

// With a format, as the command-line options read their seconds: decimal text only.
const Parse kDecimalParses[] = {
    {"1e3", true, 1e3, 3}, {"2.5", true, 2.5, 3},     {"0x10", true, 0, 1},
    {"inf", false, 0, 0},  {"nan", false, 0, 0},      {"7.", true, 7, 2},
};

// 0.1f and 1/3 have no exact short decimal form, and the two limits stretch the exponent range, so
// lost digits show up as a different value.
const float kFloats[] = {0.0f, 1.0f, 0.1f, 1.0f / 3.0f, -0.5f, 1e-7f, 123456.78f, 0.75f,
                         std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};

}  // namespace

int main() {
    for (const Parse& p : kParses) {
        // No row expects -99, so a result left unwritten cannot pass for a parsed one.
        double d = -99;
        const char* end = p.text + std::strlen(p.text);
        auto r = std::from_chars(p.text, end, d);
        bool ok = r.ec == std::errc();
        check(ok == p.ok && (!ok || (d == p.value && size_t(r.ptr - p.text) == p.used)),
              std::string("from_chars(double) of \"") + p.text + "\"");
        float f = -99;
        auto rf = std::from_chars(p.text, end, f);
        // The expected double is narrowed first, because 0.1f and 0.1 differ when compared as
        // doubles.
        check((rf.ec == std::errc()) == p.ok && (!p.ok || f == float(p.value)),
              std::string("from_chars(float) of \"") + p.text + "\"");
    }
    for (const Parse& p : kDecimalParses) {
        double d = -99;
        auto r = std::from_chars(p.text, p.text + std::strlen(p.text), d, std::chars_format::general);
        bool ok = r.ec == std::errc();
        check(ok == p.ok && (!ok || (d == p.value && size_t(r.ptr - p.text) == p.used)),
              std::string("from_chars(double, general) of \"") + p.text + "\"");
    }
    for (float v : kFloats) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        // to_chars writes no terminating null; r.ptr marks the end of the text.
        std::string text(buf, r.ptr);
        float back = 0;
        auto rb = std::from_chars(text.data(), text.data() + text.size(), back);
        check(r.ec == std::errc() && rb.ec == std::errc() && back == v, "float " + text + " round trip");
    }
    char tiny[2];
    // "0.125" needs five characters and the buffer holds two.
    check(std::to_chars(tiny, tiny + sizeof tiny, 0.125f).ec == std::errc::value_too_large, "to_chars into too small a buffer");
    char shortest[32];
    auto r = std::to_chars(shortest, shortest + sizeof shortest, 0.1f);
    check(std::string(shortest, r.ptr) == "0.1", "0.1f is written shortest: " + std::string(shortest, r.ptr));

    const std::string file = "/tmp/numbers_test_prefs.txt";
    for (float v : kFloats) {
        {
            // The inner scope destroys p before q opens the same path, so q has to get the value
            // from the file.
            pf::Prefs p(file);
            p.setFloat("volume", v);
        }
        pf::Prefs q(file);
        // The fallback -1 is not among kFloats, so a lost value cannot match. The label has six
        // decimals: 1e-7f appears as 0.000000.
        check(q.hasKey("volume") && q.getFloat("volume", -1.0f) == v, "preference float " + std::to_string(v));
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
