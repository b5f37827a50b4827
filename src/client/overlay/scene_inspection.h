#pragma once
// What the developer overlay shows of one game object: its name, tag and active state, and
// each component with the current value of every described field (through the type
// registry), as plain data that the drawing code only lays out.
//
// Records and lists open into rows of their own, one level deeper ("alphaControll" then
// "idleAlpha"; "lvls" then "[0]", "[1]", ...), up to kMaxInspectDepth levels and
// kMaxListRows elements per list. A transform, which the engine keeps outside the registry,
// shows its local position, rotation (Euler degrees) and scale, and its world position.
//
// The view points into the live objects (`FieldRow::address`), so it is good for the frame it
// was made in only: gather, draw, drop.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class FieldCodec;
class GameObject;
}  // namespace engine

namespace client {

inline constexpr int kMaxInspectDepth = 6;
inline constexpr std::size_t kMaxListRows = 64;

struct FieldRow {
    std::string name;   // "radius", "idleAlpha", "[2]"
    std::string value;  // fieldText(); "+ 12 more" on the row that cuts a long list short
    int depth = 0;      // 0 for the component's own fields
    // Set for bool, int and float fields, which the overlay can edit in place: write through
    // `codec->set(address, value)`.
    void* address = nullptr;
    const engine::FieldCodec* codec = nullptr;
};

struct ComponentView {
    std::string type;             // the registry's name: "Rider", "Transform"
    std::optional<bool> enabled;  // behaviours only
    std::vector<FieldRow> fields;
};

struct ObjectView {
    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    std::size_t childCount = 0;
    std::vector<ComponentView> components;  // in the object's order, the transform first
};

ObjectView inspectObject(engine::GameObject& object);

// The rows of one described value (a component's or a record's fields) at `depth`.
void appendFieldRows(const engine::FieldCodec& codec, void* value, std::string name, int depth,
                     std::vector<FieldRow>& out);

}  // namespace client
