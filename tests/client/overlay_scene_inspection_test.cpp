/*
 * Checks how live game objects and store entries become the rows of text that the overlay shows.
 * Probe is a behaviour with fields of many kinds; the fixture puts one on a child object, and
 * inspecting that object gives a view with its components and their fields. Most tests reduce
 * those fields to comparable rows and look them up by position. The editing test instead writes
 * through a row's codec and address and expects the component itself to change.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/overlay/field_text.h"
#include "client/overlay/scene_inspection.h"
#include "client/overlay/store_rows.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "test_world.h"

namespace overlay_probe {

enum class Mood { Calm, Angry };

// A described struct inside a component: it shows as one row with its type name, followed by its
// own fields one level deeper.
struct Gauge {
    float level = 0.5f;
    bool lit = true;
    static void describe(engine::TypeInfo<Gauge>& t) {
        t.name("Gauge").field("level", &Gauge::level).field("lit", &Gauge::lit);
    }
};

// One field of every kind a scene file can hold.
class Probe : public engine::Behaviour {
public:
    bool armed = true;
    int count = 3;
    float speed = 2.5f;
    // The line break must be shown as an escape, so that a value keeps to one row.
    std::string label = "north\ngate";
    glm::vec3 offset{1, 0, -2};
    // A quarter turn about the y axis, shown as the angles (0, 90, 0) and not as four quaternion
    // parts.
    glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    Mood mood = Mood::Angry;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> partner;
    std::vector<int> levels;
    Gauge gauge;

    // The order of these calls is the order of the rows. Tests use fixed positions, such as label
    // at 3, target at 7 and levels at 9, so a new field belongs at the end unless they are changed
    // too.
    static void describe(engine::TypeInfo<Probe>& t) {
        t.name("Probe")
            .field("armed", &Probe::armed)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("turn", &Probe::turn)
            .field("mood", &Probe::mood)
            .field("target", &Probe::target)
            .field("partner", &Probe::partner)
            .field("levels", &Probe::levels)
            .field("gauge", &Probe::gauge);
    }
};

}  // namespace overlay_probe

// This stands outside overlay_probe because a specialisation has to be declared in a namespace
// that encloses the engine's template.
template <>
struct engine::EnumNames<overlay_probe::Mood> {
    // The order follows the enumerators: Angry has the value 1 and is the second name.
    static constexpr std::string_view names[] = {"Calm", "Angry"};
};

namespace {

using overlay_probe::Probe;

// The part of a field row that can be compared, without its address and codec, so a whole
// component can be checked against a literal list.
struct Row {
    std::string name;
    std::string value;
    int depth;
    friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> rowsOf(const client::ComponentView& c) {
    std::vector<Row> out;
    for (const client::FieldRow& r : c.fields) out.push_back({r.name, r.value, r.depth});
    return out;
}

// GoogleTest finds this by its argument type and uses it in failure messages, where rows then read
// as an indented tree.
void PrintTo(const Row& r, std::ostream* os) {
    *os << std::string(static_cast<std::size_t>(r.depth) * 2, ' ') << r.name << " = " << r.value;
}

class OverlayInspection : public ::testing::Test {
protected:
    // The world must come first: members are initialised in order, and the references below are to
    // objects made in it.
    testworld::TestWorld world;
    engine::GameObject& gate = world.make("Gate");
    engine::GameObject& guard = world.make("Guard", &gate);
    Probe& probe = guard.addComponent<Probe>();

    // The result refers into the view passed in. A temporary view works only where the rows are
    // copied within the same expression, as rowsOf does.
    const client::ComponentView& probeView(const client::ObjectView& v) {
        for (const auto& c : v.components)
            if (c.type == "Probe") return c;
        throw std::runtime_error("no Probe in the view");
    }
};

TEST_F(OverlayInspection, ShowsEveryFieldKindAsText) {
    probe.target = engine::Ref<engine::GameObject>(&gate);
    probe.partner = engine::Ref<Probe>(&probe);
    probe.levels = {4, 5};
    guard.setTag("Enemy");
    guard.transform().setLocalPosition({1, 2, 3});

    const client::ObjectView view = client::inspectObject(guard);
    EXPECT_EQ(view.name, "Guard");
    EXPECT_EQ(view.tag, "Enemy");
    EXPECT_TRUE(view.activeInHierarchy);
    // The Transform comes first and the added Probe second; the editing test relies on index 1.
    ASSERT_EQ(view.components.size(), 2u);
    EXPECT_EQ(view.components[0].type, "Transform");
    EXPECT_EQ(view.components[0].fields[0].name, "localPosition");
    EXPECT_EQ(view.components[0].fields[0].value, "(1, 2, 3)");
    EXPECT_EQ(view.components[0].fields[3].value, "(1, 2, 3)");  // world position, root at 0

    const client::ComponentView& c = probeView(view);
    EXPECT_EQ(c.enabled, std::optional<bool>(true));
    const std::vector<Row> want = {
        {"armed", "true", 0},
        {"count", "3", 0},
        {"speed", "2.5", 0},
        {"label", "\"north\\ngate\"", 0},
        {"offset", "(1, 0, -2)", 0},
        {"turn", "(0, 90, 0)", 0},
        {"mood", "Angry", 0},
        {"target", "'Gate'", 0},
        {"partner", "Probe on 'Guard'", 0},
        {"levels", "list of 2", 0},
        {"[0]", "4", 1},
        {"[1]", "5", 1},
        {"gauge", "Gauge", 0},
        {"level", "0.5", 1},
        {"lit", "true", 1},
    };
    EXPECT_EQ(rowsOf(c), want);
}

TEST_F(OverlayInspection, ReferencesSayWhetherTheyAreUnsetOrTheirTargetIsGone) {
    engine::GameObject& doomed = world.make("Doomed");
    probe.target = engine::Ref<engine::GameObject>(&doomed);
    world.engine().destroy(doomed);
    world.step();
    const auto rows = rowsOf(probeView(client::inspectObject(guard)));
    // A reference that was set and lost its target reads differently from one never set, like the
    // partner below.
    EXPECT_EQ(rows[7], (Row{"target", "missing (removed)", 0}));
    EXPECT_EQ(rows[8], (Row{"partner", "none", 0}));
}

TEST_F(OverlayInspection, LongListsAreCutShortAndLongTextEndsInDots) {
    // Six more than the limit, so the closing row has to say "+ 6 more".
    probe.levels.assign(client::kMaxListRows + 6, 1);
    probe.label = std::string(500, 'x');
    const auto rows = rowsOf(probeView(client::inspectObject(guard)));
    // The text is cut to the limit, then gains three dots and two quotes, which makes 5.
    EXPECT_EQ(rows[3].value.size(), client::kMaxFieldText + 5);  // quotes and "..."
    EXPECT_EQ(rows[3].value.substr(rows[3].value.size() - 4), "...\"");
    // The levels row is at 9 and its items start at 10, so the closing row follows the last item
    // shown and gauge comes right after it.
    const Row last = rows[10 + client::kMaxListRows];
    EXPECT_EQ(last, (Row{"...", "+ 6 more", 1}));
    EXPECT_EQ(rows[11 + client::kMaxListRows].name, "gauge");
}

TEST_F(OverlayInspection, NumbersAndSwitchesCanBeEditedInPlace) {
    client::ObjectView view = client::inspectObject(guard);
    std::vector<client::FieldRow>& rows = view.components[1].fields;
    for (client::FieldRow& r : rows) {
        // The address points into the live component, so the write takes effect at once and the
        // component must still exist. The value has the field's own type.
        if (r.name == "speed") r.codec->set(r.address, engine::Value(7.f));
        if (r.name == "lit") r.codec->set(r.address, engine::Value(false));
        if (r.name == "label") {
            // A null codec marks a row that cannot be edited, so it has to be checked before use.
            EXPECT_EQ(r.codec, nullptr) << "text is read-only";
        }
    }
    EXPECT_FLOAT_EQ(probe.speed, 7.f);
    EXPECT_FALSE(probe.gauge.lit);
}

TEST_F(OverlayInspection, InactiveObjectsAndDisabledBehavioursSaySo) {
    gate.setActive(false);
    probe.setEnabled(false);
    const client::ObjectView view = client::inspectObject(guard);
    EXPECT_TRUE(view.activeSelf);
    // The guard's own switch is still on; it is its parent, the gate, that was turned off.
    EXPECT_FALSE(view.activeInHierarchy);
    EXPECT_EQ(probeView(view).enabled, std::optional<bool>(false));
    // An inactive object still counts its children.
    EXPECT_EQ(client::inspectObject(gate).childCount, 1u);
}

TEST(OverlayStoreRows, ListsEveryKeyInOrderWithItsValueAndType) {
    testworld::TestWorld world;
    world.store().setString("Name", "Ann");
    world.store().setInt("Score", 120);
    world.store().setFloat("Volume", 0.25f);
    const std::vector<client::StoreRow> rows = client::storeRows(world.store());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, "Name");
    // Text is shown in quotes, which tells the string "120" from the number 120.
    EXPECT_EQ(rows[0].value, "\"Ann\"");
    EXPECT_STREQ(rows[0].kind, "text");
    EXPECT_EQ(rows[1].value, "120");
    EXPECT_STREQ(rows[1].kind, "int");
    EXPECT_EQ(rows[2].value, "0.25");
    EXPECT_STREQ(rows[2].kind, "float");
}

}  // namespace
