// Helpers of the overlays over a paused room.
#include "game/events/interface/overlay_objects.h"

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/layer_object.h"
#include "game/events/event_list/globals.h"

// Only the animations, rings and layers change here; the openers end group_in_room_play themselves
// afterwards.
void pause_room(Frame3& frame, std::initializer_list<int> layers)
{
    for (FrameObject* object : frame.qualifier_instances(qualifier_pause))
        as_active(object)->stop_animation();
    // 255 is fully transparent; the rings stay in the frame and keep their values.
    for (FrameObject* ring : type_instances<PlayerInteractionRing_142>(frame))
        set_transparency(ring, 255);
    for (int layer : layers)
        show_layer(frame, layer, true);
}

// Undoes only the animation part of pause_room. Layers stay shown, so the settings main menu hides
// its own layer before it calls this.
void restart_room_animations(Frame3& frame)
{
    for (FrameObject* object : frame.qualifier_instances(qualifier_pause))
        as_active(object)->start_animation();
}

void show_layer(Frame3& frame, int layer, bool show)
{
    if (auto* layers = first_instance<LayerObject_63>(frame)) {
        if (show)
            layers->show_layer(layer);
        else
            layers->hide_layer(layer);
    }
}

// Both coordinates must match exactly; with no match the list is empty.
SelectionList at_position(const SelectionList& list, int x, int y)
{
    return kept(list, [&](FrameObject* object) { return object->x == x && object->y == y; });
}

// Menu cursors find their entries by this exact match, so a cursor one pixel off a line finds
// nothing.
SelectionList at_y(const SelectionList& list, int y)
{
    return kept(list, [&](FrameObject* object) { return object->y == y; });
}

void save_settings(Frame3& frame)
{
    // The path is built anew on each save, so both global strings must be set beforehand.
    if (auto* settings = first_instance<SettingsIni_192>(frame))
        settings->save_file(frame.global_strings->get(GlobalString::save_folder) + "/Settings - " +
                                frame.global_strings->get(GlobalString::platform_name) + ".ini",
                            true);
}
