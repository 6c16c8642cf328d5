// Which members of a list overlap which members of another, found at once: a walk over the first
// list whose every step would test its member against the whole second list looks its partners up
// here instead, at the cost of what overlaps. It holds the pairs as they were when it was made.
#pragma once

#include <unordered_map>

#include "engine/objects/selection_list.h"

class OverlapTable {
public:
    OverlapTable(const SelectionList& members, const SelectionList& others);

    // The members that overlap one of the others, in the members' order, as collect_overlapping
    // lists them.
    const SelectionList& overlapping() const { return overlapping_; }
    // The others that the member overlaps, in their order (once per pair); none for a member that
    // overlaps none or is not of the list.
    const SelectionList& of(FrameObject* member) const;

private:
    SelectionList overlapping_;
    std::unordered_map<FrameObject*, SelectionList> partners_;
};
