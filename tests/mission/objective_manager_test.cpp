// The objective catalogue: lookups by index with their defaults and the "No Objective Found"
// line, the time rule (only a positive time counts), overwriting one record, and the list
// travelling with its level object.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "mission/objective_manager.h"
#include "test_world.h"

namespace {

using outrider::ObjectiveManager;
using Record = ObjectiveManager::Objectives;
using testworld::TestWorld;

// The lookups' log line is matched by this text, so the counts below depend on its wording.
constexpr const char* kNotFound = "No Objective Found";

// Member order matters here: om is created inside w, and members are initialised in the order they
// are declared, so w must stay first. The records are put in afterwards, in the constructor body.
struct Catalogue {
    TestWorld w;
    ObjectiveManager& om = w.make("Level 1").addComponent<ObjectiveManager>();
    explicit Catalogue(std::vector<Record> records) { om.objectives = std::move(records); }
    std::size_t notFound() { return w.log().count(kNotFound); }
};

// Shared by several tests, which hand copies to their catalogues. It therefore stays at its
// original values and can serve as the expected result after a catalogue has been changed.
const std::vector<Record> kThree = {
    {"Car", "Find the car", 90.f, false},
    {"Garage", "Drive to the garage", 45.5f, false},
    {"Enemy", "Defeat the guards", 120.f, false},
};

// What each getter gives for one index, and how many "No Objective Found" lines that costs.
struct LookupCase {
    const char* name;
    std::vector<Record> records;
    int index;
    std::string expectName;
    std::string expectDescription;
    float expectTime;
    // An index outside the list misses in all three getters and costs 3 lines. A valid index with
    // an unusable time misses only in the time getter and costs 1, while its texts are still
    // returned.
    std::size_t expectLines;  // over the three calls
};

class ObjectiveLookups : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ObjectiveLookups, GiveTheRecordOrTheDefaultWithOneLinePerMiss) {
    const LookupCase& c = GetParam();
    Catalogue cat(c.records);
    EXPECT_EQ(cat.om.getObjectiveName(c.index), c.expectName);
    EXPECT_EQ(cat.om.getObjectiveDescription(c.index), c.expectDescription);
    // An exact comparison works for the NaN record too, because the getter must turn it into 0. A
    // NaN passed through would fail, as NaN equals nothing.
    EXPECT_EQ(cat.om.getObjectiveTime(c.index), c.expectTime);
    EXPECT_EQ(cat.notFound(), c.expectLines);
}

// NaN compares false with everything, so a "greater than zero" test rejects it, whereas a "zero or
// less" test would let it through as a valid time.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    ObjectiveCatalogue, ObjectiveLookups,
    ::testing::Values(
        LookupCase{"empty_list", {}, 0, "", "", 0.f, 3},
        LookupCase{"first_of_three", kThree, 0, "Car", "Find the car", 90.f, 0},
        LookupCase{"last_of_three", kThree, 2, "Enemy", "Defeat the guards", 120.f, 0},
        LookupCase{"one_past_the_end", kThree, 3, "", "", 0.f, 3},
        LookupCase{"far_past_the_end", kThree, 40, "", "", 0.f, 3},
        LookupCase{"time_zero_keeps_its_texts",
                   {{"Talk", "Talk to Sam", 0.f, false}},
                   0,
                   "Talk",
                   "Talk to Sam",
                   0.f,
                   1},
        LookupCase{
            "negative_time_is_no_time", {{"Run", "Run", -5.f, false}}, 0, "Run", "Run", 0.f, 1},
        LookupCase{"nan_time_is_no_time", {{"Run", "Run", kNaN, false}}, 0, "Run", "Run", 0.f, 1},
        LookupCase{
            "tiny_positive_time_counts", {{"Run", "Run", 0.01f, false}}, 0, "Run", "Run", 0.01f, 0},
        LookupCase{"empty_texts_are_present", {{"", "", 10.f, false}}, 0, "", "", 10.f, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Counting is not a lookup: an empty list gives 0 without the line that a getter would log for
// index 0.
TEST(ObjectiveCatalogue, CountsRecordsWithoutLogging) {
    Catalogue empty({});
    EXPECT_EQ(empty.om.getObjectivesCount(), 0);
    Catalogue three(kThree);
    EXPECT_EQ(three.om.getObjectivesCount(), 3);
    EXPECT_EQ(empty.notFound() + three.notFound(), 0u);
}

TEST(ObjectiveCatalogue, SetObjectiveOverwritesOnlyThatRecordAndKeepsItsStatus) {
    std::vector<Record> records = kThree;
    // Set to true first so that an overwrite which reset the whole record would be seen.
    // setObjective takes no status, so the flag has to survive the call.
    records[1].ObjectiveStatus = true;
    Catalogue cat(records);
    cat.om.setObjective(1, "Boat", "Take the boat", 30.f);

    EXPECT_EQ(cat.om.getObjectiveName(1), "Boat");
    EXPECT_EQ(cat.om.getObjectiveDescription(1), "Take the boat");
    EXPECT_EQ(cat.om.getObjectiveTime(1), 30.f);
    EXPECT_TRUE(cat.om.objectives[1].ObjectiveStatus);
    // The records on both sides of the changed one are compared with the untouched constant.
    for (int i : {0, 2}) {
        EXPECT_EQ(cat.om.getObjectiveName(i), kThree[static_cast<std::size_t>(i)].ObjectiveName);
        EXPECT_EQ(cat.om.getObjectiveTime(i), kThree[static_cast<std::size_t>(i)].ObjectiveTime);
    }
}

// The setter is stricter than the getters: where they return a default and log a line, it throws
// and logs nothing. For three records, 3 is the first bad index, and -1 must be refused as well.
TEST(ObjectiveCatalogue, SetObjectiveOutsideTheListIsAnIndexErrorAndWritesNothing) {
    Catalogue cat(kThree);
    for (int bad : {3, 7, -1}) {
        EXPECT_THROW(cat.om.setObjective(bad, "X", "Y", 1.f), std::out_of_range) << bad;
    }
    // Has to stop the test on failure, since the loop below indexes three records directly.
    ASSERT_EQ(cat.om.getObjectivesCount(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cat.om.objectives[i].ObjectiveName, kThree[i].ObjectiveName);
        EXPECT_EQ(cat.om.objectives[i].ObjectiveDescription, kThree[i].ObjectiveDescription);
        EXPECT_EQ(cat.om.objectives[i].ObjectiveTime, kThree[i].ObjectiveTime);
    }
    EXPECT_EQ(cat.notFound(), 0u);
}

// The list is level content: a copy of the level object carries names, descriptions and
// times, but not the unsaved status flag.
TEST(ObjectiveCatalogue, ListIsSceneDataOfTheLevelObject) {
    std::vector<Record> records = kThree;
    // Raised on the source so that the false expected on the copy at the end can only come from
    // the flag not being carried over.
    records[0].ObjectiveStatus = true;
    Catalogue cat(records);
    engine::GameObject& copy = cat.w.engine().instantiate(cat.om.gameObject());
    auto* copied = copy.getComponent<ObjectiveManager>();
    // The pointer is dereferenced from here on, so a copy without the component must end the test
    // here.
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->getObjectivesCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copied->getObjectiveName(i), cat.om.getObjectiveName(i));
        EXPECT_EQ(copied->getObjectiveDescription(i), cat.om.getObjectiveDescription(i));
        EXPECT_EQ(copied->getObjectiveTime(i), cat.om.getObjectiveTime(i));
    }
    // The source still holds true. The flag is progress made while playing and not content, so a
    // fresh copy of a level starts with its objectives open.
    EXPECT_FALSE(copied->objectives[0].ObjectiveStatus);
}

}  // namespace
