// The identity of an instance as event code passes it around: a number kept in alterable values,
// or its decimal text. The number is an entry of the process-wide object handle table, so a
// reference to a deleted object finds nothing.
#pragma once

#include <string>

#include "engine/core/handle_table.h"

class FrameObject;

HandleTable<FrameObject>& object_handles();

struct InstanceRef {
    FrameObject* object = nullptr;

    double to_number() const;       // 0 for no object
    std::string to_string() const;  // the number as a decimal integer
};

InstanceRef make_instance_ref(FrameObject* object);

// The live object a number or text names, or null.
FrameObject* instance_from_number(double number);
FrameObject* instance_from_string(const std::string& text);
