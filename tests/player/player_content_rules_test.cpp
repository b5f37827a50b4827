// The checker's rules for the riding switch, the cameras and the small player behaviours, run
// by the real checker over a content folder of scene files: the sound gameplay scene gives no
// line, and a scene of broken set-ups gives exactly the lines a level designer should read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/content/checker.h"
#include "platform/content/content_index.h"
#include "platform/core/engine.h"
#include "platform/runtime/runtime.h"
#include "scratch_folder.h"

namespace {

// The explicit length 16 is exactly the bytes written in the literal: eight of signature, four
// dots and the four letters after them. It leaves out the closing zero, and must change if the
// literal does.
const std::string kPng("\x89PNG\r\n\x1a\n....IHDR", 16);

// The player on foot beside the horse with everything the switch drives, the cameras, a
// teleporter to a map that exists, and a texture per card of the selection screen.
constexpr const char* kSoundScene = R"({"objects": [
  {"id": "player", "name": "Player", "tag": "Player", "components": [
    {"type": "CharacterController"},
    {"type": "Rider"},
    {"type": "Animator", "controller": {"asset": "anim/player"}},
    {"type": "ThirdPersonInput"},
    {"type": "CharacterStatus", "mainModel": "model"},
    {"type": "RideOnOff", "RiderAC": {"asset": "anim/rider"}, "shooterAC": {"asset": "anim/player"},
     "HorseColliders": "horseColliders", "shooterPanel": "shooter", "ridingPanel": "riding",
     "OnFootCamera": "footCam", "HorseCamera": "horseCam"},
    {"type": "TextureSelector", "material": {"asset": "materials/player"},
     "textures": [{"asset": "textures/knight"}, {"asset": "textures/knight"},
                  {"asset": "textures/knight"}]},
    {"type": "UpperBodyAnimationMixC", "upperBody": "spine",
     "animationFile": [{"asset": "anim/clips/wave"}]},
    {"type": "SetAnimationSpeedC", "model": "model", "animations": [{"asset": "anim/clips/wave"}]}
  ], "children": [
    {"id": "model", "name": "Model", "components": [
      {"type": "Animation", "clips": [{"asset": "anim/clips/wave"}]}],
     "children": [{"id": "spine", "name": "Spine"}]}
  ]},
  {"id": "horseColliders", "name": "HorseColliders"},
  {"id": "shooter", "name": "ShooterPanel"},
  {"id": "riding", "name": "RidingPanel", "active": false},
  {"id": "footCam", "name": "OnFootCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": "horseCam", "name": "HorseCamera", "active": false, "components": [{"type": "Camera"}]},
  {"name": "Follow", "components": [{"type": "CameraFollow", "target": "player", "ZOffset": -4}]},
  {"name": "Sign", "components": [{"type": "LookAtCamera"}]},
  {"name": "Aim", "components": [{"type": "VirtualButton"}, {"type": "AimController"}]},
  {"name": "Minimap", "components": [{"type": "MinimapOnOffC", "minimapCam": "horseCam"}]},
  {"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true},
                                  {"type": "TeleporterC"}]}
]})";

// Each set-up broken in its own way.
constexpr const char* kBrokenScene = R"({"objects": [
  {"name": "Lone", "components": [{"type": "RideOnOff"}]},
  {"id": "panel", "name": "Panel"},
  {"id": "cam", "name": "Cam", "components": [{"type": "Camera"}]},
  {"name": "Same", "components": [{"type": "Rider"}, {"type": "Animator"},
    {"type": "ThirdPersonInput"},
    {"type": "RideOnOff", "RiderAC": {"asset": "anim/rider"}, "shooterAC": {"asset": "anim/player"},
     "HorseColliders": "panel", "shooterPanel": "panel", "ridingPanel": "panel",
     "OnFootCamera": "cam", "HorseCamera": "cam"}]},
  {"name": "Follow", "components": [{"type": "CameraFollow"}]},
  {"name": "Sign", "components": [{"type": "LookAtCamera"}]},
  {"name": "Aim", "components": [{"type": "AimController"}]},
  {"name": "Minimap", "components": [{"type": "MinimapOnOffC"}]},
  {"name": "Gate", "components": [{"type": "TeleporterC", "teleportToMap": "Level9"}]},
  {"name": "Skin", "components": [{"type": "TextureSelector",
    "textures": [{"asset": "textures/knight"}, {"name": ""}]}]},
  {"name": "Mix", "components": [{"type": "UpperBodyAnimationMixC",
    "animationFile": [{"asset": "anim/clips/wave"}, {"name": ""}, {"asset": "anim/clips/wave"}]}]},
  {"name": "Speed", "components": [{"type": "SetAnimationSpeedC"}]},
  {"id": "bare", "name": "Bare"},
  {"name": "Speed2", "components": [{"type": "SetAnimationSpeedC", "model": "bare",
    "animations": [{"name": ""}]}]}
]})";

// Three cards, so the player model needs three textures.
constexpr const char* kSelection = R"({"objects": [{"name": "Cards", "children": [
  {"name": "Knight", "components": [{"type": "Charactere"}]},
  {"name": "Archer", "components": [{"type": "Charactere"}]},
  {"name": "Mage", "components": [{"type": "Charactere"}]}]}]})";

// gtest builds a new fixture for each test, so each one starts from the same assets and the same
// two extra scenes. A test then hands its scene to check(), which adds it to the folder and runs
// the checker over the whole content. Files written by a test body before check() count too, which
// is how the last test replaces the selection screen.
class PlayerContentRules : public testing::Test {
protected:
    // Scene files name components by type, so both registrations come before a check can read one.
    // This body runs once per test, so several tests in one process repeat the two calls.
    PlayerContentRules() {
        engine::registerEngineTypes();
        outrider::registerGameTypes();
        // A scene refers to a file by its path under assets without the extension: this one is
        // "anim/player". The references in both scenes must resolve here, or the sound scene would
        // gain lines about missing assets.
        folder.write("assets/anim/player.json",
                     R"({"layers": [{"name": "Base", "states": ["Idle"]}]})");
        folder.write("assets/anim/rider.json",
                     R"({"layers": [{"name": "Base", "states": ["Ride"]}]})");
        folder.write("assets/anim/clips/wave.json", R"({"length": 1})");
        // The sound scene lists this one texture three times. That satisfies the rule for three
        // cards, because the number of entries counts and not whether they differ.
        folder.write("assets/textures/knight.png", kPng);
        folder.write("assets/materials/player.json", R"({"mainTexture": "textures/knight"})");
        // The three cards in this scene are what TextureSelector's list is measured against, even
        // though the selector sits in another scene file.
        folder.write("scenes/selection.scene.json", kSelection);
        // The sound scene's gate gives no teleportToMap, so it relies on the component's own
        // default, and the scene that default names has to exist in this folder. The broken gate
        // asks for 'Level9', which is not written here.
        folder.write("scenes/Level1.scene.json", R"({"objects": []})");
    }
    // The checker's lines for one scene file, "pointer: message" (warnings marked).
    std::vector<std::string> check(const std::string& scene, const std::string& text) {
        // The file has to be on disk before the scan below, since the index is built from what the
        // folder holds at that moment. Scanning anew in each call also picks up files the test has
        // rewritten.
        folder.write("scenes/" + scene + ".scene.json", text);
        const auto index = engine::content::ContentIndex::scan(folder.path());
        engine::Engine e;
        std::vector<std::string> lines;
        // The checker covers the whole folder, so problems in the selection screen, Level1 or the
        // assets are dropped here and do not reach the test. The lines that stay keep the
        // checker's order. A warning on /objects/7/components/0/minimapCam becomes
        // "/objects/7/components/0/minimapCam: warning: not assigned; ...", while an error has no
        // marker.
        for (const engine::content::Problem& p : engine::content::checkContent(index, e))
            if (p.file == "scenes/" + scene + ".scene.json")
                lines.push_back(p.pointer + ": " + (p.warning ? "warning: " : "") + p.message);
        return lines;
    }

    // Root of the content that all the paths above are relative to. As a member it is built before
    // the constructor's body, which already writes into it.
    testworld::ScratchFolder folder;
};

// Warnings become lines too, so this demands a scene with neither errors nor warnings. Several
// parts of the scene hold each other up: the 'MainCamera' tag on the foot camera is what lets the
// sign leave lookAtCamera out, and the CharacterStatus beside the upper-body mix supplies the main
// model that the mix does not name.
TEST_F(PlayerContentRules, TheSoundSceneHasNoLine) {
    EXPECT_EQ(check("MainScene", kSoundScene), std::vector<std::string>{});
}

// Pointers count from zero over the top-level objects, so 'Lone' is /objects/0, 'Same' is
// /objects/3 and 'Speed2' is /objects/13. Panel, Cam and Bare are only there to be referred to,
// yet they take the indices 1, 2 and 12. Inserting an object in the scene shifts each later
// pointer, so add new cases at the end.
TEST_F(PlayerContentRules, EachBrokenSetupGetsItsLine) {
    // The comparison includes order: objects in scene order, and for 'Lone' the unassigned fields
    // before the missing neighbours. Some entries show finer rules. 'Skin' has one assigned and
    // one unassigned texture, and both count towards "2 textures for the 3 character cards". In
    // 'Mix' the unassigned entry 1 gets no line of its own; only entry 2, which follows it, is
    // reported.
    const std::vector<std::string> expected = {
        "/objects/0/components/0/RiderAC: not assigned",
        "/objects/0/components/0/shooterAC: not assigned",
        "/objects/0/components/0/HorseColliders: not assigned",
        "/objects/0/components/0/shooterPanel: not assigned",
        "/objects/0/components/0/ridingPanel: not assigned",
        "/objects/0/components/0/OnFootCamera: not assigned",
        "/objects/0/components/0/HorseCamera: not assigned",
        "/objects/0/components/0: RideOnOff on 'Lone' has no Rider beside it; the ride button "
        "mounts through it",
        "/objects/0/components/0: RideOnOff on 'Lone' has no Animator beside it; riding swaps "
        "its controller",
        "/objects/0/components/0: RideOnOff on 'Lone' has no ThirdPersonInput beside it; riding "
        "sets its flag",
        "/objects/3/components/3/ridingPanel: the same object as shooterPanel; swapping the "
        "panels would leave it hidden after getting on",
        "/objects/3/components/3/HorseCamera: the same object as OnFootCamera; swapping the "
        "cameras would leave no camera after getting on",
        "/objects/4/components/0/target: not assigned",
        "/objects/5/components/0/lookAtCamera: warning: not assigned, and the scene has no "
        "camera tagged 'MainCamera' to face instead; the object will not turn",
        "/objects/6/components/0: AimController on 'Aim' has no VirtualButton beside it; the "
        "aim button presses it",
        "/objects/7/components/0/minimapCam: warning: not assigned; the key 'm' will not show "
        "the minimap",
        "/objects/8/components/0: TeleporterC on 'Gate' has no trigger collider, so the player "
        "can never enter it; add a collider with isTrigger set",
        "/objects/8/components/0: TeleporterC on 'Gate' loads the scene 'Level9' by name, and "
        "the content has no scene of that name",
        "/objects/9/components/0/material: not assigned",
        "/objects/9/components/0/textures/1: not assigned",
        "/objects/9/components/0/textures: 2 textures for the 3 character cards of the scene "
        "'selection'; each card needs its own",
        "/objects/10/components/0/animationFile/2: warning: comes after an unassigned entry, "
        "where the mix stops; it is never restricted to the upper body",
        "/objects/10/components/0/upperBody: not assigned",
        "/objects/10/components/0/mainModel: not assigned, and there is no CharacterStatus "
        "beside it to take the main model from",
        "/objects/11/components/0/model: not assigned",
        "/objects/13/components/0/animations/0: warning: not assigned; it is skipped",
        "/objects/13/components/0: the model 'Bare' has no Animation to play the clips",
    };
    const std::vector<std::string> lines = check("Broken", kBrokenScene);
    EXPECT_EQ(lines, expected);
    // On a mismatch each line actually produced is added as a failure of its own, so it can be
    // read in full and compared with the list above.
    if (lines != expected)
        for (const std::string& l : lines) ADD_FAILURE() << l;
}

// With no cards, zero textures would agree with the card count, so this pins the separate rule
// that an empty list is itself an error.
TEST_F(PlayerContentRules, AScreenWithoutCardsStillNeedsATexture) {
    // Replaces the three-card screen written by the constructor. It has to happen before check(),
    // which scans the folder.
    folder.write("scenes/selection.scene.json", R"({"objects": []})");
    EXPECT_EQ(check("Skin", R"({"objects": [{"name": "Skin", "components": [
        {"type": "TextureSelector", "material": {"asset": "materials/player"}}]}]})"),
              (std::vector<std::string>{"/objects/0/components/0/textures: empty; the player "
                                        "model needs a texture per character card"}));
}

}  // namespace
