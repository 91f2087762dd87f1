// The engine's own component types, known to the scene loader before any scene is read.
#include "platform/engine_components.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/on_enable.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace pf {

// The flag is set before the first registration, so a repeated call, even one made during
// registration, returns at once. Each type is registered through its own template instance, so a
// component missing from this list is not made known to the loader here.
void registerEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerComponent<Animator>();
    registerComponent<AudioSource>();
    registerComponent<Rigidbody>();
    registerComponent<BoxCollider>();
    registerComponent<NavSurface>();
    registerComponent<NavAgent>();
    registerComponent<MeshRenderer>();
    registerComponent<Camera>();
    registerComponent<UIRect>();
    registerComponent<UIText>();
    registerComponent<UISlider>();
    registerComponent<UIImage>();
    registerComponent<UIButton>();
    registerComponent<OnEnableCall>();
}

}  // namespace pf
