// Which members of a list a box can overlap, found without looking at every member: each member
// that can overlap anything is listed in the cells of a uniform grid that its box covers, and a box
// is compared with the members listed in the cells it covers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/objects/collision.h"
#include "engine/objects/selection_list.h"

// The box of an object that can overlap another: one with a collision shape whose box has an
// area, not queued for destruction. False for any other object, and for null.
bool box_that_can_overlap(FrameObject* object, CollisionBox& box);

class OverlapGrid {
public:
    // Lists the members as they are now: it must not outlive a move, a change of picture or a
    // destruction among them.
    explicit OverlapGrid(const SelectionList& members);

    // The positions in the members' list of those whose boxes share a pixel with the box, in
    // ascending order, each once: a member listed twice is found at each of its positions.
    void find(const CollisionBox& box, std::vector<std::size_t>& found) const;

private:
    long long cell_of_x(long long x) const { return (x - extent_.x1) / cell_; }
    long long cell_of_y(long long y) const { return (y - extent_.y1) / cell_; }

    std::vector<CollisionBox> boxes_;  // of each member; those that can overlap nothing are not listed
    CollisionBox extent_;              // around every listed box
    long long cell_ = 1, columns_ = 0, rows_ = 0;
    // The positions listed in each cell, row by row: cell c's in listed_[first_[c], first_[c + 1]),
    // in ascending order.
    std::vector<std::uint32_t> first_, listed_;
};

// A list with its grid, for a walk that tests each of its steps' objects against the whole list
// while the list's members stay where they are.
class OverlapIndex {
public:
    explicit OverlapIndex(SelectionList members) : members_(std::move(members)), grid_(members_) {}

    // The first member that the object overlaps, in the members' order, as first_overlapped finds
    // it; null when none does.
    FrameObject* first_overlapped(FrameObject* object) const;

private:
    SelectionList members_;
    OverlapGrid grid_;
};
