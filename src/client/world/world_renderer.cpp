/*
 * Draws the engine's world through each of its camera views with OpenGL. A frame clears the
 * target, refreshes the draw list and scenery batches once, copies the batches to the GPU, and
 * then draws each view: batches first, then single opaque items, then see-through ones. The
 * members for the eye, projection scale, view height, bound mesh and face state belong to the view
 * being drawn, so drawView sets them before anything that reads them runs.
 */
#include "client/world/world_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "client/world/camera_views.h"
#include "client/world/view_matrices.h"

namespace client {

using world::CameraView;
using world::DrawItem;

namespace {

// The limit is declared in two headers; if they differed, an item could change its level of detail
// just by joining a batch.
static_assert(world::kCoarseBelowPixels == world::ShapeLibrary::kCoarseBelowPixels,
              "batches choose their level of detail as items do");

// The window's own framebuffer needs a depth buffer for the world to hide what is behind.
bool drawableHasDepth(std::string* why) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) return true;  // someone else's target: theirs to set up
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // Stays 0 when there is no depth attachment, since asking for the size of a missing one is a
    // GL error.
    GLint bits = 0;
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    // Empties the GL error queue, so that an error raised by these queries is not blamed on a
    // later call.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (bits > 0) return true;
    if (why)
        *why =
            "the window's framebuffer has no depth buffer (ask for one, e.g. "
            "SDL_GL_DEPTH_SIZE 24, before making the GL context)";
    return false;
}

}  // namespace

// Stops at the first failure and returns null, handing `why` to each step that can fail. The
// second shader is the instanced variant, used for whole batches.
std::unique_ptr<WorldRenderer> WorldRenderer::create(std::string* why) {
    if (!drawableHasDepth(why)) return nullptr;
    std::unique_ptr<world::WorldShader> shader = world::WorldShader::create(why);
    if (!shader) return nullptr;
    std::unique_ptr<world::WorldShader> instanced = world::WorldShader::create(why, true);
    if (!instanced) return nullptr;
    return std::unique_ptr<WorldRenderer>(
        new WorldRenderer(std::move(shader), std::move(instanced)));
}

WorldRenderer::WorldRenderer(std::unique_ptr<world::WorldShader> shader,
                             std::unique_ptr<world::WorldShader> instancedShader)
    : shader_(std::move(shader)), instancedShader_(std::move(instancedShader)) {}

// Refills list_ and the batches together, so both describe the same frame. textures_ is null until
// useContent has been called.
void WorldRenderer::prepare(const engine::Engine& engine) {
    scenery_.update(engine, list_, textures_.get(), &motion_);
}

// The new object starts with no remembered colours, so names are read afresh from the new index.
void WorldRenderer::useContent(std::shared_ptr<const engine::content::ContentIndex> index,
                               world::TextureColours::Report report) {
    textures_ = std::make_unique<world::TextureColours>(std::move(index), std::move(report));
}

void WorldRenderer::draw(const engine::Engine& engine, glm::ivec2 drawableSize) {
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    // A scissor left on by earlier drawing would limit the clear below, and a depth mask left off
    // would keep the depth buffer from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(lighting_.fogColor.r, lighting_.fogColor.g, lighting_.fogColor.b, 1.f);
    glClearDepthf(1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const std::vector<CameraView> views = world::cameraViews(engine, drawableSize);
    if (!views.empty()) {
        prepare(engine);
        // Has to follow prepare, which changes the batches, and come before the views, which draw
        // from these buffers.
        sceneryBuffers_.sync(scenery_.batches());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_SCISSOR_TEST);
        for (const CameraView& view : views) drawView(view);
    }

    // Leaves plain state for whatever draws next, also when there was no view. The viewport is set
    // again because each view narrows it to its own pixels.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
}

// Does the CPU half of draw for a frame that is not drawn, so the cache goes on tracking movement
// and quiet frames.
void WorldRenderer::keepUp(const engine::Engine& engine, glm::ivec2 drawableSize) {
    if (!world::cameraViews(engine, drawableSize).empty()) prepare(engine);
}

void WorldRenderer::drawView(const CameraView& view) {
    const glm::ivec4& px = view.pixels;
    glViewport(px.x, px.y, px.z, px.w);
    // The viewport does not limit glClear but the scissor does, so the inset's clear leaves the
    // main view around it intact.
    glScissor(px.x, px.y, px.z, px.w);
    if (view.inset) {
        // The inset is a window of its own onto the world: its own sky, its own depth.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const world::ViewMatrices& m = view.matrices;
    shader_->beginView(m.viewProjection, m.eye, world::fogRange(lighting_, m.farClip, view.inset),
                       lighting_);
    const world::Frustum frustum(m.viewProjection);
    eye_ = m.eye;
    projectionYScale_ = m.projection[1][1];
    viewHeight_ = px.w;
    // draw ends by unbinding the vertex array, so a pointer kept from an earlier view could make
    // drawItem skip a bind it needs.
    boundMesh_ = nullptr;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // culling_ and frontClockwise_ mirror the GL state set here. setFaces trusts them to skip
    // calls, so they must change together with that state. Clockwise is the front because the view
    // matrix is a reflection.
    culling_ = true;
    frontClockwise_ = true;
    glFrontFace(GL_CW);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // What would cover less than a pixel is left out (the minimap's many small things).
    const auto shows = [&](const DrawItem& item) {
        if (!frustum.mayShow(item.bounds.center, item.bounds.radius)) return false;
        const float distance = glm::distance(item.bounds.center, eye_);
        return distance <= item.bounds.radius ||
               world::pixelsOnScreen(item.bounds.radius, distance, projectionYScale_,
                                     viewHeight_) >= world::kSmallestPixels;
    };
    // Must come before the loop below, because it fills batchesByItem_ for this view. It also
    // leaves shader_ ready for drawItem.
    drawScenery(view, frustum);
    for (const std::size_t b : batchesByItem_)
        for (const DrawItem& item : scenery_.batches()[b].items)
            if (shows(item)) drawItem(item);
    for (const DrawItem& item : list_.opaque)
        if (shows(item)) drawItem(item);

    // See-through things over the solid world, far ones first, testing depth without
    // writing it so they never hide each other.
    seeThroughOrder_.clear();
    // Pointers into list_ are sorted instead of whole items; they hold only until the list is
    // refilled. Shadows are left out of the inset.
    for (const DrawItem& item : list_.seeThrough)
        if (!(view.inset && item.shadow) && shows(item)) seeThroughOrder_.push_back(&item);
    if (seeThroughOrder_.empty()) return;
    const glm::vec3 eye = m.eye;
    // Squared distances give the same order without a root. The stable sort keeps items at equal
    // distance in list order, so overlapping ones do not swap places at random.
    std::stable_sort(seeThroughOrder_.begin(), seeThroughOrder_.end(),
                     [eye](const DrawItem* a, const DrawItem* b) {
                         const glm::vec3 da = a->bounds.center - eye, db = b->bounds.center - eye;
                         return glm::dot(da, da) > glm::dot(db, db);
                     });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.25 over 1
    // gives 0.25 + 0.75 = 1, where the colour factors would give 0.0625 + 0.75 = 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem* item : seeThroughOrder_) drawItem(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The batches that show in this view, each in one instanced draw; those whose items would
// not all be drawn alike are left to be drawn item by item, as listed items are.
void WorldRenderer::drawScenery(const CameraView& view, const world::Frustum& frustum) {
    batchesByItem_.clear();
    const std::vector<world::SceneryBatch>& batches = scenery_.batches();
    bool begun = false;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const world::BatchShows how =
            world::batchShows(batches[b], frustum, eye_, projectionYScale_, viewHeight_);
        if (how == world::BatchShows::Hidden) continue;
        if (how == world::BatchShows::EachItem) {
            // The index is kept, not a pointer; it is the batch's place in batches(), the same
            // number sceneryBuffers_ is drawn by.
            batchesByItem_.push_back(b);
            continue;
        }
        // The instanced shader is begun at the first batch that needs it, so a view without one
        // skips both switches of shader.
        if (!begun) {
            const world::ViewMatrices& m = view.matrices;
            instancedShader_->beginView(m.viewProjection, m.eye,
                                        world::fogRange(lighting_, m.farClip, view.inset),
                                        lighting_);
            begun = true;
        }
        // One setting serves the whole batch, because facing and mirroring are part of its key.
        setFaces(batches[b].key.twoSided, batches[b].key.mirrored);
        sceneryBuffers_.draw(b, batches[b], shapes_, how == world::BatchShows::Coarse);
    }
    if (!begun) return;
    // Batch draws may leave another vertex array bound, so the next drawItem has to bind its own.
    // shader_ is begun again because setObject works on it, not on the instanced one.
    boundMesh_ = nullptr;
    const world::ViewMatrices& m = view.matrices;
    shader_->beginView(m.viewProjection, m.eye, world::fogRange(lighting_, m.farClip, view.inset),
                       lighting_);
}

void WorldRenderer::setFaces(bool twoSided, bool turnedOver) {
    const bool cull = !twoSided;
    if (cull != culling_) {
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        culling_ = cull;
    }
    // Which winding is the front decides both culling and gl_FrontFacing (two-sided planes
    // turn their normal round when seen from below).
    const bool clockwise = world::frontFacesWindClockwise(turnedOver ? -1.f : 1.f);
    if (clockwise != frontClockwise_) {
        glFrontFace(clockwise ? GL_CW : GL_CCW);
        frontClockwise_ = clockwise;
    }
}

void WorldRenderer::drawItem(const DrawItem& item) {
    // An outline turns its triangles over, so the back-face culling keeps only its far side.
    setFaces(item.twoSided, item.mirrored != item.insideOut);
    const float distance = glm::distance(item.bounds.center, eye_);
    const bool coarse = world::ShapeLibrary::smallOnScreen(item.bounds.radius, distance,
                                                           projectionYScale_, viewHeight_);
    const world::MeshBuffers& mesh = shapes_.mesh(item.shape, item.capsuleRatio, coarse);
    // Comparing addresses is enough, since the library returns the same object for the same shape,
    // ratio and level; runs of like items then bind once.
    if (&mesh != boundMesh_) {
        mesh.bind();
        boundMesh_ = &mesh;
    }
    shader_->setObject(item.model, item.normalMatrix, item.color, item.unlit);
    mesh.draw();
}

}  // namespace client
