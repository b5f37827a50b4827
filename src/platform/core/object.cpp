#include "platform/core/object.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct Directory {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that a zeroed id never resolves
    std::vector<std::uint32_t> free;
    std::size_t live = 0;

    ObjectId add(Object* o) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back({});
        }
        Slot& s = slots[index];
        s.object = o;
        ++s.generation;  // a fresh slot goes 0 -> 1; a reused one moves past every old handle
        ++live;
        return {index, s.generation};
    }

    void remove(ObjectId id) {
        Slot& s = slots[id.slot];
        s.object = nullptr;
        --live;
        // Retire a slot rather than let its generation wrap round to one an old handle holds.
        if (s.generation != std::numeric_limits<std::uint32_t>::max()) free.push_back(id.slot);
    }
};

Directory& directory() {
    static Directory d;
    return d;
}

}  // namespace

Object::Object() : id_(directory().add(this)) {}
Object::~Object() {
    directory().remove(id_);
}

namespace objectdb {
Object* resolve(ObjectId id) {
    const Directory& d = directory();
    if (id.slot >= d.slots.size()) return nullptr;
    const Slot& s = d.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}
std::size_t liveCount() {
    return directory().live;
}
}  // namespace objectdb

void throwDeadHandle(const char* typeName) {
    throw EngineError(std::string("a dead handle was used (") + typeName + ")");
}

}  // namespace engine
