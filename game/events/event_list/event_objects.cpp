/*
 * Guards every read and write of an object's alterable values and strings against a missing object
 * or table, and builds the list helpers and sound requests on those accessors. A sound request is
 * only a new emitter in the frame, whose string and values say what to play.
 */
#include "game/events/event_list/event_objects.h"

std::string string_of(const FrameObject* object, int index)
{
    return object && object->strings ? object->strings->get(index) : std::string();
}

double value_of(const FrameObject* object, int index)
{
    return object && object->values ? object->values->get(index) : 0.0;
}

void set_string(FrameObject* object, int index, const std::string& text)
{
    if (object && object->strings)
        object->strings->set(index, text);
}

void set_value(FrameObject* object, int index, double value)
{
    if (object && object->values)
        object->values->set(index, value);
}

void set_value_of_all(const SelectionList& list, int index, double value)
{
    for (FrameObject* object : list)
        set_value(object, index, value);
}

void destroy_all(const SelectionList& list)
{
    // Members are dereferenced without the accessors' null check, so the list must hold no null.
    for (FrameObject* object : list)
        object->destroy();
}

SelectionList with_string(const SelectionList& list, int index, const std::string& text)
{
    // An object without strings reads as empty text, so an empty search text selects it too.
    return kept(list, [&](FrameObject* object) { return string_of(object, index) == text; });
}

void request_sound(Frame& frame, const std::string& sound, int layer)
{
    set_string(create_instance<SFXEmitter_153>(frame, 0, 0, layer), SFXEmitter_153::sound, sound);
}

FrameObject* request_looping_sound(Frame& frame, const std::string& sound, int layer)
{
    auto* emitter = create_instance<SFXEmitter_153>(frame, 0, 0, layer);
    set_string(emitter, SFXEmitter_153::sound, sound);
    set_value(emitter, SFXEmitter_153::loop_count, 0);
    set_value(emitter, SFXEmitter_153::tracking, 1);
    // The emitter is already in the frame; the pointer lets the caller reach it later to stop the
    // sound.
    return emitter;
}
