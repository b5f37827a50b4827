#include "client/ui/ui_context.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <imgui.h>

#include "client/ui/imgui_gles_renderer.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// Latin with its accents, and the punctuation that writers type: dashes, curly quotes,
// the ellipsis.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0};
// The title font's: Latin-1, which every title so far is written in; it keeps the atlas small.
constexpr ImWchar kTitleGlyphRanges[] = {0x0020, 0x00FF, 0};
constexpr char32_t kLastTitleGlyph = 0x00FF;
// Text this much larger than the UI font's raster is drawn from the title font.
constexpr float kTitleFontFrom = 1.4f * UiContext::kUiFontPixels;

// Mip levels of the atlas, and the room around each glyph that keeps them apart in the
// smallest level (8 texels shrink to 1 at level 3).
constexpr int kAtlasMipLevels = 3;
constexpr int kGlyphPadding = 8;

// What a TrueType or OpenType file (or collection) starts with.
bool looksLikeFont(const std::vector<unsigned char>& data) {
    if (data.size() < 12) return false;
    const auto tag = [&](const char* t) { return std::memcmp(data.data(), t, 4) == 0; };
    return tag("\x00\x01\x00\x00") || tag("true") || tag("OTTO") || tag("ttcf");
}

}  // namespace

std::unique_ptr<UiContext> UiContext::create(const fs::path& fontFile, std::string* why) {
    std::unique_ptr<UiContext> ui(new UiContext());
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ui->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(ui->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the program
    io.LogFilename = nullptr;

    if (!ui->loadFonts(fontFile, why)) {
        ui.reset();
        ImGui::SetCurrentContext(previous);
        return nullptr;
    }
    ui->uploadAtlas();
    std::string fault;
    ui->renderer_ = ui::ImGuiGlesRenderer::create(&fault);
    if (!ui->renderer_) {
        if (why) *why = fault;
        ui.reset();
        ImGui::SetCurrentContext(previous);
        return nullptr;
    }
    return ui;
}

UiContext::~UiContext() {
    renderer_.reset();
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (context_) {
        if (ImGui::GetCurrentContext() == context_) ImGui::SetCurrentContext(nullptr);
        ImGui::DestroyContext(context_);
    }
}

bool UiContext::loadFonts(const fs::path& fontFile, std::string* why) {
    const auto fail = [&](const std::string& fault) {
        if (why) *why = "font " + fontFile.string() + ": " + fault;
        return false;
    };
    std::error_code ec;
    if (!fs::is_regular_file(fontFile, ec))
        return fail(fs::exists(fontFile, ec) ? "is not a file" : "there is no such file");
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) return fail("cannot be read");
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot be read");
    // Checked here because Dear ImGui asserts on data that is no font at all.
    if (!looksLikeFont(fontData_)) return fail("is not a TrueType or OpenType font");

    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.TexGlyphPadding = kGlyphPadding;
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    const auto size = static_cast<int>(fontData_.size());
    // The first font is Dear ImGui's default, which the overlay's windows use.
    overlayFont_ = atlas.AddFontFromMemoryTTF(fontData_.data(), size, kOverlayFontPixels, &config,
                                              kGlyphRanges);
    // Large glyphs need no sub-pixel oversampling; they are shrunk when drawn.
    config.OversampleH = 1;
    config.OversampleV = 1;
    uiFont_ =
        atlas.AddFontFromMemoryTTF(fontData_.data(), size, kUiFontPixels, &config, kGlyphRanges);
    titleFont_ = atlas.AddFontFromMemoryTTF(fontData_.data(), size, kTitleFontPixels, &config,
                                            kTitleGlyphRanges);
    if (!overlayFont_ || !uiFont_ || !titleFont_ || !atlas.Build()) {
        atlas.Clear();
        return fail("is not a font Dear ImGui can read");
    }
    return true;
}

const ImFont& UiContext::fontFor(float pixels, std::string_view text) const {
    if (pixels < kTitleFontFrom) return *uiFont_;
    // UTF-8 lead bytes from 0xC4 on start letters past U+00FF.
    const bool latin1 = std::none_of(text.begin(), text.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0xC4; });
    static_assert(kLastTitleGlyph == 0xFF, "the lead-byte test above assumes Latin-1");
    return latin1 ? *titleFont_ : *uiFont_;
}

void UiContext::uploadAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);

    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kAtlasMipLevels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));

    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
    // The pixels are on the GPU now; the atlas keeps only the glyph tables.
    atlas.ClearTexData();
}

}  // namespace client
