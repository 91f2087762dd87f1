// The entry of every test program: the game's components are made known to the scene loader
// once, as the game's own entry does, before any test loads a scene.
#include <gtest/gtest.h>

#include "app/register_components.h"

int main(int argc, char** argv) {
    registerGameComponents();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
