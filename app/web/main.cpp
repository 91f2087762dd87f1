// The browser page's entry point and composition root: makes the game's components known to the
// scene loader, reads the options from the page's address (?arg=--seed&arg=3) and starts the
// page's game.
#include <cstdio>
#include <string>

#include "app/register_components.h"
#include "client/web/web_page.h"
#include "runner/options.h"

int main(int argc, char** argv) {
    registerGameComponents();
    std::string error;
    auto options = parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "football: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    return runPage(*options);
}
