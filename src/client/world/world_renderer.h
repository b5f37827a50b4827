#pragma once
// The greybox world: every live MeshRenderer as a lit shape at its object's world pose, the
// sparks of playing particle effects, seen from Camera::current over the whole drawable and
// then from each inset camera (the minimap) in its own rectangle. See the folder's README.
//
// Made and used inside one current OpenGL ES 3.0 context (the window's), and destroyed while
// that context is still current. `draw` leaves the GL state as the next pass (the UI) expects
// to find it: no depth test, culling, blending or scissor, depth writes on, no program or
// vertex array bound, the viewport over the whole drawable.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "client/world/draw_list.h"
#include "client/world/figure_motion.h"
#include "client/world/scenery_buffers.h"
#include "client/world/scenery_cache.h"
#include "client/world/shape_library.h"
#include "client/world/texture_colours.h"
#include "client/world/world_shader.h"

namespace engine {
class Engine;
}

namespace client {

namespace world {
struct CameraView;
class Frustum;
}  // namespace world

class WorldRenderer {
public:
    // Null with `why` filled when the shader does not build or the drawable has no depth buffer.
    static std::unique_ptr<WorldRenderer> create(std::string* why);

    // Clears the drawable to the sky colour and draws the world (nothing more with no camera).
    void draw(const engine::Engine& engine, glm::ivec2 drawableSize);
    // What `draw` does short of drawing: the figures' motion (gait phases, wheels) keeps in
    // step with the game on a frame that is not shown, so the next one drawn is as it would be.
    void keepUp(const engine::Engine& engine, glm::ivec2 drawableSize);

    const world::Lighting& lighting() const { return lighting_; }
    // What stands still, kept in batches on the GPU (the last frame drawn or kept up with).
    const world::SceneryCache& scenery() const { return scenery_; }

    // Where materials' textures are read from (until then materials tint nothing); a texture
    // that cannot be read is said once through `report`.
    void useContent(std::shared_ptr<const engine::content::ContentIndex> index,
                    world::TextureColours::Report report);

private:
    WorldRenderer(std::unique_ptr<world::WorldShader> shader,
                  std::unique_ptr<world::WorldShader> instancedShader);
    void prepare(const engine::Engine& engine);
    void drawView(const world::CameraView& view);
    void drawScenery(const world::CameraView& view, const world::Frustum& frustum);
    void drawItem(const world::DrawItem& item);
    void setFaces(bool twoSided, bool turnedOver);

    std::unique_ptr<world::WorldShader> shader_;
    std::unique_ptr<world::WorldShader> instancedShader_;  // the scenery's batches
    world::ShapeLibrary shapes_;
    world::Lighting lighting_;
    world::DrawList list_;
    world::SceneryCache scenery_;
    world::SceneryBuffers sceneryBuffers_;
    std::vector<std::size_t> batchesByItem_;  // this view's batches drawn item by item
    world::FigureMotion motion_;
    std::unique_ptr<world::TextureColours> textures_;
    std::vector<const world::DrawItem*> seeThroughOrder_;  // reused every view
    // The view being drawn, for the level of detail.
    glm::vec3 eye_{0.f};
    float projectionYScale_ = 1.f;
    int viewHeight_ = 1;
    // What the last item left set, to skip redundant state changes.
    const world::MeshBuffers* boundMesh_ = nullptr;
    bool frontClockwise_ = false;
    bool culling_ = false;
};

}  // namespace client
