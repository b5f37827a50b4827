#include "platform/core/object.h"

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

// Slots live in fixed chunks that never move, so that the main thread can resolve handles
// without a lock while a background scene load adds objects. Adding and removing take the
// lock; resolving reads the slot's object and then its generation: a slot is reused by first
// moving its generation on and only then storing the new object, so a stale handle that
// reads the new object also reads the new generation and gets null.
struct Slot {
    std::atomic<Object*> object{nullptr};
    std::atomic<std::uint32_t> generation{0};
};

constexpr std::uint32_t kChunkBits = 12;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kMaxChunks = 1u << 14;  // 64 M slots

struct Directory {
    std::array<std::atomic<Slot*>, kMaxChunks> chunks{};
    std::atomic<std::uint32_t> slotCount{1};  // slot 0 stays empty: a zeroed id never resolves
    std::atomic<std::size_t> live{0};
    std::mutex lock;
    std::vector<std::uint32_t> free;
    std::vector<std::unique_ptr<Slot[]>> owned;

    Directory() { grow(); }

    void grow() {
        owned.push_back(std::make_unique<Slot[]>(kChunkSize));
        chunks[owned.size() - 1].store(owned.back().get(), std::memory_order_release);
    }

    Slot& slot(std::uint32_t index) const {
        return chunks[index >> kChunkBits].load(
            std::memory_order_acquire)[index & (kChunkSize - 1)];
    }

    ObjectId add(Object* o) {
        std::lock_guard guard(lock);
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = slotCount.load(std::memory_order_relaxed);
            if ((index >> kChunkBits) >= owned.size()) {
                if (owned.size() == kMaxChunks) throw std::length_error("object directory full");
                grow();
            }
        }
        Slot& s = slot(index);
        // A fresh slot goes 0 -> 1; a reused one moves past every old handle first.
        const std::uint32_t generation = s.generation.load(std::memory_order_relaxed) + 1;
        s.generation.store(generation, std::memory_order_release);
        s.object.store(o, std::memory_order_release);
        if (index == slotCount.load(std::memory_order_relaxed))
            slotCount.store(index + 1, std::memory_order_release);
        live.fetch_add(1, std::memory_order_relaxed);
        return {index, generation};
    }

    void remove(ObjectId id) {
        std::lock_guard guard(lock);
        Slot& s = slot(id.slot);
        s.object.store(nullptr, std::memory_order_release);
        live.fetch_sub(1, std::memory_order_relaxed);
        // Retire a slot rather than let its generation wrap round to one an old handle holds.
        if (s.generation.load(std::memory_order_relaxed) !=
            std::numeric_limits<std::uint32_t>::max())
            free.push_back(id.slot);
    }

    Object* resolve(ObjectId id) const {
        if (id.slot >= slotCount.load(std::memory_order_acquire)) return nullptr;
        const Slot& s = slot(id.slot);
        Object* o = s.object.load(std::memory_order_acquire);
        return s.generation.load(std::memory_order_acquire) == id.generation ? o : nullptr;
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
    return directory().resolve(id);
}
std::size_t liveCount() {
    return directory().live.load(std::memory_order_relaxed);
}
}  // namespace objectdb

void throwDeadHandle(const char* typeName) {
    throw EngineError(std::string("a dead handle was used (") + typeName + ")");
}

}  // namespace engine
