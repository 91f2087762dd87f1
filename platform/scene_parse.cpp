// Reading the scene file's JSON text. The scene is the file players edit, so anything may be in
// it: every syntax error, number that does not fit, key given twice or nesting deeper than any
// scene needs becomes one fault naming where it is, and nothing here can throw or overflow the
// stack.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene_json.h"

namespace pf::scene_detail {
namespace {

using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Where a byte of the text is, as "line L column C", and the text around it.
void faultAt(const std::string& text, size_t byte, const std::string& what, Faults& faults) {
    int line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
    }
    std::string near = text.substr(std::min(text.size(), byte < 10 ? 0 : byte - 10), 20);
    for (char& c : near) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        else if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    faults.add("line " + std::to_string(line) + " column " + std::to_string(column), "\"" + near + "\"", what);
}

// Builds the document like the library's own reader, and on the way keeps the path of the
// value being read, refuses a key that its object already has and stops at kMaxSceneNesting.
class SceneSax : public DomParser {
public:
    SceneSax(Json& root, const std::string& text, Faults& faults)
        : DomParser(root, false), text_(text), faults_(faults) {}

    bool null() { element(); return DomParser::null(); }
    bool boolean(bool v) { element(); return DomParser::boolean(v); }
    bool number_integer(number_integer_t v) { element(); return DomParser::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { element(); return DomParser::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { element(); return DomParser::number_float(v, s); }
    bool string(string_t& v) { element(); return DomParser::string(v); }
    bool binary(binary_t& v) { element(); return DomParser::binary(v); }

    bool start_object(std::size_t n) {
        element();
        if (!open()) return false;
        stack_.push_back({false, 0, {}, {}});
        return DomParser::start_object(n);
    }
    bool key(string_t& k) {
        Level& top = stack_.back();
        top.key = k;
        if (!top.keys.insert(k).second) {
            faults_.add(path(), "\"" + k + "\"", "this key is given twice in the same object");
            return false;
        }
        return DomParser::key(k);
    }
    bool end_object() { stack_.pop_back(); return DomParser::end_object(); }
    bool start_array(std::size_t n) {
        element();
        if (!open()) return false;
        stack_.push_back({true, 0, {}, {}});
        return DomParser::start_array(n);
    }
    bool end_array() { stack_.pop_back(); return DomParser::end_array(); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // A number that does not fit is reported where it begins.
        if constexpr (std::is_same_v<Exception, nlohmann::detail::out_of_range>)
            position = position > token.size() ? position - token.size() + 1 : 0;
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        if (auto cut = what.find("syntax error"); cut != std::string::npos) what = what.substr(cut);
        else if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        faultAt(text_, position > 0 ? position - 1 : 0, "JSON " + what, faults_);
        return false;
    }

private:
    struct Level {
        bool array;
        size_t count;     // elements begun so far, when an array
        std::string key;  // the key being read, when an object
        std::set<std::string> keys;
    };

    // A value begins: inside an array it is the next element.
    void element() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().count;
    }
    bool open() {
        if (stack_.size() < kMaxSceneNesting) return true;
        faults_.add(path(), "(nested " + std::to_string(stack_.size() + 1) + " levels deep)",
                    "lists and objects nest at most " + std::to_string(kMaxSceneNesting) + " levels deep");
        return false;
    }
    // The value being read, for example "objects[2].components[0].speed".
    std::string path() const {
        std::string p;
        for (const Level& l : stack_) {
            if (l.array) {
                p += '[';
                p += std::to_string(l.count ? l.count - 1 : 0);
                p += ']';
            } else if (!l.key.empty() || &l != &stack_.front()) {
                if (!p.empty()) p += '.';
                p += l.key;
            }
        }
        if (p.size() > kLongPath) p = p.substr(0, kLongPath / 2) + "..." + p.substr(p.size() - kLongPath / 2);
        return p.empty() ? "(top)" : p;
    }

    static constexpr size_t kLongPath = 60;  // longer paths keep their two ends
    const std::string& text_;
    Faults& faults_;
    std::vector<Level> stack_;
};

}  // namespace

bool parseSceneJson(const std::string& text, Json& root, Faults& faults) {
    SceneSax sax(root, text, faults);
    const size_t before = faults.list.size();
    bool ok = Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true, false);
    if (!ok && faults.list.size() == before) faults.add("(top)", "(text)", "the file is not JSON");
    if (!ok) root = Json();
    return ok;
}

}  // namespace pf::scene_detail
