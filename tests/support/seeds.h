#pragma once
// The seeds a seeded test plays, and the way to play others for a survey.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace picture {

// Whether FOOTBALL_PICTURE_SEEDS names seeds for a survey (which looks at all of them).
inline bool surveying() {
    const char* text = std::getenv("FOOTBALL_PICTURE_SEEDS");
    return text && *text;
}

// The seeds a seeded picture test plays: `defaults`, or for a survey over others those the
// environment's FOOTBALL_PICTURE_SEEDS names, as seeds and ranges apart by commas
// ("1000-1099", "3,5,11-14").
inline std::vector<uint64_t> seedsToPlay(std::vector<uint64_t> defaults) {
    if (!surveying()) return defaults;
    const char* text = std::getenv("FOOTBALL_PICTURE_SEEDS");
    std::vector<uint64_t> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        unsigned long long first = 1, last = 0;  // none, unless the item reads as seeds
        char dash = 0, extra = 0;
        std::istringstream one(item);
        if (one >> first) {
            if (!(one >> dash)) last = first;
            else if (dash != '-' || !(one >> last) || (one >> extra)) first = 1, last = 0;
        }
        if (first > last) {
            ADD_FAILURE() << "FOOTBALL_PICTURE_SEEDS: \"" << item << "\" is neither a seed nor a range such as 1000-1099";
            continue;
        }
        for (unsigned long long seed = first; seed <= last; ++seed) out.push_back(seed);
    }
    return out;
}

}  // namespace picture
