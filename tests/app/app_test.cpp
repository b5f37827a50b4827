// App: which addresses are opened, how the desktop opener launches, quit and the cursor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/app/app.h"
#include "platform/core/log.h"

namespace {

using engine::App;
using engine::DesktopUrlOpener;
using engine::Log;
using engine::LogLevel;
using engine::RecordingUrlOpener;

// An App with a recording opener that the test can still look into. The App owns the opener and
// recorder only borrows it, so it is valid as long as app is. The log is declared first and
// therefore destroyed last, after the App that was given it.
struct Fixture {
    Log log;
    RecordingUrlOpener* recorder = nullptr;
    std::unique_ptr<App> app;
    Fixture() {
        auto r = std::make_unique<RecordingUrlOpener>(log);
        // Taken before the move, since r is null once the App has the opener.
        recorder = r.get();
        app = std::make_unique<App>(log, std::move(r));
    }
};

TEST(AppOpenUrl, OpensWebAddressesOnly) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=net.tallowmere.outrider", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/Path", true},
        {"hTtP://example.com:8080/x#frag", true},
        {"https://[2001:db8::1]:443/", true},
        {"https://example.com/a;b$(c)'d'", true},  // odd, but only characters of the path
        {"", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.com/%0Aalert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/", false},
        {"httpx://example.com/", false},
        {"http+unix://example.com/", false},
        {"example.com", false},
        {"https:example.com", false},
        {"https:/example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://user@example.com/", false},
        {"https://example.com:80x/", false},
        {"https://exa mple.com/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/caf\xc3\xa9", false},
        {"https://example.com\\@evil.com/", false},
        {"https://example.com/\"onload", false},
        {"https://[::1/", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new fixture for each address, so the counts of one opened address or one log line
        // below start from nothing.
        Fixture f;
        EXPECT_EQ(f.app->openURL(c.url), c.opened);
        if (c.opened) {
            ASSERT_EQ(f.recorder->opened().size(), 1u);
            EXPECT_EQ(f.recorder->opened()[0], c.url);
            EXPECT_TRUE(f.log.mentions(c.url));
        } else {
            EXPECT_TRUE(f.recorder->opened().empty());
            // A refusal is a single error line, and the opener is not called at all.
            ASSERT_EQ(f.log.lines().size(), 1u);
            EXPECT_EQ(f.log.lines()[0].level, LogLevel::Error);
            EXPECT_TRUE(f.log.mentions("refused to open URL"));
        }
    }
}

TEST(AppOpenUrl, RefusalNamesTheAddressWithoutBreakingTheLine) {
    Fixture f;
    f.app->openURL("javascript:alert(1)");
    EXPECT_EQ(f.log.lines().back().text,
              "app: refused to open URL \"javascript:alert(1)\": only http and https addresses "
              "are opened");
    // The line feed has to come out as the four characters \x0a. Written raw, it would split the
    // message and leave "INFO: fake line" looking like a log entry of its own.
    f.app->openURL("https://example.com/\nINFO: fake line");
    EXPECT_EQ(f.log.lines().back().text,
              "app: refused to open URL \"https://example.com/\\x0aINFO: fake line\": it holds a "
              "space or a control character");
}

TEST(AppOpenUrl, WithoutAnOpenerAddressesAreRecorded) {
    Log log;
    App app(log);
    EXPECT_TRUE(app.openURL("https://example.com/"));
    // The cast gives null if the App chose another kind of opener, and the ASSERT stops the test
    // before the pointer is used.
    auto* recorder = dynamic_cast<RecordingUrlOpener*>(&app.urlOpener());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->opened(), std::vector<std::string>{"https://example.com/"});
}

// The desktop opener, launching a stand-in for xdg-open that writes down its arguments.
class DesktopOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests within one process share the name, so TearDown has to empty it between them.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("outrider-opener-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string script(const std::string& name, const std::string& body) {
        const std::filesystem::path p = dir_ / name;
        // The stream is a temporary that closes at the end of this statement. The script is thus
        // fully written, and no longer open for writing, before it is made executable and
        // launched.
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        ::chmod(p.c_str(), 0755);
        return p.string();
    }
    // A file that does not exist reads as an empty string, so a script that never ran shows up as
    // a mismatch in the comparison.
    std::string read(const std::string& name) {
        std::ostringstream s;
        s << std::ifstream(dir_ / name).rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
    Log log;
};

TEST_F(DesktopOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    // Writes the number of arguments and then the first one to a file named args beside the script
    // itself, found through $0, so the result does not depend on the working directory.
    const std::string program =
        script("opener", "printf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args\"");
    App app(log, std::make_unique<DesktopUrlOpener>(log, program));
    // Full of characters a shell would act on: the semicolon would start a touch that creates a
    // file called pwned, and $(id) would be replaced by a command's output.
    const std::string url = "https://example.com/a;touch${IFS}pwned&$(id)|'q'";
    ASSERT_TRUE(app.openURL(url));
    auto& opener = dynamic_cast<DesktopUrlOpener&>(app.urlOpener());
    EXPECT_EQ(opener.running(), 1u);
    // The script is a separate process, so args may be read only after waiting for it; before that
    // the file can be absent or half written.
    opener.waitAll();
    EXPECT_EQ(opener.running(), 0u);
    // "1" is the argument count: the whole address arrived in one piece, with nothing expanded or
    // split off.
    EXPECT_EQ(read("args"), "1\n" + url + "\n");
    // Looked for in both places a stray touch could have written to: the script's folder and the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(log.mentions("exited"));
}

TEST_F(DesktopOpener, ReportsAProgramThatFailsOrIsMissing) {
    // open succeeds because the program did start. Its status, 3, is known only once it has ended,
    // so the message is looked for after waitAll.
    DesktopUrlOpener failing(log, script("failing", "exit 3"));
    EXPECT_TRUE(failing.open("https://example.com/"));
    failing.waitAll();
    EXPECT_TRUE(log.mentions("exited with status 3 opening https://example.com/"));

    DesktopUrlOpener missing(log, (dir_ / "no-such-program").string());
    // Here the start itself fails, so open reports it at once and leaves no process to wait for.
    EXPECT_FALSE(missing.open("https://example.com/"));
    EXPECT_EQ(missing.running(), 0u);
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
    EXPECT_TRUE(log.mentions("cannot start"));
}

TEST(AppState, QuitAndCursor) {
    Log log;
    App app(log);
    EXPECT_FALSE(app.quitRequested());
    EXPECT_FALSE(app.cursorLocked());
    EXPECT_TRUE(app.cursorVisible());

    int handled = 0;
    app.setQuitHandler([&] { ++handled; });
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    // The handler has already run when quit returns; no frame has to pass first.
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(log.contains("app: quit requested"));

    // A behaviour that locks the pointer every frame logs the change once.
    for (int frame = 0; frame < 3; ++frame) app.setCursorLocked(true);
    app.setCursorVisible(false);
    EXPECT_TRUE(app.cursorLocked());
    EXPECT_FALSE(app.cursorVisible());
    app.setCursorLocked(false);
    app.setCursorVisible(true);
    EXPECT_FALSE(app.cursorLocked());
    EXPECT_TRUE(app.cursorVisible());
    // Three calls with the same value make one line, as only a change is logged. Each of the four
    // changes in this test is therefore counted once.
    EXPECT_EQ(log.count("app: cursor locked"), 1u);
    EXPECT_EQ(log.count("app: cursor hidden"), 1u);
    EXPECT_EQ(log.count("app: cursor unlocked"), 1u);
    EXPECT_EQ(log.count("app: cursor shown"), 1u);
}

}  // namespace
