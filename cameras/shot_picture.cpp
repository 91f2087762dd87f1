/*
 * Gathers the footballers a shot has to reckon with and gives each one's feet and box from his
 * world object.
 */
#include "cameras/shot_picture.h"

#include "platform/render.h"
#include "platform/world.h"

namespace shot {
namespace {
constexpr pf::Vec3 kFigureSize{0.3f, 0.6f, 0.3f};  // a footballer's box when his mesh gives none
}  // namespace

Figure figureOf(const pf::GameObject& o) {
    const pf::MeshRenderer* mesh = o.get<pf::MeshRenderer>();
    // A mesh without a positive height is passed over whole, its width and depth included, so
    // figureOf() never returns a flat box.
    return {o.transform.position(), mesh && mesh->size.y > 0.0f ? mesh->size : kFigureSize};
}

std::vector<const pf::GameObject*> everybodyBut(const pf::World& world, const pf::GameObject* but) {
    std::vector<const pf::GameObject*> out;
    everybodyBut(world, but, out);
    return out;
}

void everybodyBut(const pf::World& world, const pf::GameObject* but, std::vector<const pf::GameObject*>& out) {
    const std::vector<pf::GameObject*>& footballers = world.tagged("Player");
    const std::vector<pf::GameObject*>& keepers = world.tagged("Goalkeeper");
    out.clear();
    out.reserve(footballers.size() + keepers.size());
    // Goes through pointers to the two lists, so neither is copied; outfield players come out
    // before keepers, and inactive objects are left out.
    for (const auto* tagged : {&footballers, &keepers})
        for (const pf::GameObject* o : *tagged)
            if (o->activeInHierarchy() && o != but) out.push_back(o);
}

}  // namespace shot
