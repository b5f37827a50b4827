#include "platform/content/checker.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/content/json_document.h"
#include "platform/content/record_file.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"

namespace engine::content {

namespace {

// What rules may look at beyond the value they check: the roots of the scene file being
// checked (null for prefabs and settings) and the content index (scenes loaded by name).
struct RuleContext {
    const ContentIndex& index;
    const std::vector<GameObject*>* sceneRoots = nullptr;
    // Every scene of the content as built for the check, by name.
    const std::unordered_map<std::string, const DetachedScene*>* scenes = nullptr;
};

// Turns a rule's `where` ("lvls/2") into a problem at the checked value's pointer.
class PointerReport final : public RuleReport {
public:
    PointerReport(std::vector<Problem>& out, const std::string& file, std::string base,
                  const RuleContext& context)
        : out_(out), file_(file), base_(std::move(base)), context_(context) {}
    void problem(std::string_view where, std::string message) override {
        add(where, std::move(message), false);
    }
    void warning(std::string_view where, std::string message) override {
        add(where, std::move(message), true);
    }
    const std::vector<GameObject*>* sceneRoots() const override { return context_.sceneRoots; }
    bool hasScene(std::string_view name) const override {
        return context_.index.scene(name) != nullptr;
    }
    const std::vector<GameObject*>* rootsOfScene(std::string_view name) const override {
        if (!context_.scenes) return nullptr;
        auto it = context_.scenes->find(std::string(name));
        return it == context_.scenes->end() ? nullptr : &it->second->roots();
    }

private:
    void add(std::string_view where, std::string message, bool warning) {
        std::string pointer = base_;
        if (!where.empty()) {
            pointer += '/';
            pointer += where;
        }
        out_.push_back({file_, std::move(pointer), std::move(message), warning});
    }

    std::vector<Problem>& out_;
    const std::string& file_;
    std::string base_;
    const RuleContext& context_;
};

void checkValue(const FieldCodec& codec, void* value, const std::string& file,
                const std::string& pointer, std::vector<Problem>& out, const RuleContext& context);

// The rules of `type` on `self`, then those of every record inside its fields.
void checkRules(const TypeDesc& type, void* self, const std::string& file,
                const std::string& pointer, std::vector<Problem>& out, const RuleContext& context) {
    PointerReport report(out, file, pointer, context);
    for (const RuleDesc& rule : type.rules()) {
        try {
            rule.check(self, report);
        } catch (const std::exception& e) {
            report.problem("", "a rule of " + type.name() + " failed: " + e.what());
        }
    }
    for (const FieldDesc& field : type.fields())
        checkValue(*field.codec, field.address(self), file, pointerAppend(pointer, field.name), out,
                   context);
}

void checkValue(const FieldCodec& codec, void* value, const std::string& file,
                const std::string& pointer, std::vector<Problem>& out, const RuleContext& context) {
    if (codec.kind() == FieldKind::Record) {
        checkRules(*codec.record(), value, file, pointer, out, context);
    } else if (codec.kind() == FieldKind::List) {
        const FieldCodec& element = *codec.element();
        if (element.kind() != FieldKind::Record && element.kind() != FieldKind::List) return;
        for (std::size_t i = 0, n = codec.size(value); i < n; ++i)
            checkValue(element, codec.at(value, i), file, pointerAppend(pointer, i), out, context);
    }
}

// Every component built from the record's own file, in hierarchy order.
void checkComponents(const GameObject& object, const BuildRecord& record, std::vector<Problem>& out,
                     const RuleContext& context) {
    for (const auto& c : object.components()) {
        auto it = record.componentPointers.find(c->id());
        if (it == record.componentPointers.end()) continue;
        if (record.componentsWithFaults.count(c->id())) continue;
        const TypeDesc& type = c->type();
        checkRules(type, type.self(*c), record.file, it->second, out, context);
    }
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        checkComponents(t.child(i)->gameObject(), record, out, context);
}

void checkScene(const DetachedScene& scene, const BuildRecord& record, bool isScene,
                const ContentIndex& index,
                const std::unordered_map<std::string, const DetachedScene*>& scenes,
                std::vector<Problem>& out) {
    const RuleContext context{index, isScene ? &scene.roots() : nullptr, &scenes};
    for (const GameObject* root : scene.roots()) checkComponents(*root, record, out, context);
    for (const GameObject* root : scene.templates()) checkComponents(*root, record, out, context);
}

// One scene or prefab file built for the check.
struct Built {
    const ContentIndex::Entry* entry;
    bool isScene;
    std::unique_ptr<DetachedScene> scene;
    BuildRecord record;
};

// The order files are reported in: every prefab after the prefabs it names (so a broken
// prefab's own fault comes before what it breaks in the files that use it), otherwise in name
// order; then the scenes in name order. An explicit stack, since a chain of prefabs naming
// each other may be as long as there are prefabs.
std::vector<std::string> reportOrder(const std::vector<Built>& built) {
    std::unordered_map<std::string_view, const Built*> prefabs;
    for (const Built& b : built)
        if (!b.isScene) prefabs.emplace(b.entry->name, &b);
    std::vector<std::string> files;
    std::unordered_set<std::string_view> placed;
    std::vector<std::pair<const Built*, std::size_t>> stack;  // a prefab, its next name to place
    for (const Built& b : built) {
        if (b.isScene || !placed.insert(b.entry->name).second) continue;
        stack.emplace_back(&b, 0);
        while (!stack.empty()) {
            const Built* top = stack.back().first;
            const std::size_t next = stack.back().second++;
            if (next == top->record.prefabsNamed.size()) {
                files.push_back(top->entry->file);
                stack.pop_back();
                continue;
            }
            const auto it = prefabs.find(top->record.prefabsNamed[next]);
            if (it != prefabs.end() && placed.insert(it->first).second)
                stack.emplace_back(it->second, 0);
        }
    }
    for (const Built& b : built)
        if (b.isScene) files.push_back(b.entry->file);
    return files;
}

std::vector<Problem> check(const ContentIndex& index, Engine& engine, const TypeDesc* settingsType,
                           void* settings) {
    // The index outlives the check; the loader only borrows it.
    const SceneLoader loader(std::shared_ptr<const ContentIndex>(std::shared_ptr<void>(), &index));
    std::vector<Problem> problems;
    auto add = [&](std::vector<Problem> found) {
        problems.insert(problems.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
    };
    // Every scene and prefab is built on its own first (rules may look into other scenes:
    // a card's unlock key must not be a level's completion key), then checked; all are thrown
    // away unwoken at the end.
    std::vector<Built> built;
    std::unordered_map<std::string, const DetachedScene*> scenes;
    for (const auto kind : {ContentIndex::Kind::Scene, ContentIndex::Kind::Prefab}) {
        for (const ContentIndex::Entry* entry : index.all(kind)) {
            const bool isScene = kind == ContentIndex::Kind::Scene;
            Built& b = built.emplace_back(
                Built{entry, isScene, std::make_unique<DetachedScene>(engine), {}});
            add(isScene ? loader.collectScene(entry->name, *b.scene, &b.record)
                        : loader.collectPrefab(entry->name, *b.scene, &b.record));
            if (isScene) scenes.emplace(entry->name, b.scene.get());
        }
    }
    for (const Built& b : built) checkScene(*b.scene, b.record, b.isScene, index, scenes, problems);
    std::vector<std::string> files = reportOrder(built);
    if (const ContentIndex::Entry* entry = index.settings()) {
        files.push_back(entry->file);
        try {
            const JsonDocument document = JsonDocument::read(entry->path, entry->file);
            if (settingsType) {
                add(collectRecord(document, *settingsType, settings));
                if (settings)
                    checkRules(*settingsType, settings, entry->file, "", problems,
                               RuleContext{index});
            }
        } catch (const ContentError& e) {
            problems.push_back(e.problem());
        }
    }

    // Report order, then the order found; a problem met twice (a prefab's fault seen through a
    // scene's instance and in the prefab's own check) is given once.
    std::unordered_map<std::string_view, std::size_t> rankOf;
    for (const std::string& file : files) rankOf.emplace(file, rankOf.size());
    auto rank = [&](const std::string& file) {
        auto it = rankOf.find(file);
        return it == rankOf.end() ? files.size() : it->second;
    };
    std::stable_sort(problems.begin(), problems.end(), [&](const Problem& a, const Problem& b) {
        return rank(a.file) < rank(b.file);
    });
    // What the index skipped comes first: it is about the folder, before any file in it.
    std::vector<Problem> once(index.skipped().begin(), index.skipped().end());
    std::unordered_set<std::string> seen;
    for (Problem& p : problems)
        if (seen.insert(p.text()).second) once.push_back(std::move(p));
    return once;
}

}  // namespace

std::vector<Problem> checkContent(const ContentIndex& index, Engine& engine,
                                  const TypeDesc* settingsType) {
    return check(index, engine, settingsType, nullptr);
}

std::vector<Problem> checkContent(const ContentIndex& index, Engine& engine,
                                  const TypeDesc& settingsType, void* settings) {
    return check(index, engine, &settingsType, settings);
}

}  // namespace engine::content
