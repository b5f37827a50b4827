/*
 * Runs the program inside the test process and hands back its exit status and what it printed. The
 * probes are components that scenes can name: they run in the engine that the program drives and
 * write to its log, so a test can judge a script by its log lines. The fixture gives each test a
 * folder of its own, which the file helpers can fill before a run.
 */
#include "cli_support.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "game_common/game_settings.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/packages/ads/simulated_mediation.h"
#include "program.h"

namespace clitest {
namespace {

// Logs its key's presses and releases, with the frame and where its object is, and says
// what it is told to (the target of the fixture's buttons). Logs its scene when it starts.
class ScriptProbe : public engine::Behaviour {
public:
    std::string key = "e";

    static void describe(engine::TypeInfo<ScriptProbe>& t) {
        t.name("ScriptProbe").field("key", &ScriptProbe::key).method("Say", &ScriptProbe::Say);
    }

    void start() override {
        say(fmt::format("{} started in {} at frame {}", gameObject().name(),
                        engine().scenes().activeSceneName(), engine().time().frameCount()));
    }
    void update() override {
        const auto& input = engine().service<engine::Input>();
        const glm::vec3 p = transform().position();
        // Separate tests, so a key that goes down and up within one frame logs both lines, down
        // first.
        if (input.getKeyDown(key))
            say(fmt::format("{}: {} down at frame {}, at ({}, {}, {})", gameObject().name(), key,
                            engine().time().frameCount(), p.x, p.y, p.z));
        if (input.getKeyUp(key))
            say(fmt::format("{}: {} up at frame {}", gameObject().name(), key,
                            engine().time().frameCount()));
    }
    void Say(std::string text) { say(text); }

private:
    void say(const std::string& text) { engine().log().info(text); }
};

// Logs the settings the program put into the engine.
class SettingsProbe : public engine::Behaviour {
public:
    static void describe(engine::TypeInfo<SettingsProbe>& t) { t.name("SettingsProbe"); }
    void start() override {
        engine().log().info(fmt::format("store page {}, advert fill {}",
                                        outrider::storePageUrl(engine()),
                                        engine().service<engine::SimulatedMediation>().fill(0)));
    }
};

}  // namespace

std::vector<std::string> Result::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // A final newline adds no empty last line, but blank lines inside are kept: "a\n\nb\n" gives
    // "a", "", "b". Empty output gives no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Result runOutrider(const std::vector<std::string>& args) {
    // Must come before the run, since content naming an unregistered component type is refused.
    engine::TypeRegistry::global().add<ScriptProbe>();
    engine::TypeRegistry::global().add<SettingsProbe>();
    std::vector<const char*> argv{"outrider"};
    // These pointers borrow from args, which outlives the call below.
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Result r;
    r.status = outrider::runProgram(static_cast<int>(argv.size()), argv.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

fs::path fixture(const std::string& name) {
    return fs::path(OUTRIDER_APP_CLI_FIXTURES) / name;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    // A missing or empty file both give an empty string.
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read back at
    // once.
    std::ofstream(p, std::ios::binary) << text;
}

void CliTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have slashes in their names, which would nest folders: "All/Cli" and
    // "Runs/0" become "All-Cli-Runs-0".
    for (char& c : name)
        if (c == '/') c = '-';
    // The process id keeps test processes running side by side apart.
    dir_ = fs::temp_directory_path() / ("outrider-cli-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier run that ended before TearDown may have left under the same name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

void CliTest::TearDown() {
    fs::remove_all(dir_);
}

}  // namespace clitest
