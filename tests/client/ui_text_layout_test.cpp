// Text broken into lines and placed in its box, measured with the UI font (no GL needed), and
// the UI context's refusal of a font it cannot use.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <string>

#include "client/ui/text_layout.h"
#include "client/ui/ui_context.h"
#include "scratch_folder.h"

namespace {

using client::ui::keepVisiblePart;
using client::ui::layoutText;
using client::ui::TextLayout;
using engine::Rect;
using engine::TextAnchor;

// The path is absolute, so the tests built on this fixture need the font installed at this place;
// without it they fail and are not skipped.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Builds a font atlas on the CPU, so text can be measured with no ImGui context and no texture
// upload. GoogleTest makes a new fixture for each test, but within one test the same `layout` is
// passed to several calls, so layoutText has to replace what the previous call left there.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // The glyphs are baked at 48 pixels while the tests lay text out at 20, so the measured
        // widths are the baked advances scaled by 20/48.
        font = atlas.AddFontFromFileTTF(kFont, 48.f);
        ASSERT_NE(font, nullptr);
        // Building fills in the glyph advances; measuring before it would have no glyphs to work
        // from.
        ASSERT_TRUE(atlas.Build());
    }
    // Expected widths come from the font itself, not from fixed numbers. FLT_MAX sets no width
    // limit and 0 turns wrapping off, so the text is measured as one unbroken run.
    float width(const std::string& text) const {
        return font->CalcTextSizeA(20.f, FLT_MAX, 0.f, text.c_str()).x;
    }

    ImFontAtlas atlas;
    // Owned by the atlas and valid only as long as it lives; never deleted here.
    ImFont* font = nullptr;
    TextLayout layout;
};

TEST_F(TextLayoutTest, EachLineIsAlignedOnItsOwnAndTheBlockIsAnchored) {
    const Rect box{100, 100, 400, 200};
    // A wrap width of 0 means no wrapping, so only the newline breaks the text. The block is two
    // lines of 20, and its top is 100 + (200 - 40) / 2 = 180.
    layoutText(*font, 20.f, "Wide first line\nshort", box, TextAnchor::MiddleCenter, 0.f, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "Wide first line");
    EXPECT_EQ(layout.lines[1].text, "short");
    EXPECT_FLOAT_EQ(layout.size.y, 40.f);
    EXPECT_FLOAT_EQ(layout.size.x, width("Wide first line"));
    for (const auto& line : layout.lines) {
        SCOPED_TRACE(std::string(line.text));
        EXPECT_NEAR(line.origin.x + line.width / 2.f, 300.f, 0.01f);  // centred across
    }
    EXPECT_FLOAT_EQ(layout.lines[0].origin.y, 180.f);  // the two lines centred down
    EXPECT_FLOAT_EQ(layout.lines[1].origin.y, 200.f);

    // The box ends at x = 100 + 400 = 500 and y = 100 + 200 = 300, so the last line must finish on
    // both edges.
    layoutText(*font, 20.f, "Wide first line\nshort", box, TextAnchor::LowerRight, 0.f, layout);
    EXPECT_NEAR(layout.lines[1].origin.x + layout.lines[1].width, 500.f, 0.01f);
    EXPECT_FLOAT_EQ(layout.lines[1].origin.y + 20.f, 300.f);
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAndDropsTheSpacesAtTheBreak) {
    const std::string text = "the quick brown fox jumps";
    // The spare pixel keeps rounding from pushing "brown" to the next line, and is too little to
    // let "fox" in.
    const float wrap = width("the quick brown") + 1.f;
    layoutText(*font, 20.f, text, {0, 0, wrap, 100}, TextAnchor::UpperRight, wrap, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "the quick brown");
    EXPECT_EQ(layout.lines[1].text, "fox jumps");
    // Right-aligned on the visible text, not on a trailing space.
    EXPECT_NEAR(layout.lines[1].origin.x + width("fox jumps"), wrap, 0.01f);

    // A word wider than the whole width is cut rather than looping or overflowing forever.
    layoutText(*font, 20.f, "Incomprehensibilities", {0, 0, 30, 100}, TextAnchor::UpperLeft, 30.f,
               layout);
    // Joining the pieces shows that cutting neither loses nor repeats a character, and an empty
    // piece would mean a line that made no progress.
    ASSERT_GT(layout.lines.size(), 1u);
    std::string joined;
    for (const auto& line : layout.lines) {
        EXPECT_FALSE(line.text.empty());
        joined += line.text;
    }
    EXPECT_EQ(joined, "Incomprehensibilities");
}

// A line typed out so far is drawn where the whole line goes: laid out whole, then cut, each
// visible line keeps the origin it has in the whole text, and words never change lines.
TEST_F(TextLayoutTest, APartlyTypedLineKeepsThePlacesOfTheWholeLine) {
    const std::string whole = "the quick brown fox jumps";
    const float wrap = width("the quick brown") + 1.f;
    const Rect box{0, 0, 400, 100};
    TextLayout full;
    layoutText(*font, 20.f, whole, box, TextAnchor::UpperCenter, wrap, full);
    ASSERT_EQ(full.lines.size(), 2u);
    struct Case {
        std::size_t typed;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {0, "", ""},
        {13, "the quick bro", ""},    // "brown" is not yet pushed down by its own width
        {16, "the quick brown", ""},  // the space at the break shows nowhere
        {19, "the quick brown", "fox"},
        {whole.size(), "the quick brown", "fox jumps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        layoutText(*font, 20.f, whole, box, TextAnchor::UpperCenter, wrap, layout);
        keepVisiblePart(layout, whole, c.typed);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_EQ(layout.lines[0].text, c.first);
        EXPECT_EQ(layout.lines[1].text, c.second);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(layout.lines[i].origin, full.lines[i].origin);
    }
}

TEST_F(TextLayoutTest, NewlinesAndEmptyText) {
    struct Case {
        const char* text;
        std::size_t lines;
    };
    // Each newline starts another line even when nothing follows it, so "a\n" is two lines and 40
    // high, while empty text has no line and no height.
    for (const Case& c : {Case{"", 0}, Case{"a", 1}, Case{"a\n", 2}, Case{"\n\nb", 3}}) {
        SCOPED_TRACE(c.text);
        layoutText(*font, 20.f, c.text, {0, 0, 100, 100}, TextAnchor::UpperLeft, 0.f, layout);
        EXPECT_EQ(layout.lines.size(), c.lines);
        EXPECT_FLOAT_EQ(layout.size.y, 20.f * static_cast<float>(c.lines));
    }
}

TEST(UiContextFont, AFontThatCannotBeUsedIsAnErrorNamingIt) {
    testworld::ScratchFolder scratch;
    const auto notes = scratch.write("notes.ttf", "these are not glyphs, just a few words");
    struct Case {
        std::filesystem::path file;
        const char* fault;
    };
    // The second case is the scratch folder itself: it exists, so it must get a different reason
    // from a missing path.
    const Case cases[] = {
        {scratch.path() / "missing.ttf", "there is no such file"},
        {scratch.path(), "is not a file"},
        {notes, "is not a TrueType or OpenType font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string why;
        EXPECT_EQ(client::UiContext::create(c.file, &why), nullptr);
        EXPECT_EQ(why, "font " + c.file.string() + ": " + c.fault);
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);  // nothing left behind
    }
}

}  // namespace
