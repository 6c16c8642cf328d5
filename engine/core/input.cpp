/*
 * Passes questions about held keys, buttons and focus, and requests to restore or iconify, on to
 * global_manager's window; without a manager, or for a number out of range, the answer is false.
 */
#include "engine/core/input.h"

#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/core/host_window.h"

bool is_key_down(int key)
{
    return key >= 0 && key < key_code_count && global_manager && global_manager->window.key_down(key);
}

bool is_mouse_button_down(int button)
{
    return button >= 0 && button < mouse_button_count && global_manager &&
           global_manager->window.mouse_button_down(button);
}

bool window_has_focus()
{
    return global_manager && global_manager->window.has_focus();
}

void restore_or_iconify_window(bool restore)
{
    if (global_manager)
        global_manager->window.restore_or_iconify(restore);
}

void before_fullscreen_hook(void*) {}
