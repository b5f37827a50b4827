// The character's texture on the player model: the shared material as every object drawn with
// it sees it after the selector starts, for the card chosen and for choices the textures do not
// cover; and the texture and material assets as scenes name them, with the files a designer
// gets wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/charactere.h"
#include "game/attach_game.h"
#include "game/game_types.h"
#include "platform/content/content_index.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/runtime/runtime.h"
#include "player/texture_selector.h"
#include "scratch_folder.h"
#include "test_world.h"

namespace {

using engine::Material;
using engine::Texture;
using outrider::TextureSelector;

// Its own texture is none of the three card textures, so a test can tell "left as it was" from
// "shows the first card", which would be kKnight.
const Material kPlayerMaterial{"materials/player", Texture{"textures/default"}};
const Texture kKnight{"textures/knight"}, kArcher{"textures/archer"}, kMage{"textures/mage"};

// The tests share one order of work: set the chosen card, make the selector with its fields, step
// the world so that it starts, then ask drawn() what the material shows. The selector and drawn()
// meet only in the engine's Materials service.
class TextureSelectorTest : public testing::Test {
protected:
    // The card played on the selection screen earlier in this engine's run.
    int& selectedCharacter() {
        // A reference into the engine's own record, so assigning to it changes what the selector
        // reads. Set it before the step in which the selector starts.
        return w.engine().record<outrider::CharacterSelection>().SelectedCharacter;
    }

    // A player model with the selector, and beside it another object drawn with the same
    // material (its own copy of the record).
    TextureSelector& selector(std::vector<Texture> textures, Material material = kPlayerMaterial) {
        // Adding the component does not yet apply a texture; that waits for the next step, so the
        // fields set below are in place in time.
        auto& s = w.make("PlayerModel").addComponent<TextureSelector>();
        s.textures = std::move(textures);
        s.material = material;
        return s;
    }
    // The main texture an object holding `record` is drawn with.
    Texture drawn(const Material& record = kPlayerMaterial) {
        // Asks the service rather than reading record.mainTexture, because a change made through
        // one copy of a material is not written into the other copies.
        return materials.mainTexture(record);
    }

    // Must stay declared before materials: members are initialised in declaration order, and the
    // reference below is taken from this world's engine.
    testworld::TestWorld w;
    engine::Materials& materials = w.engine().service<engine::Materials>();
};

struct Choice {
    const char* name;
    int selected;
    Texture shown;
    bool warned;
};

class TextureChoiceTest : public TextureSelectorTest, public testing::WithParamInterface<Choice> {};

// The otherCopy check shows that the change belongs to the material's name and not to the
// selector's own record. The log check works both ways: a choice the textures cover must not give
// the warning.
TEST_P(TextureChoiceTest, TheMaterialShowsTheChosenCardsTextureForEveryone) {
    const Choice& c = GetParam();
    selectedCharacter() = c.selected;
    selector({kKnight, kArcher, kMage});
    w.step();
    EXPECT_EQ(drawn(), c.shown);
    const Material otherCopy = kPlayerMaterial;  // say, the model's head, a separate renderer
    EXPECT_EQ(drawn(otherCopy), c.shown);
    EXPECT_EQ(w.loggedPart("has no texture for character"), c.warned);
}

// With three textures the valid choices are 0 to 2. Choice 2 gives kMage, while 5 and -1 lie
// outside on either side and both fall back to entry 0, kKnight, with a warning. The last argument
// names each case after its row; gtest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Cards, TextureChoiceTest,
                         testing::Values(Choice{"ThirdCard", 2, kMage, false},
                                         Choice{"NoCardPlayedThisRun", 0, kKnight, false},
                                         Choice{"PastTheTexturesGetsTheFirst", 5, kKnight, true},
                                         Choice{"NegativeGetsTheFirst", -1, kKnight, true}),
                         [](const testing::TestParamInfo<Choice>& p) { return p.param.name; });

// The number in the message is the zero-based choice as stored, so 4 means the fifth card, and the
// count is the length of the list.
TEST_F(TextureSelectorTest, PastTheEndSaysWhichCardAndHowManyTextures) {
    selectedCharacter() = 4;
    selector({kKnight, kArcher});
    w.step();
    EXPECT_TRUE(w.logged(
        "TextureSelector on 'PlayerModel' has no texture for character 4 (2 textures); it shows "
        "the first"));
}

// A set-up from which no texture can be applied, with the complete log line it should give.
struct Unusable {
    const char* name;
    std::vector<Texture> textures;
    Material material;
    const char* line;
};

class UnusableSelectorTest : public TextureSelectorTest,
                             public testing::WithParamInterface<Unusable> {};

TEST_P(UnusableSelectorTest, LeavesTheMaterialAsItIsAndSaysWhy) {
    const Unusable& c = GetParam();
    // Choice 1 matters for the row whose second texture is unassigned: entry 0 there is a good
    // texture, so a fallback to the first would show kKnight and fail the test. The fallback is
    // for choices outside the list, not for a gap inside it.
    selectedCharacter() = 1;
    selector(c.textures, c.material);
    w.step();
    EXPECT_TRUE(w.logged(c.line));
    // Asks about the player's material even in the row where the selector has none, which shows
    // that it did not touch another material instead.
    EXPECT_EQ(drawn(), kPlayerMaterial.mainTexture);
    EXPECT_EQ(w.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, UnusableSelectorTest,
    testing::Values(
        Unusable{"NoTextures",
                 {},
                 kPlayerMaterial,
                 "TextureSelector on 'PlayerModel' has no textures; the material "
                 "'materials/player' keeps its texture"},
        Unusable{"NoMaterial",
                 {kKnight, kArcher},
                 Material{},
                 "TextureSelector on 'PlayerModel' has no material to give the character's "
                 "texture"},
        Unusable{"ChosenTextureUnassigned",
                 {kKnight, Texture{}},
                 kPlayerMaterial,
                 "TextureSelector on 'PlayerModel': textures/1 is not assigned; the material "
                 "'materials/player' keeps its texture"}),
    [](const testing::TestParamInfo<Unusable>& p) { return p.param.name; });

// Uses a Materials object of its own, without an engine. The steps build on each other: the first
// shared() call makes the record, and the later ones find it again by name.
TEST(Materials, OneSharedRecordPerNameAndNoneForAnUnassignedMaterial) {
    engine::Materials materials;
    Material* shared = materials.shared(kPlayerMaterial);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared, kPlayerMaterial);
    Material copy = kPlayerMaterial;
    // The copy now says kArcher, yet the lookups below still give the record's 'textures/default'.
    // Writing through the copy then changes the record, so even the constant kPlayerMaterial is
    // drawn with kMage.
    copy.mainTexture = kArcher;  // a stale copy: the shared record is what counts
    EXPECT_EQ(materials.shared(copy), shared);
    EXPECT_EQ(materials.mainTexture(copy), kPlayerMaterial.mainTexture);
    EXPECT_TRUE(materials.setMainTexture(copy, kMage));
    EXPECT_EQ(materials.mainTexture(kPlayerMaterial), kMage);

    EXPECT_EQ(materials.shared(Material{}), nullptr);
    EXPECT_FALSE(materials.setMainTexture(Material{}, kMage));
    // Still one record: the copy found the existing one, and the two calls with an unassigned
    // material were turned away without adding an entry.
    EXPECT_EQ(materials.size(), 1u);
    // A material nobody has changed is drawn with its own texture.
    EXPECT_EQ(materials.mainTexture(Material{"materials/rock", kKnight}), kKnight);
}

// --- the assets, through the content loader ---

const std::string kPng("\x89PNG\r\n\x1a\n....IHDR", 16);
// Twelve bytes are written out, so the length 13 also takes in the literal's closing zero, unlike
// the length given for kPng.
const std::string kJpeg("\xff\xd8\xff\xe0....JFIF", 13);

// Both arguments are pasted in as raw JSON, so they must be complete values: "[]" for no textures,
// or {"asset": ...} for the material. The tail closes the component, its list, the object, the
// object list and the scene, in that order.
std::string selectorScene(const std::string& textures, const std::string& material) {
    return R"({"objects": [{"name": "PlayerModel", "components": [{"type": "TextureSelector",
        "textures": )" +
           textures + R"(, "material": )" + material + "}]}]}";
}

class MaterialAssetTest : public TextureSelectorTest {
protected:
    // Two files are good and two are wrong in different ways: fake.png has an accepted extension
    // but the wrong content, and notes.txt already fails by its extension.
    MaterialAssetTest() {
        engine::registerEngineTypes();
        outrider::registerGameTypes();
        folder.write("assets/textures/knight.png", kPng);
        folder.write("assets/textures/archer.jpg", kJpeg);
        folder.write("assets/textures/fake.png", "not an image");
        folder.write("assets/textures/notes.txt", "a texture list");
        folder.write("assets/materials/player.json", R"({"mainTexture": "textures/knight"})");
    }
    // Loads the scene "S" made of `scene`; the error line of a refused load, or "".
    std::string load(const std::string& scene) {
        // The scene, like any asset a test adds, must be written before the scan below, because
        // the game is attached to the index made from that scan.
        folder.write("scenes/S.scene.json", scene);
        outrider::attachGame(w.engine(), std::make_shared<const engine::content::ContentIndex>(
                                             engine::content::ContentIndex::scan(folder.path())));
        w.engine().scenes().loadScene("S");
        // The log is read only after these steps. By then an accepted scene's selector has started
        // as well, so a test can check its effect straight after load().
        w.step(2);
        // Returns the first error in the log, so later ones do not show in the result.
        for (const engine::LogLine& line : w.log().lines())
            if (line.level == engine::LogLevel::Error) return line.text;
        return "";
    }
    // Null when the scene was refused, since no PlayerModel exists then. The engine owns the
    // component, so the pointer is only for looking.
    TextureSelector* loaded() {
        engine::GameObject* o = w.engine().find("PlayerModel");
        return o ? o->getComponent<TextureSelector>() : nullptr;
    }

    testworld::ScratchFolder folder;
};

// One texture is a .png and the other a .jpg, and the scene names both without an extension.
TEST_F(MaterialAssetTest, SceneNamesTexturesAndTheMaterialByAsset) {
    selectedCharacter() = 1;
    ASSERT_EQ(load(selectorScene(R"([{"asset": "textures/knight"}, {"asset": "textures/archer"}])",
                                 R"({"asset": "materials/player"})")),
              "");
    TextureSelector* s = loaded();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->textures, (std::vector<Texture>{kKnight, kArcher}));
    // The component's material still holds kKnight, read from the material file, although the next
    // check finds kArcher drawn: the selector changes the shared record and leaves its own field
    // alone.
    EXPECT_EQ(s->material, (Material{"materials/player", kKnight}));
    EXPECT_EQ(drawn(s->material), kArcher);
}

// One content mistake, placed either in the scene's texture list or in a material file, never in
// both.
struct BadAsset {
    const char* name;
    const char* materialFile;  // written as assets/materials/bad.json; null: none
    const char* textures;      // the scene's textures field
    const char* message;       // what the refused load says
};

class BadAssetTest : public MaterialAssetTest, public testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssetTest, IsRefusedWithItsPlaceAndReason) {
    const BadAsset& c = GetParam();
    // The sound material is the default, so a row without a material file can fail only through
    // its textures.
    std::string material = R"({"asset": "materials/player"})";
    if (c.materialFile) {
        folder.write("assets/materials/bad.json", c.materialFile);
        material = R"({"asset": "materials/bad"})";
    }
    const std::string error = load(selectorScene(c.textures, material));
    // Looks for a part of the line, because the rows give only the telling piece of the message
    // and some leave out the file it is reported for.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(loaded(), nullptr);  // the scene was not taken
}

// The material rows pass "[]" as textures, which loads without complaint, so the refusal comes
// from the material file alone. In 'MaterialNamesABrokenTexture' the fault lies in fake.png, but
// the place reported is the /mainTexture field that named it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAssetTest,
    testing::Values(
        BadAsset{"TextureNotAPng", nullptr, R"([{"asset": "textures/fake"}])",
                 "asset 'textures/fake' cannot be used as Texture: not a PNG file: it does not "
                 "start with the PNG signature"},
        BadAsset{"TextureNotAnImage", nullptr, R"([{"asset": "textures/notes"}])",
                 "not an image file: textures are .png, .jpg or .jpeg, not .txt"},
        BadAsset{"MaterialNamesAMissingTexture", R"({"mainTexture": "textures/lost"})", "[]",
                 "assets/materials/bad.json:/mainTexture: there is no asset 'textures/lost'"},
        BadAsset{"MaterialNamesABrokenTexture", R"({"mainTexture": "textures/fake"})", "[]",
                 "assets/materials/bad.json:/mainTexture: asset 'textures/fake' cannot be used "
                 "as Texture: not a PNG file"},
        BadAsset{"MaterialNamesAPathOutside", R"({"mainTexture": "../secret"})", "[]",
                 "assets/materials/bad.json:/mainTexture: '../secret' is not an asset name"},
        BadAsset{"MaterialTextureNotText", R"({"mainTexture": 3})", "[]",
                 "/mainTexture: expected a texture's asset name, found whole number"},
        BadAsset{"MaterialGivesAName", R"({"name": "hero"})", "[]",
                 "assets/materials/bad.json:/name: an asset's name is its file's name "
                 "('materials/bad'): leave 'name' out"},
        BadAsset{"MaterialUnknownField", R"({"colour": "red"})", "[]",
                 "/colour: unknown field 'colour' on Material (it has only 'mainTexture')"},
        BadAsset{"MaterialNotAnObject", "[1]", "[]", "a material is an object, found array"}),
    [](const testing::TestParamInfo<BadAsset>& p) { return p.param.name; });

}  // namespace
