// Identities for objects that event code and scripts keep in plain numbers.
//
// A handle is an entry of a table, never an address: the number packs the entry's slot and the
// generation the slot had when the object was registered. Once the object unregisters, the slot's
// generation moves on, so an old number finds nothing instead of a freed object.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

template <typename T>
class HandleTable {
public:
    // Numbers stay exact in a double: 24 bits of slot, 29 bits of generation.
    static constexpr std::uint64_t slot_bits = 24;
    static constexpr std::uint64_t max_slots = std::uint64_t{1} << slot_bits;
    static constexpr std::uint64_t max_generation = (std::uint64_t{1} << 29) - 1;

    // Registers the pointer and returns its number (never 0, so 0 can mean "no object").
    double add(T* item)
    {
        std::uint32_t slot;
        if (!free_slots_.empty()) {
            slot = free_slots_.back();
            free_slots_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries_.size());
            if (slot >= max_slots)
                return 0.0;  // table full: the object simply has no handle
            entries_.push_back({nullptr, 1});
        }
        entries_[slot].item = item;
        return pack(slot, entries_[slot].generation);
    }

    // Forgets the number; later lookups of it find nothing.
    void remove(double number)
    {
        Entry* entry = find_entry(number);
        if (!entry)
            return;
        entry->item = nullptr;
        entry->generation = entry->generation == max_generation ? 1 : entry->generation + 1;
        free_slots_.push_back(static_cast<std::uint32_t>(entry - entries_.data()));
    }

    // The registered pointer, or null for a stale, unknown or malformed number.
    T* find(double number) const
    {
        const Entry* entry = const_cast<HandleTable*>(this)->find_entry(number);
        return entry ? entry->item : nullptr;
    }

    std::size_t live_count() const { return entries_.size() - free_slots_.size(); }

private:
    struct Entry {
        T* item;
        std::uint32_t generation;
    };

    static double pack(std::uint32_t slot, std::uint32_t generation)
    {
        return static_cast<double>((std::uint64_t{generation} << slot_bits) | slot);
    }

    Entry* find_entry(double number)
    {
        if (!(number >= 1.0) || number >= 9007199254740992.0 || std::floor(number) != number)
            return nullptr;
        auto packed = static_cast<std::uint64_t>(number);
        auto slot = packed & (max_slots - 1);
        auto generation = packed >> slot_bits;
        if (slot >= entries_.size())
            return nullptr;
        Entry& entry = entries_[slot];
        if (entry.item == nullptr || entry.generation != generation)
            return nullptr;
        return &entry;
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_slots_;
};
