// The role-playing records as a designer meets them: what a new record holds, and a scene
// file that fills every database and record by field name, loaded through the real content
// loader (with real texture, clip, sound and prefab files), then copied as a template would be.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/rpg_characters.h"
#include "combat/rpg_crafting.h"
#include "combat/rpg_items.h"
#include "combat/rpg_skills.h"
#include "combat/rpg_widgets.h"
#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widget_event.h"
#include "rpg_records_content.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using namespace outrider;
using Equip = ItemDataC::Equip;

// What a new record holds where the game relies on it.
TEST(RpgRecords, NewRecordsHoldTheirDefaults) {
    {
        // A failure in this block is printed with this text, so the report tells which record's
        // defaults changed. The trace ends with the block's closing brace.
        SCOPED_TRACE("Equip: a weapon for every weapon kind, with three empty combo slots");
        const Equip e;
        EXPECT_EQ(e.EquipmentType, Equip::EqType::Weapon);
        EXPECT_EQ(e.attack, 5);
        EXPECT_EQ(e.price, 10);
        EXPECT_FLOAT_EQ(e.attackSpeed, 0.18f);
        EXPECT_FLOAT_EQ(e.attackDelay, 0.12f);
        EXPECT_TRUE(e.assignAllWeapon);
        EXPECT_EQ(e.whileAttack, Equip::whileAtk::MeleeFwd);
        ASSERT_EQ(e.attackCombo.size(), 3u);
        // Three slots exist from the start, but none has a clip. The size is a fatal check, so
        // this loop cannot pass merely because the list is empty.
        for (const engine::AnimationClip& clip : e.attackCombo) EXPECT_FALSE(clip.assigned());
        EXPECT_EQ(e.spriteColor, glm::vec4(1, 1, 1, 1));
        EXPECT_EQ(e.statusResist.poisonResist + e.statusResist.stunResist, 0);
        EXPECT_FALSE(e.model);
    }
    {
        SCOPED_TRACE("SkillSetting: 10 mana, cast 0.5 s, wait 0.3 s, cool 1 s, in place");
        const SkillSetting s;
        EXPECT_EQ(s.manaCost, 10);
        EXPECT_FLOAT_EQ(s.castTime, 0.5f);
        EXPECT_FLOAT_EQ(s.skillDelay, 0.3f);
        EXPECT_EQ(s.coolDown, 1);
        EXPECT_EQ(s.whileAttack, whileAtk::Immobile);
        EXPECT_EQ(s.skillSpawn, BSpawnType::FromPlayer);
        EXPECT_TRUE(s.multipleHit.empty());
    }
    {
        SCOPED_TRACE("Ingredients: one usable item with id 1; a recipe asks for two");
        const Ingredients i;
        EXPECT_EQ(i.itemId, 1);
        EXPECT_EQ(i.itemType, ItType::Usable);
        EXPECT_EQ(i.quantity, 1);
        const CraftData recipe;
        EXPECT_EQ(recipe.ingredient.size(), 2u);
        EXPECT_EQ(recipe.gotItem.itemId, 1);
        // An offer starts with item id 0, unlike an ingredient, which starts with 1.
        EXPECT_EQ(ShopBuyInfo{}.itemId, 0);
    }
    {
        SCOPED_TRACE("AttackHandle: cross-fade 0.1, animator speed 0, no listeners");
        const AttackHandle h;
        EXPECT_FLOAT_EQ(h.crossFade, 0.1f);
        EXPECT_FLOAT_EQ(h.animatorSpeed, 0.f);
        EXPECT_TRUE(h.onEnableAttackTrigger.empty());
        EXPECT_TRUE(h.onDisableAttackTrigger.empty());
        EXPECT_TRUE(AttackSequence{}.sequence.empty());
    }
    {
        SCOPED_TRACE("a skill slot needs level 1 and one point");
        const SkillSlot slot;
        EXPECT_EQ(slot.unlockLevel, 1);
        EXPECT_EQ(slot.skPointUse, 1);
        EXPECT_TRUE(slot.unlockConditionId.empty());
    }
    {
        SCOPED_TRACE("each database starts with three empty entries");
        // Databases are components, so unlike the plain records above they can only be checked on
        // an object in a world.
        testworld::TestWorld w;
        GameObject& db = w.make("Databases");
        EXPECT_EQ(db.addComponent<ItemDataC>().usableItem.size(), 3u);
        EXPECT_EQ(db.getComponent<ItemDataC>()->equipment.size(), 3u);
        EXPECT_EQ(db.addComponent<SkillDataC>().skill.size(), 3u);
        EXPECT_EQ(db.addComponent<CraftingDataC>().craftingData.size(), 3u);
        EXPECT_EQ(db.addComponent<CharacterDataC>().player.size(), 3u);
        // The three entries are ordinary default records, so the price is the record's own default
        // of 10 and not 0.
        EXPECT_EQ(db.getComponent<ItemDataC>()->usableItem[0].price, 10);
    }
}

// The records no database holds live inside the toolkit's windows and characters; this
// stands in for such a component in the scene file.
class RecordHolder : public engine::Behaviour {
public:
    std::vector<SkillSlot> slots;
    std::vector<ShopBuyInfo> offers;
    HiddenStat hidden;
    Resist resist;
    AttackSequence combo;
    SkillShortCutUI shortcut;
    CraftingButton craftButton;
    ShopButton shopButton;
    ConfirmationUI confirm;
    // It is left out of describe, so a scene file has no name to fill it by and it starts empty.
    // Anything in it was put there by Hit.
    std::vector<int> hits;  // runtime: what the attack trigger calls passed

    // Keeping each argument in call order lets a test check both how often the trigger fired and
    // what it passed.
    void Hit(int strength) { hits.push_back(strength); }

    // The strings are the names the scene file uses for these fields and for the wired call. A
    // field added to the class stays out of the file's reach until it is listed here, and renaming
    // a string means changing the content too.
    static void describe(engine::TypeInfo<RecordHolder>& t) {
        t.name("RecordHolder")
            .field("slots", &RecordHolder::slots)
            .field("offers", &RecordHolder::offers)
            .field("hidden", &RecordHolder::hidden)
            .field("resist", &RecordHolder::resist)
            .field("combo", &RecordHolder::combo)
            .field("shortcut", &RecordHolder::shortcut)
            .field("craftButton", &RecordHolder::craftButton)
            .field("shopButton", &RecordHolder::shopButton)
            .field("confirm", &RecordHolder::confirm)
            .method("Hit", &RecordHolder::Hit);
    }
};

// A content folder of its own (rpg_records_content.h), loaded into a test world.
class RpgScene : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep folders apart when several test processes run at
        // once. Process 4321 running ACopyCarriesEveryRecord would use
        // outrider-rpg-records-4321-ACopyCarriesEveryRecord under the temporary directory.
        root = fs::temp_directory_path() /
               ("outrider-rpg-records-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run with the same process id may have left files that the scan below would
        // pick up. Removing a folder that does not exist is no error.
        fs::remove_all(root);
        rpgtest::writeContent(root);

        // Types and asset kinds are registered before the scene is loaded, because the scene names
        // its components and their fields as text.
        registerGameTypes();
        engine::content::registerEngineAssetKinds();
        // RecordHolder exists only in this test, so it is added separately. SetUp runs before each
        // test, so with several tests in one process this adds the same type to the global
        // registry again.
        engine::TypeRegistry::global().add<RecordHolder>();
        // The scan reads the folder as it is now, so the content has to be written before this
        // line.
        outrider::attachGame(w.engine(), std::make_shared<const engine::content::ContentIndex>(
                                             engine::content::ContentIndex::scan(root)));
        // A fatal failure in SetUp skips the test body, so the tests may rely on the scene being
        // loaded and on db and window being set. TearDown still runs.
        ASSERT_TRUE(w.engine().scenes().loadScene("Rpg"));
        w.step();
        // Each logged error becomes a failure of its own with its text, which shows what went
        // wrong in the load. These failures do not stop the test; the fatal count check after the
        // loop does.
        for (const engine::LogLine& line : w.log().lines())
            if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
        ASSERT_EQ(w.errorCount(), 0u);
        db = w.engine().find("Databases");
        ASSERT_NE(db, nullptr);
        window = w.engine().find("Shop Window");
        ASSERT_NE(window, nullptr);
    }
    // The world is a member and is destroyed only after this, so it outlives the files it was
    // loaded from for a short while.
    void TearDown() override { fs::remove_all(root); }

    template <class T>
    T* widget(std::string_view name) const {
        // Only the window found in SetUp is searched. The result is null both when no child has
        // the name and when the child lacks a T, so a caller that dereferences it has to check
        // first.
        engine::Transform* t = window->transform().find(name);
        return t ? t->gameObject().getComponent<T>() : nullptr;
    }

    fs::path root;
    testworld::TestWorld w;
    // Both pointers are looked up by name in SetUp and are not owned by the fixture.
    GameObject* db = nullptr;
    GameObject* window = nullptr;
};

// Every database as the file fills it: given fields hold their values (assets, templates,
// enumerations by name and by number, nested records and lists), the rest keep defaults. The
// file names every field of every record at least once, so a field a scene cannot reach by
// its name fails the load.
void expectDatabases(const GameObject& db) {
    // This runs on the loaded object and on its copy, so it must not depend on which of the two it
    // gets. A failed ASSERT returns from this function only; the calling test goes on with its
    // next line.
    const ItemDataC* items = db.getComponent<ItemDataC>();
    ASSERT_NE(items, nullptr);
    // The list in the file replaces the three default entries instead of adding to them, so one
    // entry is left, not four.
    ASSERT_EQ(items->usableItem.size(), 1u);
    const ItemDataC::Usable& potion = items->usableItem[0];
    EXPECT_EQ(potion.itemName, "Potion");
    EXPECT_EQ(potion.icon.name, "textures/potion");
    EXPECT_EQ(potion.iconSprite, "sprites/potion");
    EXPECT_EQ(potion.spriteColor, glm::vec4(1, 0, 0, 0.5f));
    ASSERT_TRUE(potion.model);
    EXPECT_EQ(potion.model->name(), "potion");
    EXPECT_EQ(potion.description, "Heals");
    EXPECT_EQ(potion.description2, "Red");
    EXPECT_EQ(potion.description3, "Bitter");
    EXPECT_EQ(potion.price, 25);
    EXPECT_EQ(potion.hpRecover, 50);
    EXPECT_EQ(potion.mpRecover, 5);
    EXPECT_EQ(potion.mdefPlus, 2);
    EXPECT_TRUE(potion.unusable);
    EXPECT_EQ(potion.sendMsg, "Drink");

    ASSERT_EQ(items->equipment.size(), 2u);
    const Equip& sword = items->equipment[0];
    EXPECT_EQ(sword.itemName, "Sword");
    EXPECT_FALSE(sword.assignAllWeapon);
    EXPECT_TRUE(sword.canBlock);
    EXPECT_EQ(sword.attack, 12);
    EXPECT_EQ(sword.weaponType, 2);
    EXPECT_EQ(sword.hpBonus, 7);
    // Gloves on a sword is deliberate test data: the default is Weapon, so only a value read from
    // the file can pass.
    EXPECT_EQ(sword.EquipmentType, Equip::EqType::Gloves);
    ASSERT_TRUE(sword.attackPrefab);
    EXPECT_EQ(sword.attackPrefab->name(), "slash");
    // Two clips given in the file replace the three empty slots a new record has. The cap below
    // gives no combo and keeps all three.
    ASSERT_EQ(sword.attackCombo.size(), 2u);
    EXPECT_EQ(sword.attackCombo[1].name, "anim/clips/slash");
    EXPECT_FLOAT_EQ(sword.attackCombo[1].length, 0.4f);
    EXPECT_FALSE(sword.attackCombo[1].loop);
    EXPECT_EQ(sword.idleAnimation.name, "anim/clips/slash");
    EXPECT_FALSE(sword.runAnimation.assigned());
    EXPECT_EQ(sword.whileAttack, Equip::whileAtk::WalkFree);
    EXPECT_FLOAT_EQ(sword.attackSpeed, 0.25f);
    // The file sets attackSpeed, 0.25 instead of 0.18, but not attackDelay, which stays at its
    // default of 0.12. Setting one field must not reset its neighbours.
    EXPECT_FLOAT_EQ(sword.attackDelay, 0.12f);
    EXPECT_EQ(sword.soundEffect.name, "audio/hit");
    EXPECT_NEAR(sword.soundEffect.length, 0.1f, 1e-4f);
    EXPECT_EQ(sword.statusResist.poisonResist, 30);
    // A nested record can be filled in part: poison and stun are given, while silence keeps its 0.
    EXPECT_EQ(sword.statusResist.silenceResist, 0);
    EXPECT_EQ(sword.statusResist.stunResist, 5);
    EXPECT_TRUE(sword.canDoubleJump);
    EXPECT_EQ(sword.drainTouch, 4);
    EXPECT_EQ(sword.requireItemId, 9);
    const Equip& cap = items->equipment[1];
    EXPECT_EQ(cap.EquipmentType, Equip::EqType::Headgear);
    EXPECT_EQ(cap.attack, 5);
    EXPECT_EQ(cap.attackCombo.size(), 3u);
    EXPECT_EQ(cap.spriteColor, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(cap.defense, 3);
    EXPECT_EQ(cap.blockingAnimation.name, "anim/clips/slash");
    EXPECT_FLOAT_EQ(cap.attackDelay, 0.2f);
    // The sword before it has 30 here. The 0 shows that one entry's values do not carry over into
    // the next.
    EXPECT_EQ(cap.statusResist.poisonResist, 0);

    const SkillDataC* skills = db.getComponent<SkillDataC>();
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->skill.size(), 2u);
    const SkillSetting& fireball = skills->skill[0];
    EXPECT_EQ(fireball.skillName, "Fireball");
    ASSERT_TRUE(fireball.skillPrefab);
    EXPECT_EQ(fireball.skillPrefab->name(), "fireball");
    EXPECT_EQ(fireball.mecanimTriggerName, "Cast");
    EXPECT_EQ(fireball.manaCost, 25);
    EXPECT_FLOAT_EQ(fireball.castTime, 0.5f);
    EXPECT_EQ(fireball.coolDown, 4);
    ASSERT_TRUE(fireball.castEffect);
    EXPECT_EQ(fireball.whileAttack, whileAtk::WalkFree);
    EXPECT_EQ(fireball.skillSpawn, BSpawnType::AtMouse);
    EXPECT_TRUE(fireball.requireWeapon);
    EXPECT_EQ(fireball.requireWeaponType, 2);
    ASSERT_EQ(fireball.multipleHit.size(), 2u);
    // The list holds the hits that follow the skill's own, so the entry at index 0 is the second
    // hit.
    const SkillAdditionHit& second = fireball.multipleHit[0];
    // Both fields must refer to the very same template, not to two equal ones.
    EXPECT_EQ(second.skillPrefab, fireball.skillPrefab);
    EXPECT_EQ(second.mecanimTriggerName, "Cast2");
    EXPECT_FLOAT_EQ(second.castTime, 0.2f);
    EXPECT_FLOAT_EQ(second.skillDelay, 0.3f);
    EXPECT_EQ(second.soundEffect.name, "audio/hit");
    // This hit sets a delay but no prefab, and it does not inherit the prefab of the hit before
    // it.
    EXPECT_FALSE(fireball.multipleHit[1].skillPrefab);
    EXPECT_FLOAT_EQ(fireball.multipleHit[1].skillDelay, 0.6f);
    const SkillSetting& heal = skills->skill[1];
    EXPECT_EQ(heal.skillName, "Heal");
    EXPECT_FLOAT_EQ(heal.castTime, 1.f);
    EXPECT_EQ(heal.sendMsg, "Healed");
    // Mana cost and movement are the defaults of a new skill; only the fields checked above them
    // differ from those.
    EXPECT_EQ(heal.manaCost, 10);
    EXPECT_EQ(heal.whileAttack, whileAtk::Immobile);

    const CraftingDataC* crafting = db.getComponent<CraftingDataC>();
    ASSERT_NE(crafting, nullptr);
    ASSERT_EQ(crafting->craftingData.size(), 1u);
    const CraftData& elixir = crafting->craftingData[0];
    EXPECT_EQ(elixir.itemName, "Elixir");
    // Three ingredients where a new recipe has two, so a list can also grow beyond its default
    // size.
    ASSERT_EQ(elixir.ingredient.size(), 3u);
    EXPECT_EQ(elixir.ingredient[0].itemId, 2);
    EXPECT_EQ(elixir.ingredient[0].itemType, ItType::Usable);
    EXPECT_EQ(elixir.ingredient[0].quantity, 3);
    EXPECT_EQ(elixir.ingredient[1].itemType, ItType::Equipment);
    EXPECT_EQ(elixir.ingredient[1].quantity, 1);
    EXPECT_EQ(elixir.ingredient[2].itemType, ItType::Usable);
    EXPECT_EQ(elixir.gotItem.itemId, 7);
    EXPECT_EQ(elixir.gotItem.quantity, 2);

    const CharacterDataC* characters = db.getComponent<CharacterDataC>();
    ASSERT_NE(characters, nullptr);
    ASSERT_EQ(characters->player.size(), 1u);
    const PlayerData& knight = characters->player[0];
    EXPECT_EQ(knight.playerName, "Knight");
    ASSERT_TRUE(knight.playerPrefab);
    EXPECT_EQ(knight.playerPrefab->name(), "knight");
    EXPECT_EQ(knight.characterSelectModel, knight.playerPrefab);
    // The parentheses keep the macro from splitting the braced list at its commas. The two empty
    // lines in the middle must keep their places, so that the last text stays in the fourth.
    EXPECT_EQ(knight.description, (TextDialogue{"A knight", "", "", "of the realm"}));
    EXPECT_EQ(knight.guiDescription.name, "textures/potion");

    // For these four components only their presence is checked, not what they hold.
    EXPECT_NE(db.getComponent<BoolRef>(), nullptr);
    EXPECT_NE(db.getComponent<IntRef>(), nullptr);
    EXPECT_NE(db.getComponent<StringRef>(), nullptr);
    EXPECT_NE(db.getComponent<GizmoVisualizer>(), nullptr);
}

TEST_F(RpgScene, DatabasesAreFilledByFieldName) {
    expectDatabases(*db);
}

TEST_F(RpgScene, RecordsInsideOtherComponentsAreFilledAndWidgetsBound) {
    // The pointer is not const because the wired call below runs Hit, which changes the holder.
    RecordHolder* h = db->getComponent<RecordHolder>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->slots.size(), 1u);
    EXPECT_EQ(h->slots[0].skillName, "Fireball");
    // The comparison covers order as well as content: 3 comes before 1, as listed.
    EXPECT_EQ(h->slots[0].unlockConditionId, (std::vector<int>{3, 1}));
    EXPECT_EQ(h->slots[0].unlockLevel, 5);
    EXPECT_EQ(h->slots[0].skPointUse, 2);
    EXPECT_TRUE(h->slots[0].learned);
    EXPECT_TRUE(h->slots[0].locked);
    ASSERT_EQ(h->offers.size(), 2u);
    EXPECT_EQ(h->offers[0].itemType, ItType::Equipment);
    // Id 1 must have been read from the file, since a new offer holds 0.
    EXPECT_EQ(h->offers[1].itemId, 1);
    EXPECT_EQ(h->offers[1].itemType, ItType::Usable);
    EXPECT_TRUE(h->hidden.doubleJump);
    EXPECT_EQ(h->hidden.drainTouch, 0);
    EXPECT_EQ(h->hidden.autoGuard, 20);
    EXPECT_EQ(h->hidden.mpReduce, 10);
    EXPECT_EQ(h->resist.silenceResist, 15);
    EXPECT_EQ(h->resist.webResist, 25);

    ASSERT_EQ(h->combo.sequence.size(), 2u);
    const AttackHandle& first = h->combo.sequence[0];
    EXPECT_EQ(first.AnimationPlay, "Slash1");
    EXPECT_FLOAT_EQ(first.enableAttackTriggerTime, 0.1f);
    EXPECT_FLOAT_EQ(first.disableAttackTriggerTime, 0.3f);
    EXPECT_FLOAT_EQ(first.timeToFinish, 0.5f);
    EXPECT_FLOAT_EQ(first.crossFade, 0.1f);
    EXPECT_FLOAT_EQ(first.animatorSpeed, 1.5f);
    EXPECT_EQ(h->combo.sequence[1].AnimationPlay, "Slash2");
    EXPECT_FLOAT_EQ(h->combo.sequence[1].animatorSpeed, 0.f);
    // The wired call reaches its method by name, with its argument.
    ASSERT_EQ(first.onEnableAttackTrigger.size(), 1u);
    // The call list is passed by reference from inside the holder. That holds up because Hit
    // appends to hits and leaves the combo sequence alone.
    engine::invokePersistentCalls(*h, "onEnableAttackTrigger", first.onEnableAttackTrigger);
    EXPECT_EQ(h->hits, (std::vector<int>{3}));
    // SetUp already found no errors after the load, so an error counted here comes from making the
    // call.
    EXPECT_EQ(w.errorCount(), 0u);

    auto* icon = widget<engine::Image>("Icon");
    auto* name = widget<engine::Text>("Name");
    auto* price = widget<engine::Text>("Price");
    ASSERT_NE(icon, nullptr);
    // Pointers are compared, so the reference must lead to the component in the loaded window and
    // not to one that merely looks the same.
    EXPECT_EQ(h->shortcut.skillIcon.get(), icon);
    // This reference holds the window object itself, whereas the icon and the texts refer to
    // components on its children.
    EXPECT_EQ(h->shortcut.coolDownBackground.get(), window);
    EXPECT_EQ(h->shortcut.coolDownText.get(), name);
    EXPECT_EQ(h->craftButton.itemIcons.get(), icon);
    EXPECT_EQ(h->craftButton.itemNameText.get(), name);
    EXPECT_EQ(h->shopButton.itemIcons.get(), icon);
    EXPECT_EQ(h->shopButton.itemNameText.get(), name);
    EXPECT_EQ(h->shopButton.priceText.get(), price);
    EXPECT_EQ(h->confirm.basePanel.get(), window);
    EXPECT_EQ(h->confirm.priceText.get(), price);
    EXPECT_EQ(h->confirm.inputField.get(), widget<engine::Text>("Amount"));
}

// A copy of the databases' object (as a template is copied) carries every record over, and
// its references to templates still name the same templates.
TEST_F(RpgScene, ACopyCarriesEveryRecord) {
    GameObject& copy = w.engine().instantiate(*db);
    expectDatabases(copy);
    // Templates are shared, not cloned along with the object. The check in expectDatabases
    // compares only the template's name and would not notice a clone.
    EXPECT_EQ(copy.getComponent<ItemDataC>()->usableItem[0].model,
              db->getComponent<ItemDataC>()->usableItem[0].model);
    const RecordHolder* h = copy.getComponent<RecordHolder>();
    ASSERT_NE(h, nullptr);
    // Unlike the template references, this target was the copied object itself, so it has to move
    // to the copy. Otherwise the copy's attack would call Hit on the original.
    EXPECT_EQ(h->combo.sequence[0].onEnableAttackTrigger[0].target.get(), &copy)
        << "a call aimed at the copied object follows the copy";
    // The window is not part of what was copied, so the copy still refers to the original widget.
    EXPECT_EQ(h->confirm.inputField.get(), widget<engine::Text>("Amount"));
}

}  // namespace
