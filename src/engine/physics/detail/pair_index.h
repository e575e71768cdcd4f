#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics::detail {

// Finds the slot of an unordered pair of pointers. Open addressing with linear probing in one
// flat array: no allocation once it has grown to the working size, no tombstones (erase
// shifts the run back).
class PairIndex {
  public:
    static constexpr uint32_t kNone = ~0u;

    uint32_t find(const void* a, const void* b) const;
    // The pair must not be present.
    void insert(const void* a, const void* b, uint32_t value);
    // The pair must be present.
    void assign(const void* a, const void* b, uint32_t value);
    void erase(const void* a, const void* b);
    size_t size() const { return used_; }
    void clear();

  private:
    struct Slot {
        uintptr_t lo = 0;  // 0 marks an empty slot
        uintptr_t hi = 0;
        uint32_t value = 0;
    };

    size_t home(uintptr_t lo, uintptr_t hi) const;
    size_t locate(uintptr_t lo, uintptr_t hi) const;  // slot index or npos
    void grow();

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

}  // namespace engine::physics::detail
