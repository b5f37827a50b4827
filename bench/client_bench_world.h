#pragma once
// The gameplay world made larger for the client's benchmarks: copies of its still meshes in
// tiles of a grid far beyond the camera's reach, so that what a frame pays for each still
// object it does not show can be read off against the world as it is.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/core/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/runtime.h"

namespace clientbench {

// A runtime of the shipped game with a store in memory and the repository's content, the
// game attached; the caller loads the scene (after opening a window onto it, if it draws).
struct GameRuntime {
    engine::Runtime rt;
    std::shared_ptr<engine::content::ContentIndex> index;
};

// Walks the player round a circle of `radius` about where he stands now, a step per call,
// so the view, the culling and the figures change every frame.
class CircleWalk {
public:
    CircleWalk(engine::Engine& e, float radius)
        : player_(e.findWithTag("Player")), radius_(radius) {
        if (player_) centre_ = player_->transform().position();
    }
    void step() {
        if (!player_) return;
        angle_ += 0.01;
        player_->transform().setPosition(
            centre_ + glm::vec3(static_cast<float>(std::cos(angle_)) * radius_, 0.f,
                                static_cast<float>(std::sin(angle_)) * radius_));
    }

private:
    engine::GameObject* player_;
    float radius_;
    glm::vec3 centre_{0.f};
    double angle_ = 0;
};

inline GameRuntime gameRuntime() {
    outrider::registerGameTypes();
    engine::RuntimeOptions options;
    options.store = engine::RuntimeOptions::StoreKind::Memory;
    GameRuntime g{engine::makeRuntime(options),
                  std::make_shared<engine::content::ContentIndex>(
                      engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT))};
    outrider::attachGame(*g.rt.engine, g.index);
    return g;
}

// Far enough apart that no camera (1 km far plane) sees one tile from another.
constexpr float kCopySpacing = 2500.f;

// Whether nothing on `o` or its parents (short of the root, which holds the world's
// navigation) could move it: only meshes and colliders.
inline bool stands(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t && t->parent(); t = t->parent()) {
        const engine::GameObject& g = t->gameObject();
        if (!g.activeInHierarchy() || g.removalPending()) return false;
        for (const auto& c : g.components()) {
            const engine::Component* component = c.get();
            if (component == t || dynamic_cast<const engine::MeshRenderer*>(component) ||
                dynamic_cast<const engine::Collider*>(component))
                continue;
            return false;
        }
    }
    return true;
}

// Copies of the still meshes, as plain mesh objects, into `copies` - 1 further tiles (named
// alike, so that none is taken for a figure's part).
inline void copyStillMeshes(engine::Engine& e, int copies) {
    std::vector<const engine::MeshRenderer*> still;
    for (const engine::MeshRenderer* m : e.findObjectsOfType<engine::MeshRenderer>())
        if (m->isActiveAndEnabled() && stands(m->gameObject())) still.push_back(m);
    for (int tile = 1; tile < copies; ++tile) {
        const glm::vec3 offset(static_cast<float>(tile % 8) * kCopySpacing, 0.f,
                               static_cast<float>(tile / 8) * kCopySpacing);
        engine::GameObject& root = e.createObject("World Copy " + std::to_string(tile));
        for (const engine::MeshRenderer* m : still) {
            const engine::Transform& from = m->transform();
            engine::GameObject& o = e.createObject("Copy", &root.transform());
            o.transform().setPosition(from.position() + offset);
            o.transform().setRotation(from.rotation());
            o.transform().setLocalScale(from.lossyScale());
            auto& copy = o.addComponent<engine::MeshRenderer>();
            copy.mesh = m->mesh;
            copy.color = m->color;
            copy.size = m->size;
            copy.center = m->center;
            copy.material = m->material;
            copy.outline = m->outline;
        }
    }
}

}  // namespace clientbench
