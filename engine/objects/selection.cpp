/*
 * Finds overlapping pairs between object lists, and narrows or numbers a selection. The pair
 * search is in visit_overlapping, which hands index pairs to a callback; collect_overlapping and
 * none_overlapping differ in what their callback records and in whether it stops the walk.
 */
#include "engine/objects/selection.h"

#include <vector>

#include "engine/objects/frame_object.h"
#include "engine/objects/overlap_grid.h"
#include "engine/objects/random.h"

namespace {

// Below these lengths testing every pair costs less than listing b in a grid.
constexpr std::size_t shortest_lists_for_a_grid = 8, fewest_pairs_for_a_grid = 1024;

}  // namespace

SelectionList make_selection(FrameObject* object)
{
    return {object};
}

void visit_overlapping(const SelectionList& a, const SelectionList& b,
                       const std::function<bool(std::size_t, std::size_t)>& visit)
{
    // 8 by 128 members make 1024 pairs and go on to the grid; 7 by 1000 do not, because one list
    // is too short.
    if (a.size() < shortest_lists_for_a_grid || b.size() < shortest_lists_for_a_grid ||
        a.size() * b.size() < fewest_pairs_for_a_grid) {
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < b.size(); ++j)
                if (a[i]->overlaps(b[j]) && !visit(i, j))
                    return;
        return;
    }
    // Only a member whose box shares a pixel with a[i]'s can overlap it; the pixels of each such
    // pair are tested as above.
    const OverlapGrid grid(b);
    std::vector<std::size_t> near;
    CollisionBox box;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!box_that_can_overlap(a[i], box))
            continue;
        grid.find(box, near);
        for (std::size_t j : near)
            if (a[i]->overlaps(b[j]) && !visit(i, j))
                return;
    }
}

bool collect_overlapping(SelectionList a, SelectionList b, SelectionList& out_a, SelectionList& out_b)
{
    out_a.clear();
    out_b.clear();
    // a.size() is no index of a member, so the first pair counts as a new one. Pairs with the same
    // i arrive one after another, which is why comparing with the last i is enough to list a[i]
    // once.
    std::size_t last_listed = a.size();
    visit_overlapping(a, b, [&](std::size_t i, std::size_t j) {
        if (i != last_listed)
            out_a.push_back(a[i]);
        last_listed = i;
        out_b.push_back(b[j]);
        return true;
    });
    return !out_b.empty();
}

bool none_overlapping(SelectionList a, SelectionList b)
{
    bool none = true;
    // The assignment yields false, which both records the hit and ends the walk at the first pair.
    visit_overlapping(a, b, [&none](std::size_t, std::size_t) { return none = false; });
    return none;
}

FrameObject* first_overlapped(FrameObject* object, const SelectionList& others)
{
    for (FrameObject* other : others)
        if (object->overlaps(other))
            return other;
    return nullptr;
}

void pick_random_instance(SelectionList& list)
{
    if (list.empty())
        return;
    FrameObject* chosen = list[randrange(static_cast<int>(list.size()))];
    list = {chosen};
}

void spread_value(const SelectionList& list, int value_index, int start)
{
    int number = start;
    for (FrameObject* member : list) {
        if (member->values)
            member->values->set(value_index, number);
        // Advances even past a member without values: from start 5, three members of which the
        // middle one has none get 5 and 7.
        ++number;
    }
}
