// The game's own content folder, loaded through the real content loader and played: the
// gameplay scene as a designer laid it out must carry a level from the quest giver to the
// win, and the checker must find nothing wrong with any of it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "checkpoints/level_npc.h"
#include "frontend/charactere.h"
#include "game/game_types.h"
#include "game_content.h"
#include "mission/level_manager.h"
#include "mission/objective_manager.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/checker.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "player/texture_selector.h"
#include "test_world.h"

namespace {

using engine::GameObject;
using testworld::TestWorld;

using testworld::gameContent;

// The content's MainScene loaded into a test world, found by the paths a designer sees.
struct LoadedScene {
    TestWorld w;

    // `playedCard`: the character card played on the selection screen earlier in the run.
    explicit LoadedScene(int playedCard = 0) {
        // The card the player chose on the selection screen, before the scene reads it.
        w.engine().record<outrider::CharacterSelection>().SelectedCharacter = playedCard;
        testworld::startGameplayScene(w, 2);
    }

    // "PopCanvas/QuestSelection/Accept": a root by name, then children by name.
    GameObject& at(const std::string& path) { return w.at(path); }
    template <class T>
    T& get(const std::string& path) {
        return w.get<T>(path);
    }
    // The player walks into the giver's trigger volume and out again, through real physics.
    void meetGiver(const std::string& giver, engine::Transform& who) {
        const glm::vec3 from = who.position();
        who.setPosition(at("LevelNPC_Manager/" + giver).transform().position() +
                        glm::vec3(0, 0, -0.5f));
        w.stepFixed();
        who.setPosition(from);
        w.stepFixed();
    }
};

TEST(ContentScene, OneLevelPlaysFromTheQuestGiverToTheWin) {
    LoadedScene s;
    TestWorld& w = s.w;
    ASSERT_EQ(w.errorCount(), 0u);
    ASSERT_EQ(w.engine().scenes().activeSceneName(), "MainScene");

    // First launch: positions stored from the scene, score 0, every level registered.
    EXPECT_TRUE(w.logged("has no Px"));
    EXPECT_FLOAT_EQ(w.store().getFloat("Rx"), s.at("Horse").transform().position().x);
    EXPECT_TRUE(w.store().hasKey("Px"));
    EXPECT_EQ(w.store().getInt("Score", -1), 0);
    EXPECT_EQ(s.get<engine::Text>("HUD/ScoreText").text, "0");
    for (const char* level : {"Level 1", "Level 2", "Level 3"}) {
        EXPECT_EQ(w.store().getInt(level, -1), 0) << level;
        EXPECT_FALSE(s.at(level).activeSelf()) << level;
    }

    // Free roam has no clock, objective list or guide arrow: they belong to a running level.
    const char* levelOnly[] = {"HUD/Clock", "HUD/ObjectiveList", "Player/Guide Arrow"};
    for (const char* part : levelOnly) EXPECT_FALSE(s.at(part).activeInHierarchy()) << part;

    // The player walks into the first quest giver: the quest panel opens with the briefing.
    auto& lm = s.get<outrider::LevelManager>("Level 1");
    s.meetGiver("QuestGiver Miller", s.at("Player").transform());
    GameObject& quest = s.at("PopCanvas/QuestSelection");
    EXPECT_TRUE(quest.activeInHierarchy());
    EXPECT_TRUE(s.get<engine::Canvas>("PopCanvas").enabled());
    EXPECT_FALSE(s.get<engine::Canvas>("PlayerControls").enabled());
    EXPECT_EQ(s.get<engine::Text>("PopCanvas/QuestSelection/Briefing").text, lm.LevelDescription);
    // It names the level, who offers it and what it pays.
    EXPECT_EQ(s.get<engine::Text>("PopCanvas/QuestSelection/Title").text, "Flour for the baker");
    EXPECT_EQ(s.get<engine::Text>("PopCanvas/QuestSelection/Giver").text, "Offered by: Miller");
    EXPECT_EQ(s.get<engine::Text>("PopCanvas/QuestSelection/Reward").text, "Reward: 500 coins");

    // Accept: the level goes live and the quest givers go away.
    ASSERT_EQ(w.click(s.get<engine::Button>("PopCanvas/QuestSelection/Accept")),
              engine::ClickResult::Clicked);
    w.step();
    EXPECT_TRUE(s.at("Level 1").activeSelf());
    EXPECT_FALSE(quest.activeSelf());
    EXPECT_FALSE(s.at("LevelNPC_Manager").activeSelf());
    for (const char* part : levelOnly) EXPECT_TRUE(s.at(part).activeInHierarchy()) << part;

    // The opening sequence ends with the start button; the objective list shows the level's
    // objectives with the first selected.
    w.advance(6.1);
    auto& list = s.get<engine::Dropdown>("HUD/ObjectiveList");
    const auto& objectives = s.get<outrider::ObjectiveManager>("Level 1").objectives;
    ASSERT_EQ(list.options().size(), objectives.size());
    EXPECT_EQ(list.options()[0], objectives[0].ObjectiveDescription);
    auto& start = s.get<engine::Button>("PopCanvas/StartOKButton");
    ASSERT_EQ(w.click(start), engine::ClickResult::Clicked);
    w.step();
    EXPECT_TRUE(lm.UseTimer);
    EXPECT_FALSE(start.gameObject().activeSelf());
    EXPECT_TRUE(s.get<engine::Canvas>("HUD").enabled());

    // Objectives are reported in order; a report out of turn changes nothing.
    lm.TaskCompleted(objectives.back().ObjectiveName);
    EXPECT_EQ(lm.ObjectiveCompleted, 0);
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        lm.TaskCompleted(objectives[i].ObjectiveName);
        w.step();
        EXPECT_EQ(lm.ObjectiveCompleted, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(w.sounds().playCount("audio/task"), objectives.size() - 1);
    EXPECT_EQ(w.sounds().playCount("audio/win"), 1u);

    // The win: 500 more on the score, the level marked completed, and the popup 2 s later.
    EXPECT_EQ(w.store().getInt("Score"), 500);
    EXPECT_EQ(w.store().getInt("Level 1"), 1);
    EXPECT_EQ(s.get<engine::Text>("HUD/ScoreText").text, "500");
    w.advance(2.1);
    EXPECT_TRUE(s.at("PopCanvas/LevelUpPopup").activeInHierarchy());
    EXPECT_EQ(s.get<engine::Text>("PopCanvas/LevelUpPopup/Reward").text, "+500 coins");
    EXPECT_FALSE(s.at("Level 1").activeSelf());
    EXPECT_TRUE(s.at("LevelNPC_Manager").activeSelf());
    EXPECT_FALSE(s.at("LevelNPC_Manager/QuestGiver Miller").activeSelf());

    // Back to free roam from the popup.
    ASSERT_EQ(w.click(s.get<engine::Button>("PopCanvas/LevelUpPopup/Next")),
              engine::ClickResult::Clicked);
    w.step();
    EXPECT_FALSE(s.at("PopCanvas/LevelUpPopup").activeSelf());
    EXPECT_TRUE(s.get<engine::Canvas>("HUD").enabled());
    for (const char* part : levelOnly) EXPECT_FALSE(s.at(part).activeInHierarchy()) << part;
    EXPECT_EQ(w.errorCount(), 0u);
}

// The town crier of level 3 stands still until the level's start button, then walks his round
// on the scene's navigation mesh.
TEST(ContentScene, TheTownCrierWalksHisRoundOnceLevel3Starts) {
    LoadedScene s;
    TestWorld& w = s.w;
    s.meetGiver("QuestGiver Mayor", s.at("Player").transform());
    ASSERT_EQ(w.click(s.get<engine::Button>("PopCanvas/QuestSelection/Accept")),
              engine::ClickResult::Clicked);
    w.advance(6.1);
    engine::Transform& crier = s.at("Level 3/Town Crier").transform();
    const glm::vec3 before = crier.position();
    EXPECT_LT(glm::length(before - s.at("Level 3/Crier Stop 1").transform().position()), 0.3f);

    ASSERT_EQ(w.click(s.get<engine::Button>("PopCanvas/StartOKButton")),
              engine::ClickResult::Clicked);
    // 8 m to each next stop at his 1.5 m/s.
    std::vector<std::string> reached;
    for (int frame = 0; frame < 60 * 15 && reached.size() < 2; ++frame) {
        w.step();
        const std::string next = reached.empty() ? "Level 3/Crier Stop 2" : "Level 3/Crier Stop 3";
        if (glm::length(crier.position() - s.at(next).transform().position()) < 0.6f)
            reached.push_back(next);
    }
    EXPECT_EQ(reached.size(), 2u);
    EXPECT_EQ(w.errorCount(), 0u);
}

// The card played on the character screen dresses the player: the material the player model
// is drawn with takes that card's texture as the gameplay scene starts.
TEST(ContentScene, ThePlayerWearsTheTextureOfTheCardPlayed) {
    for (const auto& [card, texture] : {std::pair{0, "textures/rider"}, {2, "textures/outlaw"}}) {
        SCOPED_TRACE(texture);
        LoadedScene s(card);
        const auto& selector = s.get<outrider::TextureSelector>("Player/Model");
        EXPECT_EQ(s.w.engine().service<engine::Materials>().mainTexture(selector.material).name,
                  texture);
        EXPECT_EQ(s.w.errorCount(), 0u);
    }
}

TEST(ContentScene, TheCheckerFindsNothingWrongWithTheGamesContent) {
    testworld::registerGameTypes();
    TestWorld w;
    const auto index = gameContent();
    ASSERT_NE(index->scene("MainScene"), nullptr);
    ASSERT_NE(index->settings(), nullptr);
    for (const char* clip : {"audio/click", "audio/win", "audio/lose", "audio/popup", "audio/task",
                             "audio/correct", "audio/wrong"})
        EXPECT_NE(index->asset(clip), nullptr) << clip;

    const std::vector<engine::content::Problem> problems =
        engine::content::checkContent(*index, w.engine());
    for (const auto& p : problems) ADD_FAILURE() << p.text();
}

}  // namespace
