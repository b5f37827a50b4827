#include "platform/content/content_index.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/content/problem.h"
#include "platform/core/file_kind.h"

namespace engine::content {

namespace {

namespace fs = std::filesystem;
using Kind = ContentIndex::Kind;

constexpr std::string_view kSceneSuffix = ".scene.json";
constexpr std::string_view kPrefabSuffix = ".prefab.json";

// The enum's own value is the index into entries_, so each kind has a separate map and a scene and
// a prefab may share a name.
std::size_t slot(Kind kind) {
    return static_cast<std::size_t>(kind);
}

// Common failures get fixed wording, the same on each platform. Other system messages lose their
// leading capital because the text is placed after a colon.
std::string reasonFor(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) return "no such folder";
    if (error == std::errc::not_a_directory) return "it is not a folder";
    if (error == std::errc::permission_denied) return "permission denied";
    std::string text = error.message();
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// A name as it appears in a message: bytes that would not print (NUL, line breaks) as \xNN.
std::string shown(std::string_view name) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (char c : name) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, pass the <
        // 0x20 test and be escaped. As unsigned it is copied through, while a line feed (0x0A)
        // becomes \x0a.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool hidden(std::string_view part) {
    return !part.empty() && part[0] == '.';
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One file found under a kind's folder: its path below that folder ("effects/spark.prefab.json").
struct Found {
    std::string below;
    fs::path path;
};

// What a scan met where it expects files and skipped, as warnings at the place met
// ("scenes/Pipe.scene.json: warning: skipped: it is a fifo, not a regular file").
class Skipped {
public:
    Skipped(const fs::path& root, std::vector<Problem>& out) : root_(root), out_(out) {}
    const fs::path& root() const { return root_; }
    std::string relative(const fs::path& where) const {
        return where.lexically_relative(root_).generic_string();
    }
    void add(const fs::path& where, std::string why) {
        out_.push_back(Problem{relative(where), "", std::move(why), true});
    }

private:
    const fs::path& root_;
    std::vector<Problem>& out_;
};

// "a fifo", "a socket", ...: what a file that is neither a folder nor a regular file is.
std::string specialKind(fs::file_type type) {
    const std::string_view kind = engine::fileKindName(type);
    return kind.empty() || type == fs::file_type::directory ? "not a file or folder"
                                                            : std::string(kind);
}

std::string notRegular(fs::file_type type) {
    return "skipped: it is " + specialKind(type) + ", not a regular file";
}

// A symbolic link is followed only to a regular file inside the content folder, and then its
// place is the file it names (so what was checked is what is read). A link to a folder is
// never followed (a loop of folders, one file under two names), nor one that leads outside
// the content folder or nowhere: each is a warning. Null when the link is not followed.
std::optional<fs::path> followLink(const fs::path& link, const fs::path& canonicalRoot,
                                   Skipped& skipped) {
    std::error_code error;
    const std::string written = fs::read_symlink(link, error).generic_string();
    const fs::path target = fs::canonical(link, error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        skipped.add(link, "skipped: it is a link in a loop of links");
        return std::nullopt;
    }
    if (error) {
        skipped.add(link, "skipped: it is a link to '" + written + "', which " +
                              (error == std::errc::no_such_file_or_directory
                                   ? std::string("does not exist")
                                   : "cannot be reached: " + reasonFor(error)));
        return std::nullopt;
    }
    const fs::path inside = target.lexically_relative(canonicalRoot);
    if (canonicalRoot.empty() || inside.empty() || *inside.begin() == "..") {
        skipped.add(link, "skipped: it is a link to '" + written + "', outside the content folder");
        return std::nullopt;
    }
    const fs::file_status status = fs::status(target, error);
    if (error) {
        skipped.add(link, "skipped: it is a link to '" + written +
                              "', which cannot be read: " + reasonFor(error));
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        skipped.add(link,
                    "skipped: it is a link to a folder, and links to folders are not followed");
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        skipped.add(link, "skipped: it is a link to " + specialKind(status.type()) +
                              ", not to a regular file");
        return std::nullopt;
    }
    return target;
}

// The content folder as the file system names it, for telling whether a link stays inside;
// empty when it has no such name (then no link is followed).
fs::path canonicalRootOf(const fs::path& root) {
    std::error_code error;
    fs::path canonical = fs::canonical(root, error);
    return error ? fs::path() : canonical;
}

// Where `folder` (the name of a kind's folder) can be listed, or false when it is missing or
// cannot be: a kind's folder that is a link or not a folder is skipped with a warning.
bool kindFolderListable(const fs::path& base, Skipped& skipped) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(base, error);
    if (error || status.type() == fs::file_type::not_found) return false;
    if (fs::is_symlink(status)) {
        skipped.add(base,
                    "skipped: it is a link, and a kind's folder is never followed through one");
        return false;
    }
    if (fs::is_directory(status)) return true;
    skipped.add(base, fs::is_regular_file(status)
                          ? "skipped: it is a file, not a folder"
                          : "skipped: it is " + specialKind(status.type()) + ", not a folder");
    return false;
}

// The regular files under `folder` (below it when `recursive`), hidden ones and anything under
// a hidden folder left out. Symbolic links are followed only as `followLink` says, so nothing
// outside the content folder can be reached through it; what is skipped (a link that is not
// followed, a fifo, a socket, a device, a folder named like one of the kind's files: ending in
// `fileSuffix`, "a <noun> file") is a warning. A missing folder holds nothing; one that cannot be
// read throws, because what it holds would otherwise silently go missing.
std::vector<Found> listFiles(const fs::path& canonicalRoot, const std::string& folder,
                             bool recursive, std::string_view fileSuffix, std::string_view noun,
                             Skipped& skipped) {
    std::vector<Found> out;
    const fs::path& root = skipped.root();
    const fs::path base = root / folder;
    std::error_code error;
    if (!kindFolderListable(base, skipped)) return out;

    auto failed = [&](const fs::path& where, const std::error_code& why) {
        throw ContentError(
            Problem{skipped.relative(where), "", "cannot read the folder: " + reasonFor(why)});
    };
    fs::recursive_directory_iterator it(base, fs::directory_options::none, error);
    if (error) failed(base, error);
    // What a failed step was reading: the folder last entered, or else the one being listed.
    fs::path reading = base;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) failed(reading, error);
        const fs::directory_entry& entry = *it;
        const std::string part = entry.path().filename().string();
        const fs::file_status type = entry.symlink_status(error);
        if (error) failed(entry.path(), error);
        if (hidden(part)) {
            if (fs::is_directory(type)) it.disable_recursion_pending();
            continue;
        }
        if (fs::is_directory(type)) {
            const bool namedLikeAFile = !fileSuffix.empty() && endsWith(part, fileSuffix);
            if (!recursive) {
                it.disable_recursion_pending();
                if (namedLikeAFile)
                    skipped.add(entry.path(),
                                "skipped: it is a folder, not a " + std::string(noun) + " file");
            } else if (namedLikeAFile) {
                skipped.add(entry.path(), "it is a folder, not a " + std::string(noun) +
                                              " file; the files in it are read as usual");
            }
            reading = entry.path();
            continue;
        }
        reading = entry.path().parent_path();
        fs::path path = entry.path();
        if (fs::is_symlink(type)) {
            std::optional<fs::path> target = followLink(path, canonicalRoot, skipped);
            if (!target) continue;
            path = std::move(*target);
        } else if (!fs::is_regular_file(type)) {
            skipped.add(path, notRegular(type.type()));
            continue;
        }
        out.push_back({entry.path().lexically_relative(base).generic_string(), std::move(path)});
    }
    if (error) failed(reading, error);
    // Directory order is the file system's; name order makes "the first" well defined.
    std::sort(out.begin(), out.end(),
              [](const Found& a, const Found& b) { return a.below < b.below; });
    return out;
}

// settings.json at the root: a regular file, or a link followed as `followLink` says.
std::optional<fs::path> settingsFile(const fs::path& root, const fs::path& canonicalRoot,
                                     Skipped& skipped) {
    const fs::path settings = root / "settings.json";
    std::error_code error;
    const fs::file_status status = fs::symlink_status(settings, error);
    if (error || status.type() == fs::file_type::not_found) return std::nullopt;
    if (fs::is_regular_file(status)) return settings;
    if (fs::is_symlink(status)) return followLink(settings, canonicalRoot, skipped);
    skipped.add(settings, fs::is_directory(status) ? "skipped: it is a folder, not a file"
                                                   : notRegular(status.type()));
    return std::nullopt;
}

}  // namespace

ContentIndex ContentIndex::scan(const fs::path& root) {
    auto refuse = [&](const std::string& reason) {
        throw ContentError(Problem{root.string(), "", "cannot read the content folder: " + reason});
    };
    std::error_code error;
    const fs::file_status status = fs::status(root, error);
    if (error) refuse(reasonFor(error));
    if (!fs::is_directory(status)) refuse("it is not a folder");
    fs::directory_iterator probe(root, error);
    if (error) refuse(reasonFor(error));

    ContentIndex index;
    index.root_ = root;
    Skipped skipped(root, index.skipped_);
    const fs::path canonicalRoot = canonicalRootOf(root);
    auto addFound = [&](Kind kind, const std::string& folder, const Found& found,
                        std::string_view suffix) {
        std::string name = found.below.substr(0, found.below.size() - suffix.size());
        if (!isPlainName(kind, name)) return;  // ".scene.json", "a\b.prefab.json", ...
        // emplace keeps the entry already there: the first in name order wins.
        index.entries_[slot(kind)].emplace(name,
                                           Entry{name, folder + "/" + found.below, found.path});
    };
    for (const Found& found :
         listFiles(canonicalRoot, "scenes", false, kSceneSuffix, "scene", skipped))
        if (endsWith(found.below, kSceneSuffix))
            addFound(Kind::Scene, "scenes", found, kSceneSuffix);
    for (const Found& found :
         listFiles(canonicalRoot, "prefabs", true, kPrefabSuffix, "prefab", skipped))
        if (endsWith(found.below, kPrefabSuffix))
            addFound(Kind::Prefab, "prefabs", found, kPrefabSuffix);
    for (const Found& found : listFiles(canonicalRoot, "assets", true, {}, {}, skipped)) {
        const std::size_t slash = found.below.rfind('/');
        const std::size_t dot = found.below.rfind('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) continue;
        addFound(Kind::Asset, "assets", found, std::string_view(found.below).substr(dot));
    }
    if (std::optional<fs::path> settings = settingsFile(root, canonicalRoot, skipped))
        index.settings_ = Entry{"settings", "settings.json", std::move(*settings)};
    // Folders list in the file system's order; by path, the warnings read the same everywhere.
    std::stable_sort(index.skipped_.begin(), index.skipped_.end(),
                     [](const Problem& a, const Problem& b) { return a.file < b.file; });
    return index;
}

const ContentIndex::Entry* ContentIndex::find(Kind kind, std::string_view name,
                                              std::string* whyNot) const {
    // Checked before the lookup so that a malformed name gets its own message instead of "there is
    // no ...". On success whyNot is left untouched.
    if (!isPlainName(kind, name)) {
        if (whyNot) {
            const char* article = kind == Kind::Asset ? "an " : "a ";
            *whyNot = "'" + shown(name) + "' is not " + article + kindName(kind) + " name";
        }
        return nullptr;
    }
    const auto& entries = entries_[slot(kind)];
    const auto it = entries.find(name);
    if (it == entries.end()) {
        if (whyNot)
            *whyNot = "there is no " + std::string(kindName(kind)) + " '" + shown(name) + "'";
        return nullptr;
    }
    return &it->second;
}

std::vector<const ContentIndex::Entry*> ContentIndex::all(Kind kind) const {
    std::vector<const Entry*> out;
    for (const auto& [name, entry] : entries_[slot(kind)]) out.push_back(&entry);
    return out;
}

// Walks the parts between slashes and refuses the name at the first bad one. "a//b" fails on the
// empty part between its slashes, and "a/" on the empty part after its last one.
bool ContentIndex::isPlainName(Kind kind, std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (kind == Kind::Scene && name.find('/') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        // With no further slash, find gives npos and min turns it into the name's length, which
        // marks the last part.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (part.find('\\') != std::string_view::npos) return false;
        if (part.find('\0') != std::string_view::npos) return false;
        if (end == name.size()) return true;
        start = end + 1;
    }
}

void ContentIndex::add(Kind kind, Entry entry) {
    // insert_or_assign keeps the address of an entry it replaces, so a record cached under that
    // address would otherwise be returned for the new file.
    fills_.clear();  // an entry replaced in place may be another file
    std::string name = entry.name;
    entries_[slot(kind)].insert_or_assign(std::move(name), std::move(entry));
}

void ContentIndex::setSettings(Entry entry) {
    settings_ = std::move(entry);
}

std::shared_ptr<const void> ContentIndex::filledAsset(const Entry& asset,
                                                      const TypeDesc& type) const {
    // The key is the entry's address, not its name, so pass an entry obtained from this index; a
    // copy of it finds nothing.
    return fills_.find(&asset, &type);
}

void ContentIndex::keepFilledAsset(const Entry& asset, const TypeDesc& type,
                                   std::shared_ptr<const void> record) const {
    fills_.keep(&asset, &type, std::move(record));
}

void ContentIndex::FillCache::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

std::shared_ptr<const void> ContentIndex::FillCache::find(const void* entry,
                                                          const void* type) const {
    std::lock_guard lock(mutex_);
    const auto it = records_.find({entry, type});
    // The shared_ptr is copied while the lock is held, so the caller's record survives a later
    // clear().
    return it == records_.end() ? nullptr : it->second;
}

void ContentIndex::FillCache::keep(const void* entry, const void* type,
                                   std::shared_ptr<const void> record) {
    std::lock_guard lock(mutex_);
    records_.try_emplace({entry, type}, std::move(record));  // the first one kept stays
}

const char* kindName(ContentIndex::Kind kind) {
    switch (kind) {
        case ContentIndex::Kind::Scene:
            return "scene";
        case ContentIndex::Kind::Prefab:
            return "prefab";
        case ContentIndex::Kind::Asset:
            return "asset";
    }
    // Reached only for a value that none of the cases names.
    return "content";
}

}  // namespace engine::content
