/*
 * Converts between objects and the handle numbers that stand for them; text is turned into the
 * same number first, so both lookups end in the one handle table.
 */
#include "engine/objects/instance_ref.h"

#include <charconv>

#include "engine/objects/frame_object.h"

HandleTable<FrameObject>& object_handles()
{
    static HandleTable<FrameObject> table;
    return table;
}

double InstanceRef::to_number() const
{
    return object ? object->handle : 0.0;
}

std::string InstanceRef::to_string() const
{
    return std::to_string(static_cast<long long>(to_number()));
}

InstanceRef make_instance_ref(FrameObject* object)
{
    return InstanceRef{object};
}

FrameObject* instance_from_number(double number)
{
    return object_handles().find(number);
}

FrameObject* instance_from_string(const std::string& text)
{
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be an integer: "12" is looked up, while "12.5", "12 " and empty text
    // give null.
    if (error != std::errc() || end != text.data() + text.size())
        return nullptr;
    return instance_from_number(static_cast<double>(value));
}
