#pragma once
// The ids of one scene or prefab file, for the builder (object_builder.h): looked up once per
// object and once per reference, so a flat table rather than a node per id. Internal to the
// content module.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::content::detail {

// FNV-1a: ids are short, and std::hash's general-purpose hash shows in big scenes.
struct IdHash {
    std::size_t operator()(std::string_view s) const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// The ids of one file: open addressing in one array (no node per id), keys are views into
// the parsed text, each slot keeps its key's hash so that other keys are passed over without
// reading their text. Ids are never removed.
template <class V>
class IdTable {
public:
    struct Slot {
        const char* data = nullptr;  // null: a free slot (ids are never empty)
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
        V value{};
        std::string_view id() const { return {data, size}; }
    };
    void reserve(std::size_t count) {
        if (count * 2 > slots_.size()) rehash(count * 2);
    }
    // The slot of `id` (not empty), and whether it was added now with `value`.
    std::pair<Slot*, bool> tryEmplace(std::string_view id, V value) {
        if ((count_ + 1) * 2 > slots_.size()) rehash(std::max<std::size_t>(16, slots_.size() * 2));
        const std::size_t h = IdHash{}(id);
        Slot* slot = probe(id, h);
        if (slot->data) return {slot, false};
        *slot = {id.data(), static_cast<std::uint32_t>(id.size()), static_cast<std::uint32_t>(h),
                 value};
        ++count_;
        return {slot, true};
    }
    const Slot* find(std::string_view id) const {
        if (slots_.empty()) return nullptr;
        const Slot* slot = const_cast<IdTable*>(this)->probe(id, IdHash{}(id));
        return slot->data ? slot : nullptr;
    }

private:
    Slot* probe(std::string_view id, std::size_t h) {
        const std::size_t mask = slots_.size() - 1;
        const auto hash = static_cast<std::uint32_t>(h);
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.data || (slot.hash == hash && slot.size == id.size() && slot.id() == id))
                return &slot;
        }
    }
    void rehash(std::size_t atLeast) {
        std::size_t size = 16;
        while (size < atLeast) size *= 2;
        std::vector<Slot> old(size);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.data) continue;
            std::size_t i = IdHash{}(s.id()) & mask;
            while (slots_[i].data) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t count_ = 0;
};

}  // namespace engine::content::detail
