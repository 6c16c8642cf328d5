/*
 * Records, from one walk over the overlapping pairs of two lists, which members overlap and with
 * what, so that later lookups test nothing again.
 */
#include "engine/objects/overlap_table.h"

#include <cstddef>

#include "engine/objects/selection.h"

OverlapTable::OverlapTable(const SelectionList& members, const SelectionList& others)
{
    // A member listed twice has the same partners at each place: they are kept once.
    std::size_t last_member = members.size();
    SelectionList* partners = nullptr;
    visit_overlapping(members, others, [&](std::size_t member, std::size_t other) {
        if (member != last_member) {
            last_member = member;
            overlapping_.push_back(members[member]);
            // Only a new entry collects partners; a repeated member goes into overlapping_ again,
            // but its pairs are skipped.
            const auto [entry, fresh] = partners_.try_emplace(members[member]);
            partners = fresh ? &entry->second : nullptr;
        }
        if (partners)
            partners->push_back(others[other]);
        return true;
    });
}

const SelectionList& OverlapTable::of(FrameObject* member) const
{
    static const SelectionList none;
    const auto found = partners_.find(member);
    return found == partners_.end() ? none : found->second;
}
