/*
 * Turns the parsed JSON of a content file into live game objects, components and field values.
 * buildObject sorts an object's keys into slots, creates the object or has the shared Build
 * instantiate a prefab, applies the remaining keys and recurses into the children, while
 * buildComponent creates one component and fills its fields. Step scopes keep the current JSON
 * pointer, so a fault names its place and the siblings after it are still built. Ids are entered
 * as objects appear and references are only queued, so a reference may name an id further down the
 * file. When a record is given, it collects component places, prefab names and faulty components.
 */
#include "platform/content/object_builder.h"

#include <algorithm>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine::content::detail {

using simdjson::dom::element;
using simdjson::dom::element_type;

namespace {

// Text for fault messages only; recognition goes by the table in slotOf, so a new key has to be
// added to both.
constexpr std::string_view kObjectKeys =
    "id, name, tag, active, transform, components, children, prefab";
constexpr std::string_view kInstanceKeys = "id, name, tag, active, transform, prefab";

// The order must match the names in slotOf, whose index is returned as the slot; kSlots stays last
// because it sizes the arrays.
enum Slot { kId, kName, kTag, kActive, kTransform, kComponents, kChildren, kPrefab, kSlots };

int slotOf(std::string_view key) {
    // Reading key[0] is safe for an empty key, because no name has length zero and the size test
    // fails first.
    static constexpr std::string_view names[kSlots] = {
        "id", "name", "tag", "active", "transform", "components", "children", "prefab"};
    // Every object names a few of these: the length and first letter rule out the others.
    for (int i = 0; i < kSlots; ++i)
        if (names[i].size() == key.size() && names[i][0] == key[0] && names[i] == key) return i;
    return -1;
}

bool isComponentKey(std::string_view key) {
    return key == "type" || key == "enabled";
}

// Keeps the object depth across prefab instances in bounds.
struct DepthGuard {
    // A reference to the Build's own counter, so nested prefab instances add to the same depth.
    // The destructor undoes the increment on every way out, the early return at the limit
    // included.
    int& depth;
    explicit DepthGuard(int& d) : depth(++d) {}
    ~DepthGuard() { --depth; }
};

// The component types that share the unknown name's last word ("MeshCollider": the types
// ending in "Collider"), so a designer sees which ones there are.
std::string unknownTypeMessage(std::string_view name) {
    std::string message = "unknown component type '" + std::string(name) + "'";
    // For "MeshCollider" the scan stops at after = 5, just past the 'C' at index 4, so the last
    // word is "Collider".
    std::size_t after = name.size();  // one past the last word's capital
    while (after > 0 && !(name[after - 1] >= 'A' && name[after - 1] <= 'Z')) --after;
    // With no capital, or fewer than two characters after the last one ("PointX"), the ending is
    // too short to say which types are related.
    if (after == 0 || name.size() - after < 2) return message;
    const std::string_view last = name.substr(after - 1);
    std::vector<std::string_view> kin;
    for (const TypeDesc* t : TypeRegistry::global().all()) {
        const std::string& n = t->name();
        if (t->isComponent() && n.size() >= last.size() &&
            std::string_view(n).substr(n.size() - last.size()) == last)
            kin.push_back(n);
    }
    if (kin.empty()) return message;
    std::sort(kin.begin(), kin.end());
    message += " (the " + std::string(last) + " types are ";
    for (std::size_t i = 0; i < kin.size(); ++i) {
        // Three names read "A, B and C"; with two, only the " and " is used.
        if (i > 0) message += i + 1 == kin.size() ? " and " : ", ";
        message += kin[i];
    }
    return message + ")";
}

}  // namespace

// `record` may be null, and then nothing is recorded. Faults, index, asset cache and depth belong
// to the Build, so they are shared by the files it builds.
FileBuild::FileBuild(Build& build, const JsonDocument& document, BuildRecord* record)
    : FieldContext(build.faults_, document.file(), &build.index_),
      build_(build),
      record_(record),
      document_(document) {
    setAssetCache(&build.assets_);
    if (record_) record_->file = document.file();
}

// Searches the document from its root, a cost paid only once there is a fault to place. `trim`
// drops that many steps from the end: with 1, "/children/0/id" becomes "/children/0". Text that is
// not found gives an empty pointer.
std::string FileBuild::pointerOf(const char* data, std::size_t trim) const {
    Pointer found;
    if (!findString(document_.root(), data, found)) return {};
    found.pop(found.size() >= trim ? found.size() - trim : 0);
    return found.text();
}

// For references that fail after their component was read, when the current pointer no longer
// tells where they stood. A bare reference is itself the string at fault; otherwise the last step
// is dropped to name the value around the id.
bool FileBuild::failAt(const PendingReference& ref, std::string message) {
    markFaulty(ref.owner);
    return faults().add({file(), pointerOf(ref.id.data(), ref.bare ? 0 : 1), std::move(message)});
}

void FileBuild::markFaulty(ObjectId component) {
    if (record_ && !component.isNull()) record_->componentsWithFaults.insert(component);
}

GameObject* FileBuild::buildObject(element value, Transform* parent, GameObject* into) {
    DepthGuard depth(build_.depth_);
    if (depth.depth > Build::kMaxObjectDepth) {
        fail("objects nest deeper than " + std::to_string(Build::kMaxObjectDepth) +
             " levels (through prefab instances)");
        return nullptr;
    }
    if (value.type() != element_type::OBJECT) {
        wrongType(*this, "an object", value);
        return nullptr;
    }
    // An entry of `slots` has a meaning only where `given` is true. Collecting the keys first
    // makes their order in the file irrelevant: 'prefab' decides how the object is made even when
    // it comes last.
    element slots[kSlots];
    bool given[kSlots] = {};
    for (auto [key, member] : as<simdjson::dom::object>(value)) {
        const int slot = slotOf(key);
        if (slot < 0) {
            Step step(pointer(), key);
            fail(unknownKey(key, kObjectKeys));
            continue;
        }
        slots[slot] = member;
        given[slot] = true;
    }

    GameObject* object = nullptr;
    if (given[kPrefab]) {
        for (int slot : {kComponents, kChildren}) {
            if (!given[slot]) continue;
            const std::string_view key = slot == kComponents ? "components" : "children";
            Step step(pointer(), key);
            fail("a prefab instance takes no '" + std::string(key) +
                 "' (allowed: " + std::string(kInstanceKeys) + ")");
        }
        std::string_view prefab;
        Step step(pointer(), "prefab");
        if (readText(*this, slots[kPrefab], prefab)) {
            // Recorded before the instantiation, so a prefab that fails to build is named too.
            if (record_) record_->prefabsNamed.emplace_back(prefab);
            object = build_.instantiate(*this, prefab, parent, into);
        }
    } else {
        std::string_view name = "GameObject";
        if (given[kName]) {
            Step step(pointer(), "name");
            if (!readText(*this, slots[kName], name)) name = "GameObject";
        }
        if (into) {
            into->setName(std::string(name));
            object = into;
        } else {
            object = &build_.scene_.createObject(std::string(name), parent);
        }
    }
    // Done before the null check, so the id of an instance that could not be built is still
    // entered and a second use of it is still reported.
    if (given[kId]) registerId(slots[kId], object);
    if (!object) return nullptr;
    // The instance brings its template's name, so the name given here has to be set afterwards; a
    // plain object got its name above.
    if (given[kPrefab] && given[kName]) {
        Step step(pointer(), "name");
        std::string_view name;
        if (readText(*this, slots[kName], name)) object->setName(std::string(name));
    }
    if (given[kTag]) {
        Step step(pointer(), "tag");
        std::string_view tag;
        if (readText(*this, slots[kTag], tag)) object->setTag(std::string(tag));
    }
    if (given[kActive]) {
        Step step(pointer(), "active");
        bool active = true;
        if (readBool(*this, slots[kActive], active)) DetachedScene::setActiveSelf(*object, active);
    }
    if (given[kTransform]) {
        Step step(pointer(), "transform");
        readTransform(object->transform(), slots[kTransform]);
    }
    if (counting_) build_.objectBuilt();
    // Components and children were refused above for an instance, so nothing is left to read.
    if (given[kPrefab]) return object;

    if (given[kComponents]) {
        Step step(pointer(), "components");
        if (slots[kComponents].type() != element_type::ARRAY) {
            wrongType(*this, "a list of components", slots[kComponents]);
        } else {
            const simdjson::dom::array components = as<simdjson::dom::array>(slots[kComponents]);
            // Counts what the object already has: one component present and three listed reserve
            // room for four.
            DetachedScene::reserveComponents(*object,
                                             object->components().size() + components.size());
            std::size_t i = 0;
            for (element component : components) {
                // The index advances for a faulty entry too, so later pointers still match the
                // file.
                Step at(pointer(), i++);
                buildComponent(*object, component);
            }
        }
    }
    if (given[kChildren]) {
        Step step(pointer(), "children");
        if (slots[kChildren].type() != element_type::ARRAY) {
            wrongType(*this, "a list of objects", slots[kChildren]);
        } else {
            std::size_t i = 0;
            for (element child : as<simdjson::dom::array>(slots[kChildren])) {
                Step at(pointer(), i++);
                // The result is ignored: a child that fails has reported its fault, and its
                // siblings are still built.
                buildObject(child, &object->transform(), nullptr);
            }
        }
    }
    return object;
}

void FileBuild::registerId(element value, GameObject* object) {
    Step step(pointer(), "id");
    std::string_view id;
    if (!readText(*this, value, id)) return;
    if (id.empty()) {
        fail("an id is not empty");
        return;
    }
    // The first object keeps the id; a duplicate is reported and does not replace it.
    auto [slot, added] = ids_.tryEmplace(id, IdEntry{object});
    if (!added)  // the first one's place is found again from its text, only now
        fail("duplicate id '" + std::string(id) + "' (first at " + pointerOf(slot->data, 1) + ")");
}

// A key that is absent or malformed leaves that part of the transform as it was, which lets a
// prefab instance override its position alone.
void FileBuild::readTransform(Transform& transform, element value) {
    if (value.type() != element_type::OBJECT) {
        wrongType(*this, "a transform", value);
        return;
    }
    for (auto [key, member] : as<simdjson::dom::object>(value)) {
        Step step(pointer(), key);
        float f[3];
        if (key == "position") {
            if (readFloats(*this, member, "vector3", f, 3))
                transform.setLocalPosition({f[0], f[1], f[2]});
        } else if (key == "rotation") {
            if (readFloats(*this, member, "rotation (Euler degrees)", f, 3))
                transform.setLocalEulerAngles({f[0], f[1], f[2]});
        } else if (key == "scale") {
            if (readFloats(*this, member, "vector3", f, 3))
                transform.setLocalScale({f[0], f[1], f[2]});
        } else {
            fail(unknownKey(key, "position, rotation, scale"));
        }
    }
}

void FileBuild::buildComponent(GameObject& object, element value) {
    if (value.type() != element_type::OBJECT) {
        wrongType(*this, "a component", value);
        return;
    }
    const simdjson::dom::object members = as<simdjson::dom::object>(value);
    // Taken before anything is read, so the comparison at the end also catches a bad 'enabled' or
    // an unknown field.
    const std::size_t faultsBefore = faults().count();
    // One pass finds both keys the builder reads itself (a key is given once: the parser saw).
    element typeValue, enabled;
    bool hasType = false, hasEnabled = false;
    for (auto [key, member] : members) {
        if (key == "type")
            typeValue = member, hasType = true;
        else if (key == "enabled")
            enabled = member, hasEnabled = true;
    }
    if (!hasType) {
        fail("a component needs a 'type'");
        return;
    }
    const TypeDesc* type = nullptr;
    {
        Step step(pointer(), "type");
        std::string_view name;
        if (!readText(*this, typeValue, name)) return;
        // Caught before the lookup, since creating the type here would give the object a second
        // Transform.
        if (name == typeOf<Transform>().name()) {
            fail("every object has its Transform; give its values in 'transform'");
            return;
        }
        type = build_.componentType(name);
        if (!type) {
            fail(unknownTypeMessage(name));
            return;
        }
        if (!type->isComponent()) {
            fail("'" + std::string(name) + "' is a record type, not a component");
            return;
        }
    }
    Component& component = type->create(object);
    // References queued while the fields are read take this id as their owner, so it is set before
    // readFields and cleared after it.
    currentComponent_ = component.id();
    if (hasEnabled) {
        Step step(pointer(), "enabled");
        bool on = true;
        // This test also guards the static_cast below, which is valid only for a Behaviour.
        if (!type->isBehaviour())
            fail("'enabled' is for behaviours only, and " + type->name() + " is not one");
        else if (readBool(*this, enabled, on))
            DetachedScene::setEnabled(static_cast<Behaviour&>(component), on);
    }
    readFields(*this, *type, type->self(component), members, isComponentKey);
    currentComponent_ = {};
    if (record_) {
        // The inner steps have ended, so the pointer is that of the component itself, such as
        // "/components/0".
        record_->componentPointers.emplace(component.id(), pointer().text());
        if (faults().count() != faultsBefore) markFaulty(component.id());
    }
}

bool FileBuild::reference(const FieldCodec& codec, void* field, std::string_view id,
                          std::string_view component, bool bare) {
    // Returning true means queued, not resolved. The field is held by address, so its component
    // must stay in place until the queue is worked through.
    pending_.push_back({&codec, field, id, component, bare, currentComponent_});
    return true;
}

GameObject* FileBuild::prefabTemplate(std::string_view name) {
    if (record_) record_->prefabsNamed.emplace_back(name);
    return build_.templateFor(*this, name);
}

// Counts the entries of a list and of the 'children' lists below it; anything but a list counts 0.
// Entries that are not objects count as well: [{"children": [{}, 5]}, {}] gives 2 + 2 = 4. What a
// prefab would bring in is not included, and the parser's depth limit bounds the recursion.
std::size_t countObjects(element objects) {
    if (objects.type() != element_type::ARRAY) return 0;
    std::size_t n = 0;
    for (element o : as<simdjson::dom::array>(objects)) {
        ++n;
        if (o.type() != element_type::OBJECT) continue;
        if (element children; member(as<simdjson::dom::object>(o), "children", children))
            n += countObjects(children);
    }
    return n;
}

}  // namespace engine::content::detail
