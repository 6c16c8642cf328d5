// Helpers that event code uses on selections: the lists of objects that a condition picks and
// the actions after it work on. None of them owns or deletes an object.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/objects/selection_list.h"

SelectionList make_selection(FrameObject* object);

// Calls visit(i, j) for each pair of members a[i] and b[j] that overlap, in the order of a walk
// over a with a walk over b inside it, until visit returns false. Where both lists are long, the
// members of b whose boxes are far from a[i] are passed over without a test; what is found, and in
// which order, is the same.
void visit_overlapping(const SelectionList& a, const SelectionList& b,
                       const std::function<bool(std::size_t, std::size_t)>& visit);
// Fills out_a with the members of a that overlap some member of b (each once, in a's order) and
// out_b with every overlapping partner, once per pair. The inputs are copies, so the out lists
// may be the lists they were copied from. True when a pair was found.
bool collect_overlapping(SelectionList a, SelectionList b, SelectionList& out_a, SelectionList& out_b);
// True when no member of a overlaps a member of b (also when either is empty).
bool none_overlapping(SelectionList a, SelectionList b);
// The first member of others that the object overlaps, in their order; null when none does. The
// members after it are not tested.
FrameObject* first_overlapped(FrameObject* object, const SelectionList& others);
// Keeps one member chosen by the game's random generator; an empty list stays empty and takes
// no random step.
void pick_random_instance(SelectionList& list);
// Numbers the members in order: alterable value value_index of each becomes start, start + 1 ...
// An index outside 0-25 changes nothing; members without values are counted but left alone.
void spread_value(const SelectionList& list, int value_index, int start);
