/*
 * Turns asset files into Texture and Material records for the content layer, which receives the
 * two fill functions through the registration at the end. A texture fill looks only at the
 * extension and the leading bytes, and then records the asset name without decoding the image. A
 * material fill parses its JSON, finds the image it names below the same assets folder and runs
 * the texture fill on it. Both fills write to the record as their last step, so a file that is
 * refused leaves it unchanged.
 */
#include "platform/render/render_assets.h"

#include <array>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/content/json_document.h"
#include "platform/render/material.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string lowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    // Only the letters A to Z are changed, without consulting the locale, so '.PNG' and '.png' are
    // treated alike everywhere.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::string describeExtension(const std::string& ext) {
    return ext.empty() ? std::string("a file without extension") : ext;
}

// The first bytes of `file` (fewer when it is shorter).
std::string leadingBytes(const fs::path& file, std::size_t count) {
    // Binary mode matters because the PNG signature contains line-end bytes, which text mode may
    // translate on some platforms.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the file");
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A file shorter than count ends the read early. Cutting the string to what was really read
    // makes its comparison with a signature fail, without a separate check for length.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The asset folder a file belongs to: `name` ("materials/player") is its path below it.
fs::path assetsFolderOf(const std::string& name, const fs::path& file) {
    fs::path folder = file;
    // One step up for the file itself and one more for each slash: 'materials/player' has two
    // parts, so assets/materials/player.json leads back to assets.
    std::size_t parts = 1;
    for (char c : name)
        if (c == '/') ++parts;
    for (std::size_t i = 0; i < parts; ++i) folder = folder.parent_path();
    return folder;
}

// This is also true for '.' and '..', so a folder part of an asset name cannot lead the search out
// of the assets folder.
bool hidden(const std::string& part) {
    return !part.empty() && part.front() == '.';
}

// The file of the asset `name` below `assets`, found as the content index finds it: folders
// that are real folders (no links) and not hidden, and of the files named like the last part
// (with an extension, not hidden, not a link), the first in name order.
std::optional<fs::path> findAssetFile(const fs::path& assets, std::string_view name) {
    fs::path folder = assets;
    std::string_view rest = name;
    // The calls that take this error code report failure through it instead of throwing, so a
    // folder that cannot be read ends the search rather than raising a filesystem error.
    std::error_code ec;
    for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos;) {
        const std::string part(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        folder /= part;
        if (hidden(part) || !fs::is_directory(fs::symlink_status(folder, ec))) return {};
    }
    const std::string stem(rest);
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string file = p.filename().string();
        if (hidden(file) || p.extension().empty() || p.stem().string() != stem) continue;
        if (!fs::is_regular_file(fs::symlink_status(p, ec))) continue;
        // Directory iteration has no defined order, so the smallest file name seen so far is kept:
        // with knight.png and knight.jpg side by side, knight.jpg is chosen whichever comes up
        // first.
        if (!found || file < found->filename().string()) found = p;
    }
    return found;
}

}  // namespace

void fillTexture(const std::string& name, const fs::path& file, void* record) {
    const std::string ext = lowerExtension(file);
    if (ext == ".png") {
        static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
        if (leadingBytes(file, kPng.size()) != kPng)
            throw std::runtime_error("not a PNG file: it does not start with the PNG signature");
    } else if (ext == ".jpg" || ext == ".jpeg") {
        static constexpr std::string_view kJpeg("\xff\xd8\xff", 3);
        if (leadingBytes(file, kJpeg.size()) != kJpeg)
            throw std::runtime_error("not a JPEG file: it does not start with the JPEG signature");
    } else {
        throw std::runtime_error("not an image file: textures are .png, .jpg or .jpeg, not " +
                                 describeExtension(ext));
    }
    // The caller must pass a record that really is a Texture, since the void pointer carries no
    // type to check.
    static_cast<Texture*>(record)->name = name;
}

void fillMaterial(const std::string& name, const fs::path& file, void* record) {
    const std::string ext = lowerExtension(file);
    if (ext != ".json")
        throw std::runtime_error("not a JSON file: materials are .json files, not " +
                                 describeExtension(ext));
    // The document has to outlive root, fields and the string views taken below, because simdjson
    // elements refer to the parsed data instead of owning it.
    const content::JsonDocument document =
        content::JsonDocument::read(file, "assets/" + name + file.extension().string());
    const simdjson::dom::element root = document.root();
    simdjson::dom::object fields;
    if (root.get(fields) != simdjson::SUCCESS)
        document.fail("", std::string("a material is an object, found ") +
                              content::jsonTypeName(root.type()));
    // Filled on the side and moved into the record after the loop, so that an error in a later
    // field cannot leave a half-filled material behind. An empty object passes and gives a
    // material with no texture.
    Material value;
    value.name = name;
    // The checks in this loop rely on fail not returning: the code after each one uses the value
    // it has just tested, such as the image path. The pointer names the offending field in the
    // message.
    for (auto [key, member] : fields) {
        const std::string pointer = content::pointerAppend("", key);
        if (key == "name")
            document.fail(pointer,
                          "an asset's name is its file's name ('" + name + "'): leave 'name' out");
        if (key != "mainTexture")
            document.fail(pointer, "unknown field '" + std::string(key) +
                                       "' on Material (it has only 'mainTexture')");
        std::string_view text;
        if (member.get(text) != simdjson::SUCCESS)
            document.fail(pointer, std::string("expected a texture's asset name, found ") +
                                       content::jsonTypeName(member.type()));
        const std::string texture(text);
        if (!content::ContentIndex::isPlainName(content::ContentIndex::Kind::Asset, texture))
            document.fail(pointer, "'" + texture + "' is not an asset name");
        // The search starts from the assets folder this material lies in, worked out from its own
        // name and path, so both files come from the same content tree.
        const std::optional<fs::path> image = findAssetFile(assetsFolderOf(name, file), texture);
        if (!image) document.fail(pointer, "there is no asset '" + texture + "'");
        // The texture fill knows nothing of the material, so its error is caught and raised again
        // against the field that named the image.
        try {
            fillTexture(texture, *image, &value.mainTexture);
        } catch (const std::exception& e) {
            document.fail(pointer,
                          "asset '" + texture + "' cannot be used as Texture: " + e.what());
        }
    }
    *static_cast<Material*>(record) = std::move(value);
}

void registerRenderAssetKinds() {
    // The flag is shared by the whole process, so repeated or simultaneous calls register the
    // kinds a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        content::registerAssetKind<Texture>(fillTexture);
        content::registerAssetKind<Material>(fillMaterial);
    });
}

}  // namespace engine
