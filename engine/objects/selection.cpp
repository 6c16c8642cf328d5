#include "engine/objects/selection.h"

#include "engine/objects/frame_object.h"
#include "engine/objects/random.h"

SelectionList make_selection(FrameObject* object)
{
    return {object};
}

bool collect_overlapping(SelectionList a, SelectionList b, SelectionList& out_a, SelectionList& out_b)
{
    out_a.clear();
    out_b.clear();
    bool found = false;
    for (FrameObject* first : a) {
        bool listed = false;
        for (FrameObject* second : b) {
            if (!first->overlaps(second))
                continue;
            if (!listed)
                out_a.push_back(first);
            listed = true;
            out_b.push_back(second);
            found = true;
        }
    }
    return found;
}

bool none_overlapping(SelectionList a, SelectionList b)
{
    for (FrameObject* first : a)
        for (FrameObject* second : b)
            if (first->overlaps(second))
                return false;
    return true;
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
        ++number;
    }
}
