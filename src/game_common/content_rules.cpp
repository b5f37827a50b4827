/*
 * Shared checks for content rules, plus a walk that finds the scene calls stored in an object
 * tree. The walk goes from object to component to field by the registered type descriptions, so a
 * call in a field left out of them is not found. Problems go to the caller's report, and nothing
 * is kept between calls.
 */
#include "game_common/content_rules.h"

#include <algorithm>

#include "game_common/store_keys.h"
#include "platform/core/collider.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/ui/widget_event.h"

namespace outrider::rules {

namespace {

using CallVisitor = std::function<void(const engine::PersistentCall&)>;

// The calls inside one field's value: a call itself, the fields of a record, the elements of
// a list. Rules only read; the codec's element access is not const, the value is not changed.
void visitCalls(const engine::FieldCodec& codec, void* value, const CallVisitor& visit) {
    if (codec.kind() == engine::FieldKind::Record) {
        // Descriptors are compared by address, one per type. A call is itself a record, so this
        // test comes before the descent into fields, and a found call is not searched further.
        if (codec.record() == &engine::typeOf<engine::PersistentCall>()) {
            visit(*static_cast<const engine::PersistentCall*>(value));
            return;
        }
        for (const engine::FieldDesc& field : codec.record()->fields())
            visitCalls(*field.codec, field.address(value), visit);
    } else if (codec.kind() == engine::FieldKind::List) {
        // All elements share one kind, so a list of plain values is dismissed here once instead of
        // being walked element by element.
        const engine::FieldKind element = codec.element()->kind();
        if (element != engine::FieldKind::Record && element != engine::FieldKind::List) return;
        for (std::size_t i = 0, n = codec.size(value); i < n; ++i)
            visitCalls(*codec.element(), codec.at(value, i), visit);
    }
}

}  // namespace

void forEachSceneCall(const engine::GameObject& root, const CallVisitor& visit) {
    for (const auto& c : root.components()) {
        const engine::TypeDesc& type = c->type();
        void* self = type.self(const_cast<engine::Component&>(*c));
        for (const engine::FieldDesc& field : type.fields())
            visitCalls(*field.codec, field.address(self), visit);
    }
    // Depth first: an object's own calls are visited before those of its children.
    const engine::Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        forEachSceneCall(t.child(i)->gameObject(), visit);
}

bool hasTrigger(const engine::GameObject& object) {
    // One collider must be both a trigger and enabled; a solid one beside a disabled trigger does
    // not count.
    for (const engine::Collider* c : object.getComponents<engine::Collider>())
        if (c->isTrigger && c->enabled()) return true;
    return false;
}

bool isPersistentKey(std::string_view name) {
    return std::ranges::find(kPersistentKeys, name) != kPersistentKeys.end();
}

void sceneLoadedByName(std::string_view scene, std::string_view user, engine::RuleReport& report) {
    if (report.hasScene(scene)) return;
    report.problem("", std::string(user) + " loads the scene '" + std::string(scene) +
                           "' by name, and the content has no scene of that name");
}

std::string elementPath(std::string_view field, std::size_t index) {
    // The index counts from zero, so "lvls" with 2 gives "lvls/2", the third element.
    return std::string(field) + "/" + std::to_string(index);
}

}  // namespace outrider::rules
