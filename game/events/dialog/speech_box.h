// The speech box that the dialogs and the map screen share (DialogBackground_136): reading a line
// of the dialog INI and its head ("(" [option count ","] speaker ")" text), tinting the box after
// the speaker, keeping it on screen, growing and shrinking it, and laying out the speaker's
// portrait, name, the line's picture and its text beside the box.
#pragma once

#include <string>

#include "game/events/event_list/event_objects.h"

class Frame3;

// The box grows in and shrinks out over this many steps, and keeps this far from the frame's
// edges, in pixels.
constexpr int box_open_steps = 10;
constexpr int box_margin_x = 150;
constexpr int box_margin_y = 92;

// The current line's text, still with its head, without the "(" that opens it.
void read_line(DialogIni_10& lines);
// Takes a single-digit option count and its comma off the front of the line; the count, or
// nothing when the line has no options.
bool take_option_count(DialogIni_10& lines, double& count);
// Takes the speaker's group of the characters INI (up to the first ")") off the front of the
// line and makes it the current group. Without a ")" the speaker and the text are both the whole
// line.
void take_speaker(DialogIni_10& lines, CharactersIni_17& characters);

// The speaker's colours tint the box's colour-mixer shader.
void tint_box(DialogBackground_136& box, const CharactersIni_17& characters);
void keep_box_on_screen(DialogBackground_136& box, int frame_width, int frame_height);
// The box at its opening step: invisible at `clear_step` and below, opaque at the last step,
// scaled from `scale_at_start` at step 0 to full size.
void show_box_step(DialogBackground_136& box, float clear_step, float scale_at_start);

// The speaker's portrait beside the box, three on-activation rules from the shot on: made and
// placed at the box's action point, turned to the other side in the mirrored layout, and there
// flipped unless the speaker forbids it.
void show_portrait(Frame3& frame, DialogBackground_136& box, const CharactersIni_17& characters, int shot);

// Where the texts start: right of the portrait, or in the mirrored layout so that the first job's
// lines end left of it.
void start_text_right_of_portrait(Frame3& frame, DialogBackground_136& box);
void start_text_left_of_portrait(Frame3& frame, DialogBackground_136& box);
// Every pending text job moves to the box's text start (and to the y, when given).
void move_text_jobs_to_start(Frame3& frame, const DialogBackground_136& box);
void move_text_jobs_y(Frame3& frame, int y);

// A new speech text job at the box, on its layer.
void create_speech_job(Frame3& frame, const DialogBackground_136& box, const std::string& text);

// The line's picture (a file of the world's "Dialog" folder), made at the box and placed right of
// the portrait, its hot spot at the middle of its left edge. The caller then runs its placing loop.
void create_line_picture(Frame3& frame, const DialogBackground_136& box, const std::string& name);

// The portrait's y, 0 without one.
int portrait_y(Frame3& frame);
