/*
 * Holds the record tests' scene as JSON text and writes a folder tree to match it. writeContent
 * sends each file through write, which makes missing folders first, and gets the sound's bytes
 * from wav. Names in the scene carry neither root folder nor extension, so textures/potion there
 * is assets/textures/potion.png on disk, and both sides have to be changed together. Writing to
 * the same root again replaces the files.
 */
#pragma once
// The content folder of the record tests: a scene that fills every role-playing database and
// record by field name (with a stand-in "RecordHolder" for the records that live inside the
// toolkit's windows), and the real asset and prefab files it names: a texture, an animation
// clip, a WAV sound and four prefabs.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace rpgtest {

namespace fs = std::filesystem;

// Values of one kind appear in several spellings: EquipmentType is the name Gloves or the number
// 3, itemType is a name, a number or left out, and a scene object is given by a bare id or by a
// ref. The db object points ahead to ids declared later, under panel. The iconSprite paths get no
// file from writeContent. The raw string ends at the first right parenthesis followed by a double
// quote, so the JSON must not contain that pair.
inline const char* const kScene = R"({
  "objects": [
    {
      "id": "db", "name": "Databases",
      "components": [
        {"type": "ItemDataC",
         "usableItem": [
           {"itemName": "Potion", "icon": {"asset": "textures/potion"},
            "iconSprite": "sprites/potion", "spriteColor": [1, 0, 0, 0.5],
            "model": {"prefab": "items/potion"}, "description": "Heals",
            "description2": "Red", "description3": "Bitter", "price": 25, "hpRecover": 50,
            "mpRecover": 5, "atkPlus": 1, "defPlus": 1, "matkPlus": 1, "mdefPlus": 2,
            "unusable": true, "sendMsg": "Drink"}],
         "equipment": [
           {"itemName": "Sword", "assignAllWeapon": false, "canBlock": true, "attack": 12,
            "weaponType": 2, "hpBonus": 7, "EquipmentType": "Gloves",
            "attackPrefab": {"prefab": "effects/slash"},
            "attackCombo": [{"asset": "anim/clips/slash"}, {"asset": "anim/clips/slash"}],
            "idleAnimation": {"asset": "anim/clips/slash"}, "whileAttack": "WalkFree",
            "attackSpeed": 0.25, "soundEffect": {"asset": "audio/hit"},
            "statusResist": {"poisonResist": 30, "stunResist": 5},
            "canDoubleJump": true, "drainTouch": 4, "requireItemId": 9},
           {"itemName": "Cap", "EquipmentType": 3, "icon": {"asset": "textures/potion"},
            "iconSprite": "sprites/cap", "spriteColor": [0, 0, 1, 1],
            "model": {"prefab": "items/potion"}, "description": "Warm", "description2": "",
            "description3": "", "price": 40, "defense": 3, "magicAttack": 1,
            "magicDefense": 2, "mpBonus": 4, "runAnimation": {"asset": "anim/clips/slash"},
            "rightAnimation": {"asset": "anim/clips/slash"},
            "leftAnimation": {"asset": "anim/clips/slash"},
            "backAnimation": {"asset": "anim/clips/slash"},
            "jumpAnimation": {"asset": "anim/clips/slash"},
            "jumpUpAnimation": {"asset": "anim/clips/slash"},
            "blockingAnimation": {"asset": "anim/clips/slash"}, "attackDelay": 0.2,
            "autoGuard": 10, "mpReduce": 5}]},
        {"type": "SkillDataC",
         "skill": [
           {"skillName": "Fireball", "skillPrefab": {"prefab": "effects/fireball"},
            "mecanimTriggerName": "Cast", "manaCost": 25, "coolDown": 4,
            "castEffect": {"prefab": "effects/slash"}, "whileAttack": "WalkFree",
            "skillSpawn": "AtMouse", "requireWeapon": true, "requireWeaponType": 2,
            "multipleHit": [
              {"skillPrefab": {"prefab": "effects/fireball"}, "mecanimTriggerName": "Cast2",
               "castTime": 0.2, "soundEffect": {"asset": "audio/hit"}},
              {"skillAnimation": {"asset": "anim/clips/slash"}, "skillDelay": 0.6}]},
           {"skillName": "Heal", "icon": {"asset": "textures/potion"},
            "iconSprite": "sprites/heal", "skillAnimation": {"asset": "anim/clips/slash"},
            "castTime": 1, "skillDelay": 0.5, "description": "Mends",
            "sendMsg": "Healed", "soundEffect": {"asset": "audio/hit"}}]},
        {"type": "CraftingDataC",
         "craftingData": [
           {"itemName": "Elixir",
            "ingredient": [{"itemId": 2, "quantity": 3},
                           {"itemId": 4, "itemType": "Equipment"},
                           {"itemId": 5, "itemType": 0}],
            "gotItem": {"itemId": 7, "quantity": 2}}]},
        {"type": "CharacterDataC",
         "player": [
           {"playerName": "Knight", "playerPrefab": {"prefab": "heroes/knight"},
            "characterSelectModel": {"prefab": "heroes/knight"},
            "description": {"textLine1": "A knight", "textLine4": "of the realm"},
            "guiDescription": {"asset": "textures/potion"}}]},
        {"type": "RecordHolder",
         "slots": [{"skillName": "Fireball", "skillId": 0, "unlockConditionId": [3, 1],
                    "unlockLevel": 5, "skPointUse": 2, "learned": true, "locked": true}],
         "offers": [{"itemId": 4, "itemType": "Equipment"}, {"itemId": 1}],
         "hidden": {"doubleJump": true, "drainTouch": 0, "autoGuard": 20, "mpReduce": 10},
         "resist": {"silenceResist": 15, "webResist": 25},
         "combo": {"sequence": [
           {"AnimationPlay": "Slash1", "enableAttackTriggerTime": 0.1,
            "disableAttackTriggerTime": 0.3, "timeToFinish": 0.5, "animatorSpeed": 1.5,
            "onEnableAttackTrigger": [{"target": "db", "component": "RecordHolder",
                                       "method": "Hit", "intArgument": 3}],
            "onDisableAttackTrigger": []},
           {"AnimationPlay": "Slash2"}]},
         "shortcut": {"skillIcon": {"ref": "icon"}, "coolDownBackground": "panel",
                      "coolDownText": {"ref": "name"}},
         "craftButton": {"itemIcons": {"ref": "icon"}, "itemNameText": {"ref": "name"}},
         "shopButton": {"itemIcons": {"ref": "icon"}, "itemNameText": {"ref": "name"},
                        "priceText": {"ref": "price"}},
         "confirm": {"basePanel": "panel", "priceText": {"ref": "price"},
                     "inputField": {"ref": "amount"}}},
        {"type": "BoolRef"}, {"type": "IntRef"}, {"type": "StringRef"},
        {"type": "GizmoVisualizer"}
      ]
    },
    {
      "id": "panel", "name": "Shop Window",
      "children": [
        {"id": "icon", "name": "Icon", "components": [{"type": "Image"}]},
        {"id": "name", "name": "Name", "components": [{"type": "Text"}]},
        {"id": "price", "name": "Price", "components": [{"type": "Text"}]},
        {"id": "amount", "name": "Amount", "components": [{"type": "Text"}]}
      ]
    }
  ]
})";

inline void write(const fs::path& file, const std::string& bytes) {
    // An ofstream makes no folders, so the parent must exist before the file is opened; folders
    // already there are no error.
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given; in text mode Windows would expand each newline and so
    // change the PNG signature. The stream is a temporary, so the file is flushed and closed when
    // this statement ends.
    std::ofstream(file, std::ios::binary) << bytes;
}

// An 8 kHz, 8-bit mono WAV file of `samples` samples.
inline std::string wav(std::uint32_t samples) {
    // WAV numbers are little-endian, and shifting writes them so on any host: 8000 is 0x1F40 and
    // becomes 40 1F 00 00. The string has its full length from the start, so zero bytes are kept.
    auto u32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    };
    // The header is 44 bytes, and the RIFF size leaves out the first 8, hence 36 plus one byte per
    // sample: 800 samples give 836 in a file of 844 bytes. The byte rate equals the sample rate
    // because a mono 8-bit frame is one byte; changing either means changing both. The value 0x80
    // is the midpoint of unsigned 8-bit sound, so the clip is silent.
    return "RIFF" + u32(36 + samples) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
           u32(8000) + u16(1) + u16(8) + "data" + u32(samples) + std::string(samples, '\x80');
}

// Writes the scene "Rpg" and its files under `root`.
inline void writeContent(const fs::path& root) {
    write(root / "scenes/Rpg.scene.json", kScene);
    // Only the eight-byte PNG signature is written, with no image chunks after it, so the file
    // holds no pixels to decode.
    write(root / "assets/textures/potion.png", std::string("\x89PNG\r\n\x1a\n", 8));
    write(root / "assets/anim/clips/slash.json", R"({"length": 0.4, "loop": false})");
    // At 8000 samples a second, 800 samples last 0.1 seconds.
    write(root / "assets/audio/hit.wav", wav(800));
    // These are the prefab names used in kScene, so a prefab added there needs an entry here. The
    // last part of the path names the object: items/potion becomes
    // prefabs/items/potion.prefab.json, holding an object named potion.
    for (const char* prefab :
         {"items/potion", "effects/slash", "effects/fireball", "heroes/knight"})
        write(root / "prefabs" / (std::string(prefab) + ".prefab.json"),
              std::string(R"({"object": {"name": ")") + fs::path(prefab).filename().string() +
                  R"("}})");
}

}  // namespace rpgtest
