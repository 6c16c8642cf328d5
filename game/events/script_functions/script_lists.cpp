/*
 * Builds a script's list result in three steps: one start, any number of appends, one finish. All
 * share a single handle slot, so a second start before the finish would replace the first list's
 * handle.
 */
#include "game/events/script_functions/script_lists.h"

#include "engine/data/python_handles.h"
#include "engine/data/script_values.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"

void start_script_list(GlobalValues& values)
{
    values.set(GlobalValue::scratch_a, make_python_list_handle());
}

void append_to_script_list(GlobalValues& values, const std::string& text)
{
    double handle = values.get(GlobalValue::scratch_a);
    append_script_text(handle, text);
    values.set(GlobalValue::scratch_a, handle);
}

PyObject* finish_script_list(const GlobalValues& values)
{
    PyObject* list = take_python_handle(values.get(GlobalValue::scratch_a));
    return list ? list : script_none();
}
