// The game's own content keeps MainScene's navigation mesh baked, and the road a player takes
// to it (the loading screen's background load) loads that file rather than tracing the mesh
// again as the scene takes over.
#include <gtest/gtest.h>

#include <memory>

#include "baked_nav_mesh.h"
#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/nav/navigation.h"
#include "platform/runtime/runtime.h"

namespace {

TEST(GameNavMesh, TheLoadingScreenHandsOverToTheBakedMesh) {
    outrider::registerGameTypes();
    auto index = std::make_shared<const engine::content::ContentIndex>(
        engine::content::ContentIndex::scan(OUTRIDER_REPOSITORY_CONTENT));
    engine::RuntimeOptions options;
    options.store = engine::RuntimeOptions::StoreKind::Memory;
    engine::Runtime rt = engine::makeRuntime(options);
    engine::Engine& e = *rt.engine;
    outrider::attachGame(e, index);
    outrider::useBakedNavMeshes(*rt.navigation, index);
    e.scenes().setFinishLoadsEachFrame(true);
    e.scenes().loadScene("Loading");
    for (int frame = 0; frame < 600 && e.scenes().activeSceneName() != "MainScene"; ++frame)
        e.runFrame(1.0 / 60.0);
    ASSERT_EQ(e.scenes().activeSceneName(), "MainScene");
    EXPECT_TRUE(rt.navigation->hasMesh());
    EXPECT_TRUE(rt.navigation->meshFromBakedFile())
        << "assets/navmesh/MainScene.navmesh was passed over: run outrider bake-nav";
}

}  // namespace
