/*
 * Flattens a live game object into rows of text. inspectObject walks the components; appendRecord
 * and appendFieldRows call each other to open nested records and lists, each adding to the same
 * output vector. A parent's row is pushed before its children, so row order plus depth is enough
 * to draw the tree.
 */
#include "client/overlay/scene_inspection.h"

#include "client/overlay/field_text.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/transform.h"

namespace client {
namespace {

// Only these kinds get an address and codec in their row; the others are shown as text alone.
bool editable(engine::FieldKind kind) {
    return kind == engine::FieldKind::Bool || kind == engine::FieldKind::Int ||
           kind == engine::FieldKind::Float;
}

// `object` must be the start of an object of exactly `type`, since each field's address is worked
// out from it.
void appendRecord(const engine::TypeDesc& type, void* object, int depth,
                  std::vector<FieldRow>& out) {
    for (const engine::FieldDesc& f : type.fields())
        appendFieldRows(*f.codec, f.address(object), f.name, depth, out);
}

std::vector<FieldRow> transformRows(const engine::Transform& t) {
    auto row = [](std::string name, std::string value) {
        FieldRow r;
        r.name = std::move(name);
        r.value = std::move(value);
        return r;
    };
    return {row("localPosition", engine::shortNumbers(t.localPosition())),
            row("localRotation", engine::shortNumbers(t.localEulerAngles())),
            row("localScale", engine::shortNumbers(t.localScale())),
            row("position", engine::shortNumbers(t.position()))};
}

}  // namespace

// Recursion adds one to depth at each step: a list of records at depth 0 gives "[0]" at depth 1
// and that record's fields at depth 2.
void appendFieldRows(const engine::FieldCodec& codec, void* value, std::string name, int depth,
                     std::vector<FieldRow>& out) {
    FieldRow row;
    row.name = std::move(name);
    row.value = fieldText(codec, value);
    row.depth = depth;
    if (editable(codec.kind())) {
        row.address = value;
        row.codec = &codec;
    }
    out.push_back(std::move(row));
    // With a limit of 6, rows reach depth 5 at most; a record or list there still gets its summary
    // row but is not opened.
    if (depth + 1 >= kMaxInspectDepth) return;

    if (codec.kind() == engine::FieldKind::Record) {
        appendRecord(*codec.record(), value, depth + 1, out);
    } else if (codec.kind() == engine::FieldKind::List) {
        const std::size_t n = codec.size(value);
        const std::size_t shown = std::min(n, kMaxListRows);
        for (std::size_t i = 0; i < shown; ++i)
            appendFieldRows(*codec.element(), codec.at(value, i), "[" + std::to_string(i) + "]",
                            depth + 1, out);
        // A list of 70 elements shows [0] to [63], then "+ 6 more".
        if (shown < n) {
            FieldRow more;
            more.name = "...";
            more.value = "+ " + std::to_string(n - shown) + " more";
            more.depth = depth + 1;
            out.push_back(std::move(more));
        }
    }
}

ObjectView inspectObject(engine::GameObject& object) {
    ObjectView view;
    view.name = object.name();
    view.tag = object.tag();
    view.activeSelf = object.activeSelf();
    view.activeInHierarchy = object.activeInHierarchy();
    view.childCount = object.transform().childCount();
    for (const auto& owned : object.components()) {
        engine::Component& c = *owned;
        ComponentView cv;
        cv.type = c.type().name();
        // Stays empty for a component that is not a behaviour, which differs from a disabled one.
        if (const auto* b = dynamic_cast<const engine::Behaviour*>(&c)) cv.enabled = b->enabled();
        if (const auto* t = dynamic_cast<const engine::Transform*>(&c)) {
            cv.fields = transformRows(*t);
        } else {
            appendRecord(c.type(), c.type().self(c), 0, cv.fields);
        }
        view.components.push_back(std::move(cv));
    }
    return view;
}

}  // namespace client
