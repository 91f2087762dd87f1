// Any bytes as a scene file: the loader either refuses them with a message or returns a world,
// which then starts and runs a few frames. Nothing may crash, hang or leak.
//
// Besides libFuzzer's byte-level changes, a scene that parses as JSON is changed the way a hand
// editor gets its meaning wrong: a number swapped for an extreme, an object or component removed,
// a reference renamed to another name in the file (a UI object, say) or to no name at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/register_components.h"
#include "platform/scene.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Json = nlohmann::ordered_json;

constexpr double kExtremes[] = {0.0, -1.0, 1e-30, -1e-30, 1e30, -1e30, 3.4e38, -3.4e38, 2147483647.0,
                                -2147483648.0, 4294967296.0, 1e-300, 1e300, 0.5};

// Every number, every text and every list of objects or components in the document.
struct Places {
    std::vector<Json*> numbers, texts, lists;
};

void collect(Json& j, Places& p) {
    if (j.is_number()) p.numbers.push_back(&j);
    else if (j.is_string()) p.texts.push_back(&j);
    else if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if ((key == "objects" || key == "children" || key == "components") && value.is_array() && !value.empty())
                p.lists.push_back(&value);
            collect(value, p);
        }
    } else if (j.is_array()) {
        for (auto& v : j) collect(v, p);
    }
}

// One change of meaning; false when the document has nothing of the kind drawn.
bool changeMeaning(Json& doc, std::mt19937& rng) {
    Places p;
    collect(doc, p);
    auto pick = [&](std::vector<Json*>& v) { return v[rng() % v.size()]; };
    switch (rng() % 3) {
        case 0:
            if (p.numbers.empty()) return false;
            *pick(p.numbers) = kExtremes[rng() % std::size(kExtremes)];
            return true;
        case 1: {
            if (p.lists.empty()) return false;
            Json* list = pick(p.lists);
            list->erase(rng() % list->size());
            return true;
        }
        default: {
            if (p.texts.empty()) return false;
            Json* text = pick(p.texts);
            if (rng() % 2) *text = *pick(p.texts);                 // another name in the file
            else *text = text->get<std::string>() + "_renamed";  // a name nothing has
            return true;
        }
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    if (rng() % 2) {
        Json doc = Json::parse(data, data + size, nullptr, false);
        if (!doc.is_discarded() && changeMeaning(doc, rng)) {
            const std::string text = doc.dump(1);
            if (text.size() <= maxSize) {
                std::memcpy(data, text.data(), text.size());
                return text.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (registerGameComponents(), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto world = pf::loadSceneText(text, "fuzz.json", &error);
    if (!world) {
        if (error.rfind("fuzz.json: ", 0) != 0) std::abort();  // every refusal names the file
        return 0;
    }
    if (!error.empty()) std::abort();
    std::string startError;
    if (!world->start(&startError)) return 0;
    for (int i = 0; i < 3; ++i) world->step(1.0 / 60.0);
    return 0;
}
