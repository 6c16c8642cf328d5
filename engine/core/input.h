// Held keys and buttons, asked of the window when needed, and the window helpers of event code.
// Key codes are the stored numbering; presses of the current tick live in the frame.
#pragma once

bool is_key_down(int key);
bool is_mouse_button_down(int button);
bool window_has_focus();
void restore_or_iconify_window(bool restore);
// Called right before the window opens in full screen; nothing needs doing here.
void before_fullscreen_hook(void* unused);
