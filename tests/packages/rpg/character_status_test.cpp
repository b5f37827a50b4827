// The character status: the damage rule and its refusals, dying once, experience and levels,
// fall damage, the death routine's steps and their order, the content rules, operations by
// name.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/detached_scene.h"
#include "platform/core/type_registry.h"
#include "platform/packages/rpg/character_status.h"
#include "platform/packages/rpg/event_activator.h"
#include "test_world.h"

namespace {

using engine::CharacterStatus;
using engine::GameObject;
using Events = std::vector<std::string>;

// What happened, in order, across the pieces of one death.
Events* journal = nullptr;
const GameObject* dyingObject = nullptr;

// On the dying character: takes the death message.
class DeathListener : public engine::Behaviour {
public:
    void OnDeath() {
        if (journal)
            journal->push_back(gameObject().removalPending() ? "message after removal" : "message");
    }
    static void describe(engine::TypeInfo<DeathListener>& t) {
        t.name("DeathListener").method("OnDeath", &DeathListener::OnDeath);
    }
};

// On the death body template: says when a copy of it wakes, and whether the dying object's
// removal had been asked for by then.
class BodyProbe : public engine::Behaviour {
public:
    void awake() override {
        if (journal && dyingObject)
            journal->push_back(dyingObject->removalPending() ? "body after removal"
                                                             : "body before removal");
    }
    static void describe(engine::TypeInfo<BodyProbe>& t) { t.name("BodyProbe"); }
};

// The test world with a scene whose one template is a death body ("Corpse", with a probe).
class Status : public testing::Test {
protected:
    testworld::TestWorld w;
    GameObject* corpse = nullptr;
    Events events;

    Status() {
        w.engine().scenes().registerSource("Field",
                                           [](engine::DetachedScene& s, engine::LoadProgress&) {
                                               s.createTemplate("Corpse").addComponent<BodyProbe>();
                                           });
        w.engine().scenes().loadScene("Field");
        w.step();
        corpse = w.engine().templateRoots().at(0);
        journal = &events;
    }
    ~Status() override {
        journal = nullptr;
        dyingObject = nullptr;
    }

    CharacterStatus& character(const std::string& name = "Goblin") {
        return w.make(name).addComponent<CharacterStatus>();
    }
    // Counts the reports of deaths.
    int reports = 0;
    void countReports() {
        CharacterStatus::setDeathReport(w.engine(), [this](CharacterStatus&) { ++reports; });
    }
    std::vector<GameObject*> corpses() {
        std::vector<GameObject*> out;
        for (GameObject* r : w.engine().sceneRoots())
            if (r->name() == "Corpse(Clone)") out.push_back(r);
        return out;
    }
};

struct DamageCase {
    const char* name;
    std::function<void(CharacterStatus&)> setup;  // on a default status (100 health, def 5)
    int amount, element;
    std::string result;
    int health;
};

TEST_F(Status, DamageMeetsDefenceAndElementAndIsAtLeastOne) {
    const std::vector<DamageCase> cases = {
        {"physical meets def", [](CharacterStatus&) {}, 30, 0, "25", 75},
        {"equipment adds defence", [](CharacterStatus& s) { s.addDef = 5; }, 30, 0, "20", 80},
        {"magic meets mdef", [](CharacterStatus& s) { s.mdef = 8; }, 30, 1, "22", 78},
        {"element percent after defence",
         [](CharacterStatus& s) {
             s.elementEffective = {50, 150};
         },
         30, 1, "37", 63},
        {"percent truncates", [](CharacterStatus& s) { s.elementEffective = {50}; }, 30, 0, "12",
         88},
        {"element not listed is 100%", [](CharacterStatus&) {}, 30, 3, "25", 75},
        {"below defence deals 1", [](CharacterStatus&) {}, 3, 0, "1", 99},
        {"an immune element still deals 1", [](CharacterStatus& s) { s.elementEffective = {0}; },
         500, 0, "1", 99},
        {"health stops at 0", [](CharacterStatus& s) { s.health = 10; }, 500, 0, "495", 0},
        {"the largest hit stays in range", [](CharacterStatus& s) { s.elementEffective = {200}; },
         INT_MAX, 0, std::to_string(INT_MAX), 0},
        {"dodging", [](CharacterStatus& s) { s.dodging = true; }, 30, 0, "Evaded", 100},
        {"invulnerable", [](CharacterStatus& s) { s.invulnerable = true; }, 30, 0, "Invulnerable",
         100},
        {"guarding", [](CharacterStatus& s) { s.guarding = true; }, 30, 0, "Guard", 100},
        {"dodging goes before guarding",
         [](CharacterStatus& s) { s.guarding = s.invulnerable = s.dodging = true; }, 30, 0,
         "Evaded", 100},
        {"a dead character", [](CharacterStatus& s) { s.dead = true; }, 30, 0, "", 100},
    };
    for (const DamageCase& c : cases) {
        CharacterStatus& s = character(c.name);
        c.setup(s);
        EXPECT_EQ(s.onDamage(c.amount, c.element), c.result) << c.name;
        EXPECT_EQ(s.health, c.health) << c.name;
    }
}

// The killing blow marks the character dead, switches its status off and runs the death
// routine; nothing after it, from any damage operation, kills it again.
TEST_F(Status, ACharacterDiesOnceThroughTheDamageOperations) {
    countReports();
    CharacterStatus& s = character();
    s.health = 20;
    EXPECT_EQ(s.onDamage(10, 0), "5");
    EXPECT_FALSE(s.dead);
    EXPECT_EQ(s.onDamage(100, 0), "95");
    EXPECT_TRUE(s.dead);
    EXPECT_FALSE(s.enabled());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(s.onDamage(100, 0), "");
    s.fallDamage(50);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(s.health, 0);
    EXPECT_EQ(w.log().count("This Object didn't assign the Death Body"), 1u);
}

// Steps 1 to 4 in order: the message, the report with the dying status, the removal (at the
// end of the frame: the object and its transform are there until then), the death body.
TEST_F(Status, TheDeathRoutineRunsItsStepsInOrder) {
    GameObject& parent = w.make("Camp");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({3, 3, 3});
    GameObject& orc = w.make("Orc", &parent);
    orc.transform().setLocalPosition({1, 0, 0});
    orc.transform().setLocalScale({2, 1, 0.5f});
    orc.addComponent<DeathListener>();
    auto& s = orc.addComponent<CharacterStatus>();
    s.deathMessage = "OnDeath";
    s.deathBody = *corpse;
    dyingObject = &orc;
    const CharacterStatus* reported = nullptr;
    CharacterStatus::setDeathReport(w.engine(), [&](CharacterStatus& dying) {
        reported = &dying;
        events.push_back(dying.gameObject().removalPending() ? "report after removal" : "report");
    });
    const glm::vec3 worldPosition = orc.transform().position();
    const glm::quat worldRotation = orc.transform().rotation();

    s.onDamage(1000, 0);
    EXPECT_EQ(events, (Events{"message", "report", "body after removal"}));
    EXPECT_EQ(reported, &s);
    EXPECT_TRUE(orc.removalPending());
    EXPECT_NEAR(glm::distance(orc.transform().position(), worldPosition), 0.f, 1e-5);

    const std::vector<GameObject*> bodies = corpses();
    ASSERT_EQ(bodies.size(), 1u);
    const engine::Transform& body = bodies[0]->transform();
    EXPECT_EQ(body.parent(), nullptr);
    EXPECT_NEAR(glm::distance(body.position(), worldPosition), 0.f, 1e-5);
    EXPECT_NEAR(glm::distance(body.position(), glm::vec3(10, 0, -3)), 0.f, 1e-4);
    EXPECT_NEAR(std::abs(glm::dot(body.rotation(), worldRotation)), 1.f, 1e-5);
    EXPECT_EQ(body.localScale(), glm::vec3(2, 1, 0.5f));
    EXPECT_FALSE(w.logged("This Object didn't assign the Death Body"));

    const engine::ObjectId id = orc.id();
    w.step();
    EXPECT_EQ(engine::objectdb::resolve(id), nullptr);
    EXPECT_EQ(corpses().size(), 1u);
    EXPECT_EQ(w.errorCount(), 0u);
}

// Without a message, a receiver, a report or a body the routine still removes the character,
// and says only that it has no death body.
TEST_F(Status, TheDeathRoutineNeedsNothingButTheCharacter) {
    CharacterStatus& quiet = character("Quiet");
    quiet.death();
    CharacterStatus& unheard = character("Unheard");
    unheard.deathMessage = "NobodyListens";
    unheard.death();
    EXPECT_TRUE(quiet.gameObject().removalPending());
    EXPECT_TRUE(unheard.gameObject().removalPending());
    EXPECT_EQ(w.log().count("This Object didn't assign the Death Body"), 2u);
    EXPECT_TRUE(corpses().empty());
    w.step();
    EXPECT_EQ(w.errorCount(), 0u);
}

// A pet being replaced dies by a direct call, which does not look at the dead flag; a fault
// in the game's report is an error line and the character still goes.
TEST_F(Status, ADirectDeathIgnoresTheFlagAndSurvivesAFaultyReport) {
    countReports();
    CharacterStatus& pet = character("Pet");
    pet.dead = true;
    pet.deathBody = *corpse;
    pet.death();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(corpses().size(), 1u);

    CharacterStatus::setDeathReport(w.engine(),
                                    [](CharacterStatus&) { throw engine::EngineError("boom"); });
    CharacterStatus& other = character("Other");
    other.deathBody = *corpse;
    other.onDamage(1000, 0);
    EXPECT_TRUE(w.loggedPart("boom"));
    EXPECT_TRUE(other.gameObject().removalPending());
    EXPECT_EQ(corpses().size(), 2u);
}

struct ExpCase {
    const char* name;
    int exp, maxExp, gain;
    int level, expAfter, maxExpAfter;
};

// Experience carries its excess over each level; the threshold grows by a quarter a level.
TEST_F(Status, ExperienceLevelsUpAndCarriesTheExcess) {
    const std::vector<ExpCase> cases = {
        {"short of the threshold", 0, 100, 50, 1, 50, 100},
        {"exactly the threshold", 90, 100, 10, 2, 0, 125},
        {"past it", 90, 100, 40, 2, 30, 125},
        {"several levels at once", 0, 100, 100 + 125 + 10, 3, 10, 156},
        {"nothing", 40, 100, 0, 1, 40, 100},
        {"a threshold of 0 counts as 1", 0, 0, 3, 3, 0, 3},
    };
    for (const ExpCase& c : cases) {
        CharacterStatus& s = character(c.name);
        s.exp = c.exp;
        s.maxExp = c.maxExp;
        s.gainEXP(c.gain);
        EXPECT_EQ(s.level, c.level) << c.name;
        EXPECT_EQ(s.exp, c.expAfter) << c.name;
        EXPECT_EQ(s.maxExp, c.maxExpAfter) << c.name;
    }
}

TEST_F(Status, ALevelUpGrowsTheStatistics) {
    CharacterStatus& s = character();
    s.health = 40;
    s.gainEXP(225);  // two levels
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.maxHealth, 120);
    EXPECT_EQ(s.health, 60);  // up by what the maximum gained, not refilled
    EXPECT_EQ(s.maxMana, 110);
    EXPECT_EQ(s.mana, 110);
    EXPECT_EQ(s.atk, 14);
    EXPECT_EQ(s.def, 7);
    EXPECT_EQ(s.matk, 14);
    EXPECT_EQ(s.mdef, 7);

    // The dead grow but do not come back.
    CharacterStatus& ghost = character("Ghost");
    ghost.dead = true;
    ghost.health = 0;
    ghost.gainEXP(100);
    EXPECT_EQ(ghost.level, 2);
    EXPECT_EQ(ghost.health, 0);

    // The largest amount ends, within the int range.
    CharacterStatus& hero = character("Hero");
    hero.gainEXP(INT_MAX);
    EXPECT_GT(hero.level, 30);
    EXPECT_GE(hero.exp, 0);
    EXPECT_LT(hero.exp, hero.maxExp);

    // Experience never goes down.
    CharacterStatus& s2 = character("Refused");
    s2.exp = 50;
    s2.gainEXP(-20);
    EXPECT_EQ(s2.exp, 50);
    EXPECT_TRUE(
        w.logged("CharacterStatus on 'Refused': gainEXP(-20) refused, experience only grows"));
}

// Fall damage is not reduced by anything; reaching 0 or less kills.
TEST_F(Status, FallDamageTakesHealthAndKillsAtZero) {
    countReports();
    CharacterStatus& s = character();
    s.guarding = true;
    s.fallDamage(23);
    EXPECT_EQ(s.health, 77);
    s.fallDamage(0);
    s.fallDamage(-5);
    EXPECT_EQ(s.health, 77);
    EXPECT_EQ(reports, 0);
    s.fallDamage(77);
    EXPECT_EQ(s.health, 0);
    EXPECT_TRUE(s.dead);
    EXPECT_FALSE(s.enabled());
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(s.gameObject().removalPending());

    CharacterStatus& far = character("Far");
    far.fallDamage(INT_MAX);
    EXPECT_EQ(far.health, 0);
    EXPECT_EQ(reports, 2);
}

// Scenes and messages reach the operations by name.
TEST_F(Status, OperationsByName) {
    engine::registerRpgTypes();
    const engine::TypeRegistry& r = engine::TypeRegistry::global();
    for (const char* name : {"CharacterStatus", "FallDamage", "FallDamageTracker", "UiMaster"})
        EXPECT_NE(r.find(name), nullptr) << name;
    countReports();
    CharacterStatus& s = character();
    GameObject& o = s.gameObject();
    EXPECT_TRUE(w.engine().sendMessage(o, "onDamage", 30));
    EXPECT_EQ(s.health, 75);
    EXPECT_TRUE(w.engine().sendMessage(o, "gainEXP", 100));
    EXPECT_EQ(s.level, 2);
    EXPECT_TRUE(w.engine().sendMessage(o, "fallDamage", 5));
    EXPECT_EQ(s.health, 80);
    EXPECT_TRUE(w.engine().sendMessage(o, "death"));
    EXPECT_EQ(reports, 1);
}

// Collects what the rules say, "where: message" (warnings marked).
class Report final : public engine::RuleReport {
public:
    Events lines;
    void problem(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": " + message);
    }
    void warning(std::string_view where, std::string message) override {
        lines.push_back(std::string(where) + ": warning: " + message);
    }
};

template <class T>
Events check(const T& value) {
    Report report;
    for (const engine::RuleDesc& rule : engine::typeOf<T>().rules()) rule.check(&value, report);
    return report.lines;
}

struct RuleCase {
    const char* name;
    std::function<void(CharacterStatus&)> setup;
    Events says;
};

TEST_F(Status, ContentRules) {
    const std::vector<RuleCase> cases = {
        {"defaults", [](CharacterStatus&) {}, {}},
        {"level 0", [](CharacterStatus& s) { s.level = 0; }, {"level: the level is below 1"}},
        {"no maximum health",
         [](CharacterStatus& s) {
             s.maxHealth = 10;
             s.addHP = -10;
             s.health = 0;
         },
         {"maxHealth: the maximum health (with addHP) is 0 or less"}},
        {"no maximum mana",
         [](CharacterStatus& s) {
             s.maxMana = 0;
             s.mana = 0;
         },
         {"maxMana: the maximum mana (with addMP) is 0 or less"}},
        {"no threshold",
         [](CharacterStatus& s) { s.maxExp = 0; },
         {"maxExp: the experience for the next level is 0 or less"}},
        {"negative current values",
         [](CharacterStatus& s) { s.health = s.mana = s.exp = -1; },
         {"health: the health is below 0", "mana: the mana is below 0",
          "exp: the experience is below 0"}},
        {"above the maximums, bonuses counted",
         [](CharacterStatus& s) {
             s.addHP = 20;
             s.health = 130;
             s.mana = 101;
         },
         {"health: warning: the health is above its maximum (with addHP)",
          "mana: warning: the mana is above its maximum (with addMP)"}},
        {"health within its bonus",
         [](CharacterStatus& s) {
             s.addHP = 20;
             s.health = 120;
         },
         {}},
        {"experience at the threshold",
         [](CharacterStatus& s) { s.exp = 100; },
         {"exp: warning: the experience already reaches the next level"}},
        {"negative element",
         [](CharacterStatus& s) {
             s.elementEffective = {100, -50};
         },
         {"elementEffective/1: warning: a negative percentage still deals 1 damage, it does not "
          "heal"}},
    };
    for (const RuleCase& c : cases) {
        CharacterStatus& s = character(c.name);
        c.setup(s);
        EXPECT_EQ(check(s), c.says) << c.name;
    }
}

// The report belongs to the engine it was set on: another engine's characters die unreported.
TEST_F(Status, ADeathReportServesOnlyItsOwnEngine) {
    countReports();
    testworld::TestWorld other;
    other.make("Stranger").addComponent<CharacterStatus>().death();
    EXPECT_EQ(reports, 0);
    character().death();
    EXPECT_EQ(reports, 1);
}

}  // namespace
