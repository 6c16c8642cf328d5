#include "game/events/script_functions/script_lists.h"

#include "engine/data/python_handles.h"
#include "engine/data/script_values.h"
#include "engine/objects/value_stores.h"

namespace {

constexpr int list_handle_value = 6;

}  // namespace

void start_script_list(GlobalValues& values)
{
    values.set(list_handle_value, make_python_list_handle());
}

void append_to_script_list(GlobalValues& values, const std::string& text)
{
    double handle = values.get(list_handle_value);
    append_script_text(handle, text);
    values.set(list_handle_value, handle);
}

PyObject* finish_script_list(const GlobalValues& values)
{
    PyObject* list = take_python_handle(values.get(list_handle_value));
    return list ? list : script_none();
}
