// Record files (settings.json): fields by name with the scene files' rules and messages.
#include "platform/content/record_file.h"

#include <gtest/gtest.h>

#include "loader_test_types.h"

namespace {

using engine::typeOf;
using engine::content::collectRecord;
using engine::content::ContentError;
using engine::content::JsonDocument;
using engine::content::readRecord;
using loadertest::ProbeSettings;
using loadertest::Stage;

// Both records are default-built before reading, so a field missing from the JSON shows its
// starting value afterwards: only volume is given, and title is still "Outrider".
TEST(RecordFile, FieldsGivenAreReadAndTheOthersKeepTheirValues) {
    const auto document = JsonDocument::parse(R"({"volume": 3})", "settings.json");
    ProbeSettings settings;
    readRecord(document, typeOf<ProbeSettings>(), &settings);
    EXPECT_EQ(settings.volume, 3);
    EXPECT_EQ(settings.title, "Outrider");

    const auto nested = JsonDocument::parse(
        R"({"title": "Gate", "number": 4, "times": [0.5, 2, 1e3]})", "stage.json");
    Stage stage;
    readRecord(nested, typeOf<Stage>(), &stage);
    EXPECT_EQ(stage.title, "Gate");
    EXPECT_EQ(stage.number, 4);
    EXPECT_EQ(stage.times, (std::vector<float>{0.5f, 2, 1000}));
}

// readRecord throws a ContentError at the first fault, while collectRecord returns the whole list
// and does not stop. Problems come in the order the keys stand in the document, so colour is
// reported between volume and title.
TEST(RecordFile, ReadStopsAtTheFirstFaultAndCollectFindsThemAll) {
    const auto document = JsonDocument::parse(
        R"({"volume": "loud", "colour": 1, "title": 2, "number": 1})", "settings.json");
    ProbeSettings settings;
    try {
        readRecord(document, typeOf<ProbeSettings>(), &settings);
        ADD_FAILURE() << "read without an error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "settings.json:/volume: expected int, found text");
    }
    std::vector<std::string> texts;
    for (const auto& p : collectRecord(document, typeOf<ProbeSettings>(), &settings))
        texts.push_back(p.text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "settings.json:/volume: expected int, found text",
                         "settings.json:/colour: unknown field 'colour' on ProbeSettings",
                         "settings.json:/title: expected text, found whole number",
                         "settings.json:/number: unknown field 'number' on ProbeSettings",
                     }));
    // Neither call found a usable volume, so the record still holds the 5 it was built with.
    EXPECT_EQ(settings.volume, 5);  // values at fault are skipped
}

// With nullptr as the record, collectRecord still checks keys and value types against the given
// type but has nothing to write into. An empty result therefore means that the document fits the
// type.
TEST(RecordFile, ReferencesAreRefusedAndANullRecordIsOnlyChecked) {
    const auto document = JsonDocument::parse(R"({"spawnPoint": "player"})", "stage.json");
    Stage stage;
    EXPECT_EQ(collectRecord(document, typeOf<Stage>(), &stage).at(0).text(),
              "stage.json:/spawnPoint: references cannot be given in this file");

    // The fault lies in the document's root value, so the message has no path between the file
    // name and the text.
    const auto list = JsonDocument::parse(R"([1, 2])", "settings.json");
    EXPECT_EQ(collectRecord(list, typeOf<ProbeSettings>(), nullptr).at(0).text(),
              "settings.json: expected an object of ProbeSettings fields, found array");
    const auto good = JsonDocument::parse(R"({"volume": 9, "title": "x"})", "settings.json");
    EXPECT_TRUE(collectRecord(good, typeOf<ProbeSettings>(), nullptr).empty());
}

}  // namespace
