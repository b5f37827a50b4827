/*
 * Walks the engine's live objects and turns their meshes and playing effects into draw items, each
 * complete with its matrix, colour and bounds. Items pass through `add`, which drops the invisible
 * ones and sorts the rest into the solid or the see-through list by alpha. The walk also tells
 * `FigureMotion` which figure parts and walkers it met. Posing therefore waits for
 * `finishDrawList`, which moves the items already gathered, adds the shadows and groups the solid
 * items by mesh.
 */
#include "client/world/draw_list.h"

#include <algorithm>

#include <glm/common.hpp>

#include <glm/matrix.hpp>

#include "client/world/figure_motion.h"
#include "client/world/particle_burst.h"
#include "client/world/texture_colours.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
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
        case engine::MeshKind::Ring:
            return Shape::Ring;
    }
    // Reached only by a value outside the kinds above, which is then drawn as a box.
    return Shape::Box;
}

Pose worldPose(const engine::Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

// Everything here is derived from `model`, so it must run again whenever `model` changes, as
// `pose` does. A scale of (-1, 1, 1) has a negative determinant and counts as mirrored; (-1, -1,
// 1) turns the triangles over twice and does not.
void place(DrawItem& item) {
    item.normalMatrix = normalMatrix(item.model);
    item.bounds = boundsOf(item.model);
    item.mirrored = glm::determinant(glm::mat3(item.model)) < 0.f;
}

void add(DrawList& list, DrawItem item) {
    // Written as a negated test so that a NaN alpha is dropped too.
    if (!(item.color.a > 0.f)) return;
    place(item);
    (item.seeThrough() ? list.seeThrough : list.opaque).push_back(item);
}

// Moves the meshes of posed figures (their parts and the children of their parts).
void pose(std::vector<DrawItem>& items, const FigureMotion& motion) {
    for (DrawItem& item : items) {
        if (!item.owner) continue;
        // The object's own move wins and the parent's is only a fallback, so the two are never
        // applied together. The search stops one level up: a mesh two levels below a moved part
        // stays where it was.
        const glm::mat4* move = motion.adjustment(item.owner);
        if (!move)
            if (const engine::Transform* parent = item.owner->transform().parent())
                move = motion.adjustment(&parent->gameObject());
        if (!move) continue;
        // The move is in world space, so it goes on the left, after the item's own placement.
        item.model = *move * item.model;
        place(item);
    }
}

constexpr glm::vec4 kShadowColour{0.f, 0.f, 0.f, 0.32f};

void addShadow(DrawList& list, const BlobShadow& shadow) {
    DrawItem item;
    item.shape = Shape::Disc;
    Pose at;
    at.position = shadow.center;
    at.rotation = glm::angleAxis(glm::radians(shadow.yawDegrees), glm::vec3(0, 1, 0));
    // Width runs along the disc's x and length along its z, which the yaw turns to the figure's
    // forward: facing +x gives 90 degrees. The y scale stays 1 because a zero would make the
    // matrix singular.
    item.model = modelMatrix(at, glm::vec3(0.f), glm::vec3(shadow.width, 1.f, shadow.length));
    item.color = kShadowColour;
    item.shadow = true;
    add(list, item);
}

// The mesh's colour under its material's main texture as it is drawn now (the shared record
// once game code has changed it, else the asset's own).
glm::vec4 materialColour(const engine::Engine& engine, const engine::MeshRenderer& mesh,
                         TextureColours* textures) {
    if (!textures || !mesh.material.assigned()) return mesh.color;
    const auto* materials = engine.findService<engine::Materials>();
    const engine::Texture& texture =
        materials ? materials->mainTexture(mesh.material) : mesh.material.mainTexture;
    // Only the colour is multiplied, 0.5 under a texture's 0.8 giving 0.4. The mesh's own alpha
    // still decides which list it joins.
    return {glm::vec3(mesh.color) * textures->of(texture), mesh.color.a};
}

// The outline: the same shape grown by kOutlineMetres on every side (so thin and thick
// things get the same rim), unlit, drawn with only its far side so the shape itself covers
// all of it but the rim.
constexpr float kOutlineMetres = 0.07f;
DrawItem outlineOf(const DrawItem& shape, const Pose& pose, const engine::MeshRenderer& mesh,
                   glm::vec3 scale) {
    // The copy keeps `owner`, so `pose` moves the rim together with its shape.
    DrawItem rim = shape;
    // The growth is in object units, so it is divided by the object's scale: at scale 2 a size of
    // 1 grows to 1.07, which is 2.14 m in the world, 0.07 m more on each side. The absolute value
    // keeps a mirrored object growing outwards, and the floor avoids a division by zero.
    const glm::vec3 objectScale = glm::max(glm::abs(pose.scale), glm::vec3(1e-3f));
    const glm::vec3 grown = scale + 2.f * kOutlineMetres / objectScale;
    rim.model = modelMatrix(pose, mesh.center, grown);
    // The outline's alpha serves only as a switch in `addMeshItems`; the rim itself is solid.
    rim.color = {glm::vec3(mesh.outline), 1.f};
    rim.unlit = true;
    rim.insideOut = true;
    return rim;
}

}  // namespace

void addMeshItems(DrawList& list, const engine::Engine& engine, const engine::MeshRenderer& mesh,
                  TextureColours* textures, FigureMotion* motion) {
    const glm::vec3 scale = shapeScale(mesh.mesh, mesh.size);
    DrawItem item;
    item.shape = shapeOf(mesh.mesh);
    if (item.shape == Shape::Capsule) item.capsuleRatio = capsuleRatioStep(scale);
    item.twoSided = mesh.isFlat();
    const Pose pose = worldPose(mesh.transform());
    item.model = modelMatrix(pose, mesh.center, scale);
    item.color = materialColour(engine, mesh, textures);
    item.owner = &mesh.gameObject();
    if (motion)
        if (const PartRole role = partRole(item.owner->name()); role != PartRole::None)
            motion->notePart(*item.owner, role);
    // The flash is mixed in after the texture, so the texture does not tint it. With alpha 0.25, a
    // channel of 0.4 under a flash of 1 becomes 0.55. The clamp stops `mix` from overshooting the
    // flash colour.
    if (mesh.flash.a > 0.f)
        item.color = {
            glm::mix(glm::vec3(item.color), glm::vec3(mesh.flash), std::min(mesh.flash.a, 1.f)),
            item.color.a};
    add(list, item);
    if (mesh.outline.a > 0.f && !mesh.isFlat()) add(list, outlineOf(item, pose, mesh, scale));
}

// The sparks are worked out afresh from the effect's progress each time. They keep a null `owner`,
// so `pose` passes them by.
void addBurstItems(DrawList& list, const engine::ParticleSystem& effect) {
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

namespace {

// One walk over the live objects for everything the frame draws (meshes, effects, and what
// casts a shadow without being a figure), skipping inactive branches whole.
struct Gather {
    const engine::Engine& engine;
    DrawList& list;
    TextureColours* textures;
    FigureMotion* motion;

    void visit(const engine::GameObject& o) {
        if (!o.activeInHierarchy() || o.removalPending()) return;
        for (const auto& c : o.components()) {
            if (c->removalPending()) continue;
            const engine::Component* component = c.get();
            if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component)) {
                if (mesh->isActiveAndEnabled()) addMeshItems(list, engine, *mesh, textures, motion);
            } else if (const auto* effect =
                           dynamic_cast<const engine::ParticleSystem*>(component)) {
                if (effect->isActiveAndEnabled() && effect->isPlaying())
                    addBurstItems(list, *effect);
            } else if (motion && dynamic_cast<const engine::NavMeshAgent*>(component)) {
                // A walker that also has legs of its own is noted twice, here and through its
                // parts; `finishFrame` then skips it as a walker, so it gets one shadow.
                motion->noteWalker(o);
            }
        }
        const engine::Transform& t = o.transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) visit(t.child(i)->gameObject());
    }
};

}  // namespace

void collectDrawList(const engine::Engine& engine, DrawList& list, TextureColours* textures,
                     FigureMotion* motion) {
    list.clear();
    Gather gather{engine, list, textures, motion};
    for (const auto* roots : {&engine.sceneRoots(), &engine.keptRoots()})
        for (const engine::GameObject* root : *roots) gather.visit(*root);
    // Has to follow the whole walk, since a figure's parts must all be noted before it is posed.
    finishDrawList(engine, list, motion);
}

void finishDrawList(const engine::Engine& engine, DrawList& list, FigureMotion* motion) {
    if (motion) {
        // Turns the noted parts into moves and shadows, then forgets the notes. It also advances
        // the gaits by the frame's time, so it should run once per frame, before `pose` asks for
        // the moves.
        motion->finishFrame(engine);
        pose(list.opaque, *motion);
        pose(list.seeThrough, *motion);
        for (const BlobShadow& shadow : motion->shadows()) addShadow(list, shadow);
    }
    // The ratio differs from 1 only for capsules, so it splits that group alone: capsule 2, box,
    // capsule 1 becomes box, capsule 1, capsule 2. Being stable, the sort keeps a rim right behind
    // its solid shape, as both have the same key.
    std::stable_sort(
        list.opaque.begin(), list.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.shape != b.shape ? a.shape < b.shape : a.capsuleRatio < b.capsuleRatio;
        });
}

}  // namespace client::world
