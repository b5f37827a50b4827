#pragma once
// The Dear ImGui context of the window, with its fonts and the GL objects that draw it.
//
// `create` makes the context (nothing is saved beside the program: no imgui.ini), loads the
// TTF font into the atlas twice, and uploads the atlas as an RGBA texture:
//   - `uiFont()`: the game's text, rasterised large (kUiFontPixels) and drawn at any size
//     with ImDrawList::AddText(font, size, ...); the atlas is mipmapped so small text stays
//     smooth rather than shimmering;
//   - `titleFont()`: the same face rasterised larger still (kTitleFontPixels), Latin-1 only,
//     for titles and banners drawn well above kUiFontPixels, which the first would blur;
//     `fontFor` picks between the two;
//   - `overlayFont()`: Dear ImGui's default, for the developer overlay's windows.
// It also makes the GLES renderer of the draw data (imgui_gles_renderer.h).
//
// One UiContext at a time (it is Dear ImGui's current context). It needs a current GLES 3.0
// context from `create` until it is destroyed. Destroy the UI renderer and shut the ImGui
// SDL backend down before it; the destructor frees the GL objects and the ImGui context.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/gl/gl.h"

struct ImFont;
struct ImGuiContext;

namespace client {

namespace ui {
class ImGuiGlesRenderer;
}

class UiContext {
public:
    static constexpr float kUiFontPixels = 48.f;
    static constexpr float kOverlayFontPixels = 15.f;
    static constexpr float kTitleFontPixels = 112.f;

    // Null with `why` when the font file cannot be read or is not a TrueType/OpenType font
    // (the message names the file), or the GL objects cannot be made.
    static std::unique_ptr<UiContext> create(const std::filesystem::path& fontFile,
                                             std::string* why);
    ~UiContext();
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    ImGuiContext* imgui() const { return context_; }
    ImFont* uiFont() const { return uiFont_; }
    ImFont* overlayFont() const { return overlayFont_; }
    ImFont* titleFont() const { return titleFont_; }
    // The font that draws `text` at `pixels` sharpest: the title font for text well above the
    // UI font's size whose letters it has (Latin-1), else the UI font.
    const ImFont& fontFor(float pixels, std::string_view text) const;
    GLuint fontTexture() const { return fontTexture_; }
    ui::ImGuiGlesRenderer& renderer() const { return *renderer_; }

private:
    UiContext() = default;
    bool loadFonts(const std::filesystem::path& fontFile, std::string* why);
    void uploadAtlas();

    ImGuiContext* context_ = nullptr;
    std::vector<unsigned char> fontData_;  // the atlas reads the TTF from here; kept for it
    ImFont* uiFont_ = nullptr;
    ImFont* overlayFont_ = nullptr;
    ImFont* titleFont_ = nullptr;
    GLuint fontTexture_ = 0;
    std::unique_ptr<ui::ImGuiGlesRenderer> renderer_;
};

}  // namespace client
