// The load-wide half of the builder (object_builder.h): scene files, prefab files and their
// instances and templates, progress, and the second pass that resolves references.
#include "platform/content/object_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine::content::detail {

using simdjson::dom::element;
using simdjson::dom::element_type;

Build::Build(const ContentIndex& index, DetachedScene& scene, Faults& faults,
             LoadProgress* progress)
    : index_(index), scene_(scene), faults_(faults), progress_(progress) {}

// Tries the short list of types already met before asking the registry. Unknown names are not
// remembered, so each use of one asks the registry again.
const TypeDesc* Build::componentType(std::string_view name) {
    for (const auto& [known, type] : types_)
        if (known.size() == name.size() && known == name) return type;
    const TypeDesc* type = TypeRegistry::global().find(name);
    constexpr std::size_t kRemembered = 32;  // beyond that, the registry's own lookup
    if (type && types_.size() < kRemembered) types_.emplace_back(std::string(name), type);
    return type;
}

void Build::objectBuilt() {
    // Reports and looks for cancellation once per chunk_ objects, not for each one.
    if (++built_ % chunk_ != 0 || !progress_) return;
    // Objects take the share from 0.1 to 0.9: with 320 of 640 built this reports 0.5. total_ is at
    // least 1 whenever there is a progress to report to.
    progress_->report(0.1f + 0.8f * static_cast<float>(built_) / static_cast<float>(total_));
    if (progress_->cancelled()) throw BuildCancelled{};
}

// Builds all objects, then resolves the file's references, then fills the templates its fields
// asked for. An empty root object is a scene without objects.
void Build::buildScene(const JsonDocument& document, BuildRecord* record) {
    FileBuild file(*this, document, record);
    const element root = document.root();
    if (root.type() != element_type::OBJECT) {
        wrongType(file, "a scene ({\"objects\": [...]})", root);
        return;
    }
    const simdjson::dom::object members = as<simdjson::dom::object>(root);
    for (auto [key, value] : members) {
        Step step(file.pointer(), key);
        if (key != "objects") {
            file.fail(unknownKey(key, "objects"));
            continue;
        }
        if (value.type() != element_type::ARRAY) {
            wrongType(file, "a list of objects", value);
            continue;
        }
        if (progress_) {  // counted only for a load that shows its progress
            total_ = std::max<std::size_t>(1, countObjects(value));
            // Gives about 64 reports for a large scene: 640 objects make chunks of 10. Below 128
            // objects the chunk is 1; it must not be 0, as objectBuilt divides by it.
            chunk_ = std::max<std::size_t>(1, total_ / 64);
            if (progress_->cancelled()) throw BuildCancelled{};
        }
        // Roughly one object in every few hundred bytes of a scene file (the table grows when
        // there are more; a tight one is quicker to walk).
        file.expectObjects(progress_ ? total_ : document.sizeInBytes() / 512);
        file.countProgress(true);
        std::size_t i = 0;
        for (element object : as<simdjson::dom::array>(value)) {
            Step at(file.pointer(), i++);
            file.buildObject(object, nullptr, nullptr);
        }
        file.countProgress(false);
    }
    // Only now are all ids of the file known, so a reference may name an object that comes later
    // in it.
    file.resolveReferences();
    if (progress_) {
        progress_->report(0.9f);
        if (progress_->cancelled()) throw BuildCancelled{};
    }
    buildTemplates();
    if (progress_) progress_->report(1.f);
}

void Build::buildPrefab(const ContentIndex::Entry& prefab, BuildRecord* record) {
    // Set here as well as in FileBuild, so the record names its file even when that file cannot be
    // read and no FileBuild is made.
    if (record) record->file = prefab.file;
    // Nothing in a file asks for this template; faults of the name itself are the file's.
    FieldContext asker(faults_, prefab.file, &index_);
    templateFor(asker, prefab.name, record);
    buildTemplates();
}

// The map entry is made before the file is read and stays after a failure, with no document in it.
// A later request finds it and returns null without reporting the same faults again. The keys are
// views of the names in the content index, which must outlive the build.
const Build::PrefabFile* Build::prefabFile(const ContentIndex::Entry& prefab) {
    auto it = prefabFiles_.find(std::string_view(prefab.name));
    if (it != prefabFiles_.end()) return it->second->document ? it->second.get() : nullptr;
    auto& file = prefabFiles_[prefab.name];
    file = std::make_unique<PrefabFile>();
    try {
        file->document.emplace(JsonDocument::read(prefab.path, prefab.file));
    } catch (const ContentError& e) {
        faults_.add(e.problem());
        return nullptr;
    }
    const JsonDocument& document = *file->document;
    const element root = document.root();
    bool ok = true, found = false;
    if (root.type() != element_type::OBJECT) {
        ok = faults_.add(
            document.problem("", std::string("expected a prefab ({\"object\": {...}}), found ") +
                                     jsonTypeName(root.type())));
    } else {
        for (auto [key, value] : as<simdjson::dom::object>(root)) {
            if (key == "object") {
                file->object = value;
                found = true;
            } else {
                ok = faults_.add(
                    document.problem(pointerAppend("", key), unknownKey(key, "object")));
            }
        }
        if (!found)
            ok =
                faults_.add(document.problem("", "a prefab holds one object: {\"object\": {...}}"));
    }
    // An unknown key beside a good 'object' rejects the prefab too. Dropping the document is what
    // marks the entry as failed for later requests.
    if (!ok || !found) {
        file->document.reset();
        return nullptr;
    }
    return file.get();
}

// Each copy is built from the parsed file again with a FileBuild of its own, so its ids are
// separate and two copies of one prefab do not clash. Null means the fault has been reported,
// either here or when the prefab's file was first read.
GameObject* Build::instantiate(FileBuild& from, std::string_view name, Transform* parent,
                               GameObject* into) {
    // If A holds B and B holds A, the chain is A, B when A is asked for again, and the message
    // shows "A -> B -> A". Starting at the match leaves out outer prefabs that are not part of the
    // loop.
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i] != name) continue;
        std::string path;
        for (std::size_t j = i; j < chain_.size(); ++j) path += std::string(chain_[j]) + " -> ";
        from.fail("prefab '" + std::string(name) + "' contains itself (" + path +
                  std::string(name) + ")");
        return nullptr;
    }
    std::string why;
    const ContentIndex::Entry* prefab = index_.prefab(name, &why);
    if (!prefab) {
        from.fail(why);
        return nullptr;
    }
    const PrefabFile* file = prefabFile(*prefab);
    if (!file) return nullptr;
    // Tested for each copy because it is copies that multiply: three levels of prefabs with 100
    // instances each already ask for a million objects.
    if (scene_.objectCount() >= kMaxObjects) {
        from.fail("the scene would hold more than " + std::to_string(kMaxObjects) +
                  " objects (prefab instances inside prefab instances multiply)");
        return nullptr;
    }
    chain_.push_back(prefab->name);
    // No record is passed: the components of a copy are not recorded for the file that asks for
    // it.
    FileBuild inner(*this, *file->document, nullptr);
    GameObject* object = nullptr;
    {
        Step step(inner.pointer(), "object");
        object = inner.buildObject(file->object, parent, into);
    }
    // Must run before `inner` goes away with its queue and ids. References in a prefab reach only
    // objects of this same copy.
    inner.resolveReferences();
    chain_.pop_back();
    return object;
}

// Returns one shared root per prefab and reads no file here. The root is entered in templates_ at
// once, so prefabs whose fields name each other, or themselves, find it and do not loop.
GameObject* Build::templateFor(FieldContext& from, std::string_view name, BuildRecord* record) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    std::string why;
    const ContentIndex::Entry* prefab = index_.prefab(name, &why);
    if (!prefab) {
        from.fail(why);
        return nullptr;
    }
    // Made now so that fields can point at it; filled from its file once this file is done.
    GameObject& root = scene_.createTemplate(prefab->name);
    templates_.emplace(std::string_view(prefab->name), &root);
    queue_.push_back({prefab, &root, record});
    return &root;
}

void Build::buildTemplates() {
    // By index, with the size read each round: filling a template can queue more of them.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // A copy, since a push to queue_ during the build may move its elements.
        const QueuedTemplate queued = queue_[i];
        const PrefabFile* file = prefabFile(*queued.prefab);
        // The faults were reported when the file was read; the root stays as an empty template.
        if (!file) continue;
        // The template counts as the outermost prefab being built, so an instance of itself
        // anywhere inside is caught by instantiate.
        chain_.assign(1, queued.prefab->name);
        FileBuild inner(*this, *file->document, queued.record);
        {
            Step step(inner.pointer(), "object");
            inner.buildObject(file->object, nullptr, queued.root);
        }
        inner.resolveReferences();
        chain_.clear();
        // Objects in templates do not count towards progress, so cancellation is looked for here,
        // after each one.
        if (progress_ && progress_->cancelled()) throw BuildCancelled{};
    }
}

// ---- references ----

namespace {

// Reads back the id a reference field holds, null when it holds none. store() uses it to learn
// whether the field accepted a component.
ObjectId storedId(const FieldCodec& codec, void* field) {
    ObjectId got;
    codec.visitRefs(field, [&got](ObjectId& id) { got = id; });
    return got;
}

// Stores `c` when it is of the field's type; false (and the field null) when not.
bool store(const FieldCodec& codec, void* field, const Component& c) {
    codec.setReference(field, c.id());
    return !storedId(codec, field).isNull();
}

}  // namespace

// The queue is emptied, so a second call does nothing.
void FileBuild::resolveReferences() {
    for (const PendingReference& ref : pending_) resolve(ref);
    pending_.clear();
}

// Fills one field in one of three ways: with the object itself, with its first component that fits
// the field, or with the component type the reference names. Whatever goes wrong is reported at
// the reference's own place in the file.
void FileBuild::resolve(const PendingReference& ref) {
    const auto* slot = ids_.find(ref.id);
    if (!slot) {
        failAt(ref, "no object has the id '" + std::string(ref.id) + "'");
        return;
    }
    GameObject* object = slot->value.object;
    if (!object) return;  // that object is at fault already
    const FieldCodec& codec = *ref.codec;
    const TypeDesc* target = codec.referenceTarget();
    auto missing = [&](const std::string& what) {
        failAt(ref, "object '" + std::string(ref.id) + "' (" + object->name() + ") has no " + what);
    };
    // No target type means the field refers to objects, where a component name makes no sense.
    if (!target) {
        if (!ref.component.empty()) {
            failAt(ref, "'component' is for references to components; this field is " +
                            codec.typeName());
            return;
        }
        // The cast selects the id() that Object declares.
        codec.setReference(ref.field, static_cast<const Object&>(*object).id());
        return;
    }
    const TypeDesc* named = target;
    if (!ref.component.empty()) {
        named = TypeRegistry::global().find(ref.component);
        if (!named) {
            failAt(ref, "unknown component type '" + std::string(ref.component) + "'");
            return;
        }
    }
    // Also the case when no component is named. The first one that fits, in the object's component
    // order, wins.
    if (named == target) {
        // Any component that is a `target`, derived types included.
        for (const auto& c : object->components())
            if (store(codec, ref.field, *c)) return;
        return missing(target->name());
    }
    // A named type is matched exactly, by its descriptor, so types derived from it are passed
    // over. For a field that takes any collider, naming "MeshCollider" skips another collider that
    // comes earlier on the object.
    for (const auto& c : object->components()) {
        if (&c->type() != named) continue;
        if (store(codec, ref.field, *c)) return;
        // The object has the named component, but the field's type does not accept it.
        failAt(ref, "a " + named->name() + " does not go in a " + codec.typeName() + " field");
        return;
    }
    missing(named->name());
}

}  // namespace engine::content::detail
