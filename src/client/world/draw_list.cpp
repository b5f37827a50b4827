#include "client/world/draw_list.h"

#include <algorithm>

#include <glm/matrix.hpp>

#include "client/world/animator_tint.h"
#include "client/world/particle_burst.h"
#include "client/world/texture_colours.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace client::world {
namespace {

Shape shapeOf(engine::MeshKind kind) {
    switch (kind) {
        case engine::MeshKind::Box:
            return Shape::Box;
        case engine::MeshKind::Sphere:
            return Shape::Sphere;
        case engine::MeshKind::Capsule:
            return Shape::Capsule;
        case engine::MeshKind::Cylinder:
            return Shape::Cylinder;
        case engine::MeshKind::Plane:
            return Shape::Plane;
    }
    return Shape::Box;
}

Pose worldPose(const engine::Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

void add(DrawList& list, DrawItem item) {
    if (!(item.color.a > 0.f)) return;
    item.normalMatrix = normalMatrix(item.model);
    item.bounds = boundsOf(item.model);
    item.mirrored = glm::determinant(glm::mat3(item.model)) < 0.f;
    (item.seeThrough() ? list.seeThrough : list.opaque).push_back(item);
}

// The mesh's colour under its material's main texture as it is drawn now (the shared record
// once game code has changed it, else the asset's own).
glm::vec4 materialColour(const engine::Engine& engine, const engine::MeshRenderer& mesh,
                         TextureColours* textures) {
    if (!textures || !mesh.material.assigned()) return mesh.color;
    const auto* materials = engine.findService<engine::Materials>();
    const engine::Texture& texture =
        materials ? materials->mainTexture(mesh.material) : mesh.material.mainTexture;
    return {glm::vec3(mesh.color) * textures->of(texture), mesh.color.a};
}

void addMesh(DrawList& list, const engine::Engine& engine, const engine::MeshRenderer& mesh,
             TextureColours* textures) {
    const glm::vec3 scale = shapeScale(mesh.mesh, mesh.size);
    DrawItem item;
    item.shape = shapeOf(mesh.mesh);
    if (item.shape == Shape::Capsule) item.capsuleRatio = capsuleRatioStep(scale);
    item.twoSided = item.shape == Shape::Plane;
    item.model = modelMatrix(worldPose(mesh.transform()), mesh.center, scale);
    item.color = materialColour(engine, mesh, textures);
    if (const auto* animator = mesh.gameObject().getComponentInParent<engine::Animator>())
        item.color = tintedByAnimator(item.color, *animator);
    add(list, item);
}

void addBurst(DrawList& list, const engine::ParticleSystem& effect) {
    const Pose pose = worldPose(effect.transform());
    const float progress = burstProgress(effect.time(), effect.duration);
    for (const Spark& spark : particleBurst(progress)) {
        DrawItem item;
        item.shape = Shape::Spark;
        item.unlit = true;
        // The burst keeps to the world's up whichever way the effect's object is turned; its
        // size follows the object's scale.
        Pose at = pose;
        at.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        item.model = modelMatrix(at, spark.offset, glm::vec3(spark.diameter));
        item.color = spark.color;
        add(list, item);
    }
}

}  // namespace

void collectDrawList(const engine::Engine& engine, DrawList& list, TextureColours* textures) {
    list.clear();
    for (const engine::MeshRenderer* mesh : engine.findObjectsOfType<engine::MeshRenderer>())
        if (mesh->isActiveAndEnabled()) addMesh(list, engine, *mesh, textures);
    for (const engine::ParticleSystem* effect : engine.findObjectsOfType<engine::ParticleSystem>())
        if (effect->isActiveAndEnabled() && effect->isPlaying()) addBurst(list, *effect);
    std::stable_sort(
        list.opaque.begin(), list.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.shape != b.shape ? a.shape < b.shape : a.capsuleRatio < b.capsuleRatio;
        });
}

}  // namespace client::world
