// Where `outrider` looks for content without --content: OUTRIDER_CONTENT when set, else this
// build's own content/ folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_support.h"
#include "content_location.h"

namespace {

using namespace clitest;

TEST_F(CliTest, ContentComesFromTheEnvironmentElseThisBuildsFolder) {
    const char* before = std::getenv("OUTRIDER_CONTENT");
    const std::string saved = before ? before : "";

    ::setenv("OUTRIDER_CONTENT", fixture("content").c_str(), 1);
    EXPECT_EQ(outrider::defaultContentDir(), fixture("content"));
    const Result r = runOutrider({"run", "--store", ":memory:", "--frames", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines().front(), "Probe started in First at frame 2");

    ::setenv("OUTRIDER_CONTENT", "", 1);  // set but empty counts as not set
    EXPECT_EQ(outrider::defaultContentDir(), fs::path(OUTRIDER_REPOSITORY_CONTENT));
    ::unsetenv("OUTRIDER_CONTENT");
    EXPECT_EQ(outrider::defaultContentDir(), fs::path(OUTRIDER_REPOSITORY_CONTENT));

    if (before) ::setenv("OUTRIDER_CONTENT", saved.c_str(), 1);
}

}  // namespace
