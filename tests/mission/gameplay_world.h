#pragma once
// The gameplay scene "MainScene" built in code, as a level designer would lay it out, for the
// mission tests: the object tagged "GameManager" with the GameManager and the HUD, the HUD's
// canvases, widgets and popups, the AudioManager with its clips, the level switcher with its
// level objects (each with a LevelManager and an ObjectiveManager, tagged "LevelManager"),
// one quest giver per level under "LevelNPC_Manager", the player (with the guide arrow over
// it) and the mount. Buttons are wired by name, as a scene wires them. "Menu" is an empty
// scene to go home to.
//
// The game is attached to the world's engine (so deaths reach the running level, as in the
// program), and the scene is registered with the engine and loaded at construction, so
// reloads and trips home rebuild it; the handles below always point into the live copy.
#include <string>
#include <vector>

#include "checkpoints/level_npc.h"
#include "game/attach_game.h"
#include "mission/audio_manager.h"
#include "mission/game_manager.h"
#include "mission/hud_popup_manager.h"
#include "mission/level_manager.h"
#include "mission/lvl.h"
#include "mission/objective_manager.h"
#include "mission/quest_giver.h"
#include "platform/packages/fader/screen_fader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "test_world.h"

namespace testworld {

struct LevelContent {
    std::string name;  // the level object's name: its completion key
    std::string description;
    std::vector<outrider::ObjectiveManager::Objectives> objectives;
    bool isTimeTrial = true;
};

// Three levels of two or three objectives each, the first against a 90 s clock.
inline std::vector<LevelContent> standardLevels() {
    using O = outrider::ObjectiveManager::Objectives;
    return {
        {"Level 1",
         "Ride to the old mill",
         {O{"ReachMill", "Reach the mill", 90.f}, O{"SitInCar", "Take the car", 60.f},
          O{"GetOutofCar", "Park at the barn", 30.f}},
         true},
        {"Level 2",
         "Deliver the letter",
         {O{"PickLetter", "Pick up the letter", 45.f}, O{"Deliver", "Hand it over", 45.f}},
         true},
        {"Level 3",
         "Look around town",
         {O{"Wander", "Walk to the square", 20.f}, O{"Rest", "Sit on the bench", 20.f}},
         false},
    };
}

class GameplayWorld {
public:
    explicit GameplayWorld(std::vector<LevelContent> levels = standardLevels(),
                           TestWorldOptions options = {})
        : w(options), levels_(std::move(levels)) {
        outrider::attachGame(w.engine());
        w.engine().scenes().registerScene("MainScene", [this](engine::Engine&) { build(); });
        w.engine().scenes().registerScene("Menu",
                                          [](engine::Engine& e) { e.createObject("MenuRoot"); });
        w.engine().scenes().loadScene("MainScene");
        w.step(2);  // the load at the end of the first frame, the starts in the second
    }

    TestWorld w;

    // The quest giver met last: the level the quest panel and the game flow act on.
    int& chosenGiver() { return w.engine().record<outrider::QuestGiverChoice>().index; }

    // The live scene's pieces.
    engine::Ref<engine::GameObject> gameManagerObject;
    engine::Ref<outrider::GameManager> gm;
    engine::Ref<outrider::HUD_PopupManager> hud;
    engine::Ref<outrider::AudioManager> audio;
    engine::Ref<outrider::lvl> switcher;
    std::vector<engine::Ref<engine::GameObject>> levelObjects;
    std::vector<engine::Ref<outrider::LevelManager>> levelManagers;
    engine::Ref<engine::GameObject> giverContainer;
    std::vector<engine::Ref<engine::GameObject>> givers;
    std::vector<engine::Ref<engine::Collider>> giverTriggers;
    engine::Ref<engine::GameObject> player, horse;
    engine::Ref<engine::Collider> playerBody, horseBody;
    engine::Ref<engine::Canvas> hudCanvas, playerControls, vehicleCanvas, popCanvas;
    engine::Ref<engine::Text> timeText, scoreText, specialMessage, levelDescriptionText, questText,
        failReason;
    engine::Ref<engine::Image> timeBar;
    engine::Ref<engine::Button> pauseButton, startButton, acceptButton, resumeButton,
        nextLevelButton, homeButton, reloadButton, rateButton, rateLaterButton;
    engine::Ref<engine::GameObject> clock, pausePopup, levelUpPopup, levelFailPopup, rateUsPopup,
        questSelection, guideArrow;
    engine::Ref<engine::Dropdown> objectiveList;

    // The level manager of the running level (the active object tagged "LevelManager").
    outrider::LevelManager* runningLevel() {
        engine::GameObject* o = w.engine().findWithTag("LevelManager");
        return o ? o->getComponent<outrider::LevelManager>() : nullptr;
    }
    // Walks `who` into quest giver `index` and lets the contact be reported.
    void meetGiver(std::size_t index, engine::Collider& who) {
        w.beginContact(*giverTriggers[index], who);
        w.stepFixed();
        w.endContact(*giverTriggers[index], who);
        w.stepFixed();
    }
    // Meets the giver on foot, accepts, and sits through the opening sequence up to the
    // start button, without pressing it.
    void takeLevel(std::size_t index) {
        meetGiver(index, *playerBody);
        w.click(*acceptButton);
        w.step();
        w.advance(6.1);  // 1 s, then the briefing for 5 s
    }
    // The scene loaded again over what the store holds now, as the next run of the game finds it.
    void reload() {
        w.engine().scenes().reloadScene();
        w.step(2);
    }
    void report(const std::string& objective) {
        if (auto* lm = runningLevel()) lm->TaskCompleted(objective);
        w.step();
    }

private:
    engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr) {
        return w.engine().createObject(name, parent ? &parent->transform() : nullptr);
    }
    engine::Ref<engine::Button> button(const std::string& name, engine::GameObject& parent,
                                       engine::GameObject& target, const std::string& component,
                                       const std::string& method) {
        engine::GameObject& o = make(name, &parent);
        auto& b = o.addComponent<engine::Button>();
        engine::PersistentCall call;
        call.target = target;
        call.component = component;
        call.method = method;
        b.onClickCalls.push_back(call);
        return b;
    }
    engine::Ref<engine::Text> text(const std::string& name, engine::GameObject& parent) {
        return make(name, &parent).addComponent<engine::Text>();
    }

    void build();
    std::vector<LevelContent> levels_;
};

inline void GameplayWorld::build() {
    using namespace outrider;
    levelObjects.clear();
    levelManagers.clear();
    givers.clear();
    giverTriggers.clear();

    // The object tagged "GameManager" first: the switcher looks it up as the scene loads.
    engine::GameObject& gmo = make("GameManager");
    gmo.setTag("GameManager");
    gameManagerObject = gmo;
    gm = gmo.addComponent<GameManager>();
    hud = gmo.addComponent<HUD_PopupManager>();

    engine::GameObject& faderObject = make("Fader");
    faderObject.addComponent<engine::ScreenFader>();

    engine::GameObject& am = make("AudioManager");
    audio = am.addComponent<AudioManager>();
    audio->SoundSource = am.addComponent<engine::AudioSource>();
    audio->MusicSource = am.addComponent<engine::AudioSource>();
    audio->SoundSource->playOnAwake = false;
    audio->MusicSource->playOnAwake = false;
    audio->Click = {"audio/click", 0.2f};
    audio->Win = {"audio/win", 2.f};
    audio->Lose = {"audio/lose", 2.f};
    audio->popUpSound = {"audio/popup", 0.5f};
    audio->TaskSound = {"audio/task", 1.f};
    audio->correct = {"audio/correct", 1.f};
    audio->wrong = {"audio/wrong", 1.f};
    audio->Tick = {"audio/tick", 0.1f};

    // The HUD canvas with the clock panel, score, message line and controls.
    engine::GameObject& hudObject = make("HUD");
    hudCanvas = hudObject.addComponent<engine::Canvas>();
    engine::GameObject& clockObject = make("Clock", &hudObject);
    clock = clockObject;
    timeText = text("TimeText", clockObject);
    timeBar = make("TimeBar", &clockObject).addComponent<engine::Image>();
    timeBar->type = engine::ImageType::Filled;
    scoreText = text("ScoreText", hudObject);
    specialMessage = text("SpecialMessage", hudObject);
    specialMessage->gameObject().setActive(false);
    engine::GameObject& objectives = make("ObjectiveList", &hudObject);
    objectiveList = objectives.addComponent<engine::Dropdown>();
    pauseButton = button("PauseButton", hudObject, gmo, "GameManager", "OnPause");

    engine::GameObject& controls = make("PlayerControls");
    playerControls = controls.addComponent<engine::Canvas>();
    engine::GameObject& vehicle = make("VehicleCanvas");
    vehicleCanvas = vehicle.addComponent<engine::Canvas>();
    vehicleCanvas->setEnabled(false);

    // The popup canvas and its panels, all hidden until the flow shows them.
    engine::GameObject& pop = make("PopCanvas");
    popCanvas = pop.addComponent<engine::Canvas>();
    popCanvas->setEnabled(false);
    auto panel = [&](const std::string& name) -> engine::GameObject& {
        engine::GameObject& p = make(name, &pop);
        p.setActive(false);
        return p;
    };
    pausePopup = panel("PausePopup");
    resumeButton = button("Resume", *pausePopup, gmo, "GameManager", "OnResume");
    homeButton = button("Home", *pausePopup, gmo, "GameManager", "onHome");
    levelUpPopup = panel("LevelUpPopup");
    nextLevelButton = button("Next", *levelUpPopup, gmo, "GameManager", "onNextLevel");
    levelFailPopup = panel("LevelFailPopup");
    failReason = text("Reason", *levelFailPopup);
    failReason->gameObject().setActive(false);
    reloadButton = button("Reload", *levelFailPopup, gmo, "GameManager", "onReload");
    rateUsPopup = panel("RateUsPopup");
    rateButton = button("Rate", *rateUsPopup, gmo, "GameManager", "onRateUs");
    rateLaterButton = button("Later", *rateUsPopup, gmo, "GameManager", "OnRateUsLater");
    questSelection = panel("QuestSelection");
    questText = text("Briefing", *questSelection);
    engine::GameObject& startObject = make("StartOKButton", &pop);
    startButton = startObject.addComponent<engine::Button>();
    startObject.setActive(false);
    levelDescriptionText = text("LevelDescptionT", pop);
    levelDescriptionText->gameObject().setActive(false);

    hud->HUD = hudCanvas;
    hud->VehicleCanvas = vehicleCanvas;
    hud->PlayerControls = playerControls;
    hud->ScoreText = scoreText;
    hud->TimeBar = timeBar;
    hud->TimeText = timeText;
    hud->SpecialMessage = specialMessage;
    hud->PauseButton = pauseButton;
    hud->PopCanvas = popCanvas;
    hud->PausePopup = pausePopup;
    hud->LevelUpPopup = levelUpPopup;
    hud->LevelFailPopup = levelFailPopup;
    hud->RateUsPopup = rateUsPopup;
    hud->QuestSelection = questSelection;
    hud->StartOKButton = startButton;
    hud->LevelDescptionT = levelDescriptionText;
    hud->ObjectiveList = objectiveList;
    hud->FailReasonText = failReason;

    // The level switcher and the levels, each with its catalogue.
    engine::GameObject& questSystem = make("QuestSystem");
    switcher = questSystem.addComponent<lvl>();
    acceptButton = button("Accept", *questSelection, questSystem, "lvl", "playLevel");
    engine::PersistentCall start;
    start.target = gmo;
    start.component = "GameManager";
    start.method = "StartOK";
    startButton->onClickCalls.push_back(start);
    for (const LevelContent& content : levels_) {
        engine::GameObject& level = make(content.name);
        level.setTag("LevelManager");
        auto& lm = level.addComponent<LevelManager>();
        auto& om = level.addComponent<ObjectiveManager>();
        om.objectives = content.objectives;
        lm.LevelDescription = content.description;
        lm.isTimeTrial = content.isTimeTrial;
        lm.gameManager = gm;
        lm.hudPopupManager = hud;
        lm.AudioManager = audio;
        levelObjects.emplace_back(level);
        levelManagers.emplace_back(lm);
        switcher->lvls.emplace_back(level);
    }

    // One quest giver per level, in the same order.
    engine::GameObject& npcs = make("LevelNPC_Manager");
    giverContainer = npcs;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        engine::GameObject& giver = make("Giver " + std::to_string(i + 1), &npcs);
        giver.transform().setPosition({10.f * static_cast<float>(i), 0, 30});
        giver.addComponent<LevelNPC>();
        auto& trigger = giver.addComponent<engine::Collider>();
        trigger.isTrigger = true;
        givers.emplace_back(giver);
        giverTriggers.emplace_back(trigger);
    }

    engine::GameObject& p = make("Player");
    p.setTag("Player");
    p.transform().setPosition({1, 0, 2});
    player = p;
    playerBody = p.addComponent<engine::Collider>();
    guideArrow = make("Guide Arrow", &p);
    hud->GuideArrow = guideArrow;
    engine::GameObject& h = make("Horse");
    h.setTag("Horse");
    h.transform().setPosition({4, 0, 2});
    horse = h;
    horseBody = h.addComponent<engine::Collider>();

    gm->hudPopupManager = hud;
    gm->AudioManager = audio;
    gm->QuestSystem = switcher;
    gm->LevelNPC_Manager = npcs;
    gm->Player = p.transform();
    gm->PLayerRide = h.transform();
}

}  // namespace testworld
