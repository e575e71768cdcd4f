/*
 * Hash table from two pointers, in either order, to a number. Lookups and changes sort the pair,
 * start at its home slot and step forward until they meet the pair or an empty slot. That search
 * is sure to end because insert keeps at least half the slots empty.
 */
#include "engine/physics/detail/pair_index.h"

#include <utility>

namespace engine::physics::detail {
namespace {

constexpr size_t kNpos = ~size_t{0};

void order(uintptr_t& lo, uintptr_t& hi) {
    if (lo > hi) std::swap(lo, hi);
}

}  // namespace

size_t PairIndex::home(uintptr_t lo, uintptr_t hi) const {
    // splitmix64 finaliser over both pointers; allocator addresses share low bits.
    uint64_t h = static_cast<uint64_t>(lo) * 0x9e3779b97f4a7c15ULL ^ static_cast<uint64_t>(hi);
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 31;
    // The slot count is a power of two, so the mask acts as a remainder: with 64 slots it keeps
    // the low six bits.
    return static_cast<size_t>(h) & (slots_.size() - 1);
}

size_t PairIndex::locate(uintptr_t lo, uintptr_t hi) const {
    if (slots_.empty()) return kNpos;
    size_t mask = slots_.size() - 1;
    for (size_t i = home(lo, hi);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.lo == 0) return kNpos;
        if (s.lo == lo && s.hi == hi) return i;
    }
}

uint32_t PairIndex::find(const void* a, const void* b) const {
    auto lo = reinterpret_cast<uintptr_t>(a), hi = reinterpret_cast<uintptr_t>(b);
    order(lo, hi);
    size_t i = locate(lo, hi);
    return i == kNpos ? kNone : slots_[i].value;
}

void PairIndex::insert(const void* a, const void* b, uint32_t value) {
    // With 64 slots the 32nd pair still fits (64 > 64 is false) and the 33rd doubles the table.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    auto lo = reinterpret_cast<uintptr_t>(a), hi = reinterpret_cast<uintptr_t>(b);
    order(lo, hi);
    size_t mask = slots_.size() - 1;
    size_t i = home(lo, hi);
    while (slots_[i].lo != 0) i = (i + 1) & mask;
    slots_[i] = {lo, hi, value};
    ++used_;
}

void PairIndex::assign(const void* a, const void* b, uint32_t value) {
    auto lo = reinterpret_cast<uintptr_t>(a), hi = reinterpret_cast<uintptr_t>(b);
    order(lo, hi);
    size_t i = locate(lo, hi);
    if (i != kNpos) slots_[i].value = value;
}

void PairIndex::erase(const void* a, const void* b) {
    auto lo = reinterpret_cast<uintptr_t>(a), hi = reinterpret_cast<uintptr_t>(b);
    order(lo, hi);
    size_t hole = locate(lo, hi);
    if (hole == kNpos) return;
    size_t mask = slots_.size() - 1;
    // Pull later members of the run back so that no search stops early at the hole.
    for (size_t j = (hole + 1) & mask; slots_[j].lo != 0; j = (j + 1) & mask) {
        size_t want = home(slots_[j].lo, slots_[j].hi);
        // An entry must stay if its home lies after the hole and no later than j, counting round
        // the end of the table. With the hole at 5 and j at 7, home 5 moves but home 6 stays, as a
        // search from 6 never crosses the hole.
        bool movable = hole <= j ? (want <= hole || want > j) : (want <= hole && want > j);
        if (movable) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot{};
    --used_;
}

void PairIndex::clear() {
    for (auto& s : slots_) s = Slot{};
    used_ = 0;
}

void PairIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    used_ = 0;
    size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.lo == 0) continue;
        // Home slots depend on the table size, so each entry has to be placed afresh.
        size_t i = home(s.lo, s.hi);
        while (slots_[i].lo != 0) i = (i + 1) & mask;
        slots_[i] = s;
        ++used_;
    }
}

}  // namespace engine::physics::detail
