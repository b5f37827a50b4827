// The comparison builder: the same scene file read with nlohmann-json and built with the same
// engine calls and registry codecs as the scene loader. It is what one would write first: walk
// the tree, look every key up, and resolve references once the file is built.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "content_bench_support.h"
#include "platform/content/asset_kinds.h"
#include "platform/content/content_index.h"
#include "platform/core/behaviour.h"
#include "platform/core/detached_scene.h"
#include "platform/core/type_registry.h"

namespace contentbench {

namespace {

using engine::Component;
using engine::DetachedScene;
using engine::FieldCodec;
using engine::FieldKind;
using engine::GameObject;
using engine::Transform;
using engine::TypeDesc;
using engine::TypeRegistry;
using engine::Value;
using engine::content::ContentIndex;
using json = nlohmann::json;

// The ids of one file (a prefab copy has its own) and the references waiting for them.
struct Scope {
    // A reference read but not yet set. `field` is a raw address inside a component, record or
    // list element, so that storage must not move or be freed before resolve() writes to it.
    struct Pending {
        const FieldCodec* codec;
        void* field;
        std::string id, component;
    };
    // Filled by buildObject(). If an id occurs twice in one file, the later object replaces the
    // earlier one.
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<Pending> refs;
};

// Builds one scene. buildObject() creates objects and reads their components, setField() walks the
// values and may queue references in the current Scope, and resolve() sets those once the objects
// of that scope exist. The two maps let a prefab used many times be parsed once and made into a
// template once.
class Builder {
public:
    Builder(const ContentIndex& index, DetachedScene& scene) : index_(index), scene_(scene) {}

    // Resolving comes last because a reference may name an object further down the file. A file
    // without "objects" throws from at().
    void buildScene(const json& file) {
        Scope scope;
        for (const json& object : file.at("objects")) buildObject(object, nullptr, scope, nullptr);
        resolve(scope);
    }

private:
    // Returns the root object of a prefab's tree, reading and parsing the file at first use. The
    // result points into prefabs_. That stays valid while nested prefabs are added, because an
    // unordered_map does not move its elements when it grows.
    const json& prefab(const std::string& name) {
        auto it = prefabs_.find(name);
        if (it == prefabs_.end()) {
            const auto* entry = index_.prefab(name);
            if (!entry) throw std::runtime_error("no prefab " + name);
            it = prefabs_.emplace(name, json::parse(readFile(entry->path))).first;
        }
        return it->second.at("object");
    }

    // Makes one object and its subtree in one of three ways: as a copy of a prefab, by filling the
    // existing object `into` (a template's root), or as a new object under `parent`. Ids and
    // references go to `scope`.
    GameObject& buildObject(const json& o, Transform* parent, Scope& scope, GameObject* into) {
        GameObject* object = nullptr;
        if (auto p = o.find("prefab"); p != o.end()) {
            // The copy gets a scope of its own, so the same prefab can be placed many times
            // without its ids clashing with each other or with the surrounding file.
            Scope inner;
            object = &buildObject(prefab(p->get<std::string>()), parent, inner, nullptr);
            resolve(inner);
            if (auto name = o.find("name"); name != o.end())
                object->setName(name->get<std::string>());
        } else if (into) {
            object = into;
            object->setName(o.value("name", "GameObject"));
        } else {
            object = &scene_.createObject(o.value("name", "GameObject"), parent);
        }
        // For a prefab copy this enters its root under the id given by the surrounding file. The
        // ids inside the prefab stay unknown there.
        if (auto id = o.find("id"); id != o.end()) scope.ids[id->get<std::string>()] = object;
        if (auto tag = o.find("tag"); tag != o.end()) object->setTag(tag->get<std::string>());
        if (auto active = o.find("active"); active != o.end())
            DetachedScene::setActiveSelf(*object, active->get<bool>());
        if (auto t = o.find("transform"); t != o.end()) readTransform(object->transform(), *t);
        // A copy already has the components and children of its prefab. Beside "prefab", just the
        // name, id, tag, active flag and transform are read.
        if (o.contains("prefab")) return *object;
        if (auto components = o.find("components"); components != o.end())
            for (const json& c : *components) buildComponent(*object, c, scope);
        if (auto children = o.find("children"); children != o.end())
            for (const json& c : *children) buildObject(c, &object->transform(), scope, nullptr);
        return *object;
    }

    // A missing element throws from at(); elements after the third are ignored.
    static glm::vec3 vec3(const json& v) {
        return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
    }
    // Parts that are absent keep their present value, so a prefab copy can override its position
    // and keep the prefab's rotation and scale.
    static void readTransform(Transform& t, const json& v) {
        if (auto p = v.find("position"); p != v.end()) t.setLocalPosition(vec3(*p));
        if (auto r = v.find("rotation"); r != v.end()) t.setLocalEulerAngles(vec3(*r));
        if (auto s = v.find("scale"); s != v.end()) t.setLocalScale(vec3(*s));
    }

    // Creates the component, then sets a field for each key of its JSON object. `self` is the base
    // from which each field descriptor works out its address.
    void buildComponent(GameObject& object, const json& c, Scope& scope) {
        const std::string& typeName = c.at("type").get_ref<const std::string&>();
        const TypeDesc* type = TypeRegistry::global().find(typeName);
        if (!type) throw std::runtime_error("unknown component type " + typeName);
        Component& component = type->create(object);
        void* self = type->self(component);
        // nlohmann::json keeps object keys sorted by default, so fields are set in key order, not
        // in the order of the file.
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                DetachedScene::setEnabled(static_cast<engine::Behaviour&>(component),
                                          it.value().get<bool>());
                continue;
            }
            const engine::FieldDesc* field = type->field(it.key());
            if (!field) throw std::runtime_error("unknown field " + it.key());
            setField(*field->codec, field->address(self), it.value(), scope);
        }
    }

    // Writes one JSON value into the field at `field`, converting it as the codec's kind asks.
    // Lists and records come back here for their elements and members. A JSON value of the wrong
    // type throws inside get(); a value the codec refuses ends in the throw at the bottom.
    void setField(const FieldCodec& codec, void* field, const json& v, Scope& scope) {
        bool ok = true;
        switch (codec.kind()) {
            case FieldKind::Bool:
                ok = codec.set(field, Value(std::in_place_type<bool>, v.get<bool>()));
                break;
            case FieldKind::Int:
                ok = codec.set(field, Value(std::in_place_type<int>, v.get<int>()));
                break;
            case FieldKind::Float:
                ok = codec.set(field, Value(std::in_place_type<float>, v.get<float>()));
                break;
            case FieldKind::Text:
                ok = codec.set(field, Value(std::in_place_type<std::string>, v.get<std::string>()));
                break;
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4:
            case FieldKind::Rotation: {
                // Room for the largest of these kinds. The array must have exactly floatCount()
                // numbers; with any other length the loop is skipped and the field is left
                // untouched.
                float f[4] = {};
                const int n = codec.floatCount();
                if (!v.is_array() || v.size() != static_cast<std::size_t>(n)) ok = false;
                for (int i = 0; ok && i < n; ++i)
                    f[i] = v[static_cast<std::size_t>(i)].get<float>();
                if (ok) codec.setFloats(field, f);
                break;
            }
            case FieldKind::Enum: {
                // An enumeration may be given by name or by number. A name becomes its position in
                // enumNames(), so the third name gives 2. A name not found stays -1, and
                // codec.set() decides whether that is accepted.
                int number = -1;
                if (v.is_string()) {
                    const auto names = codec.enumNames();
                    for (std::size_t i = 0; i < names.size(); ++i)
                        if (names[i] == v.get_ref<const std::string&>())
                            number = static_cast<int>(i);
                } else {
                    number = v.get<int>();
                }
                ok = codec.set(field, Value(std::in_place_type<int>, number));
                break;
            }
            case FieldKind::Reference:
                reference(codec, field, v, scope);
                break;
            case FieldKind::List:
                // The list gets its final size before any element address is taken. Growing it
                // element by element could move the storage and leave queued references pointing
                // at old addresses.
                codec.resize(field, v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    setField(*codec.element(), codec.at(field, i), v[i], scope);
                break;
            case FieldKind::Record:
                record(codec, field, v, scope);
                break;
        }
        if (!ok) throw std::runtime_error("a value does not fit its field");
    }

    // Accepts null, which leaves the field as it is, a bare id string, {"prefab": name}, or
    // {"ref": id} with an optional "component". The id forms wait for resolve(); a prefab's
    // template has its id at once, so that form is set here.
    void reference(const FieldCodec& codec, void* field, const json& v, Scope& scope) {
        if (v.is_null()) return;
        if (v.is_string()) {
            scope.refs.push_back({&codec, field, v.get<std::string>(), {}});
        } else if (auto p = v.find("prefab"); p != v.end()) {
            codec.setReference(field, templateFor(p->get<std::string>()).id());
        } else {
            scope.refs.push_back({&codec, field, v.at("ref").get<std::string>(),
                                  v.value("component", std::string())});
        }
    }

    // A record is either {"asset": name}, where the filler registered for the record type fills it
    // from the asset's name and path, or a plain object whose keys are fields. With "asset"
    // present, other keys are not read.
    void record(const FieldCodec& codec, void* field, const json& v, Scope& scope) {
        const TypeDesc& type = *codec.record();
        if (auto asset = v.find("asset"); asset != v.end()) {
            const std::string name = asset->get<std::string>();
            const auto* entry = index_.asset(name);
            const auto* filler = engine::content::assetFiller(type);
            if (!entry || !filler) throw std::runtime_error("no asset " + name);
            (*filler)(name, entry->path, field);
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const engine::FieldDesc* f = type.field(it.key());
            if (!f) throw std::runtime_error("unknown field " + it.key());
            setField(*f->codec, f->address(field), it.value(), scope);
        }
    }

    // Returns the template object for a prefab that a field refers to, making it on first request.
    GameObject& templateFor(const std::string& name) {
        auto it = templates_.find(name);
        if (it != templates_.end()) return *it->second;
        GameObject& root = scene_.createTemplate(name);
        // Entered before the prefab is built, so a prefab that refers to itself, directly or
        // through another, finds this entry instead of recursing without end. Such a caller gets a
        // root still being filled, but needs just its id.
        templates_.emplace(name, &root);
        Scope inner;
        buildObject(prefab(name), nullptr, inner, &root);
        resolve(inner);
        return root;
    }

    // Sets the queued references of one file. It must run after all objects of the scope are
    // built, and ids of other scopes are not searched.
    static void resolve(Scope& scope) {
        for (const Scope::Pending& r : scope.refs) {
            auto it = scope.ids.find(r.id);
            if (it == scope.ids.end()) throw std::runtime_error("no object " + r.id);
            GameObject& target = *it->second;
            // The field's own target type applies unless the reference names a component. With no
            // type at all, the reference goes to the object itself.
            const TypeDesc* type = r.codec->referenceTarget();
            if (!r.component.empty()) type = TypeRegistry::global().find(r.component);
            if (!r.component.empty() && r.component == "Transform")
                type = &engine::typeOf<Transform>();
            if (!type) {
                r.codec->setReference(r.field, target.id());
                continue;
            }
            const Component* c = target.getComponent(*type);
            if (!c) throw std::runtime_error("no " + r.component + " on " + r.id);
            r.codec->setReference(r.field, c->id());
        }
    }

    const ContentIndex& index_;
    DetachedScene& scene_;
    std::unordered_map<std::string, json> prefabs_;
    // Pointers to roots created by scene_, which must outlive this builder.
    std::unordered_map<std::string, GameObject*> templates_;
};

}  // namespace

// The builder and its caches last for one call, so each build parses the scene text and reads its
// prefab files again.
void buildWithNlohmann(const std::string& text, const ContentIndex& index, DetachedScene& scene) {
    Builder(index, scene).buildScene(json::parse(text));
}

}  // namespace contentbench
