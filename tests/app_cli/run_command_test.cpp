// `outrider run` end to end: the built-in world plays through, logs what a player would see,
// and what it wins is still there on the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_command.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("outrider-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(RunCommand, PlaysTheBuiltInWorldAndKeepsTheScoreAcrossRuns) {
    outrider::RunOptions o;
    o.seconds = 12;
    o.store = (dir_ / "store.db").string();
    o.logFile = (dir_ / "first.log").string();
    ASSERT_EQ(outrider::runHeadless(o), 0);
    const std::string first = readAll(o.logFile);
    for (const char* line : {"Menu: ready", "Menu: play", "Level: checkpoint 4 of 4",
                             "Level: complete, score 500", "ran 720 frames, 12.00 s of game time"})
        EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;

    o.logFile = (dir_ / "second.log").string();
    ASSERT_EQ(outrider::runHeadless(o), 0);
    EXPECT_NE(readAll(o.logFile).find("Level: complete, score 1000"), std::string::npos);
}

TEST_F(RunCommand, RefusesAnUnknownSceneAndAnUnwritableLog) {
    outrider::RunOptions o;
    o.seconds = 1;
    o.store = ":memory:";
    o.scene = "../Menu";
    o.logFile = (dir_ / "run.log").string();
    EXPECT_EQ(outrider::runHeadless(o), 2);
    EXPECT_NE(readAll(o.logFile).find("cannot load scene '../Menu': no scene has that name"),
              std::string::npos);

    o.scene = "Menu";
    std::ofstream(dir_ / "blocker") << "a file where a directory would go";
    o.logFile = (dir_ / "blocker" / "run.log").string();
    EXPECT_EQ(outrider::runHeadless(o), 1);
}

}  // namespace
