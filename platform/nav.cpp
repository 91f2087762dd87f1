// Placeholder until the Detour backend lands.
#include "platform/nav.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace pf {
struct Navigation::Impl {};
Navigation::Navigation(World&) : impl_(std::make_unique<Impl>()) {}
Navigation::~Navigation() = default;
bool Navigation::build(std::string*) { return true; }
void Navigation::update(double) {}
void Navigation::removeAgent(NavAgent&) {}
void NavSurface::bind(Binder&) {}
void NavAgent::bind(Binder&) {}
NavAgent::~NavAgent() = default;
void NavAgent::setDestination(Vec3 p) { destination_ = p; hasPath_ = true; }
void NavAgent::resetPath() { hasPath_ = false; }
bool NavAgent::isActiveAndEnabled() const { return enabled && gameObject && gameObject->activeInHierarchy(); }
}  // namespace pf
