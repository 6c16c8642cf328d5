/*
 * Works through a picture list a few entries per tick, steered by group flags and by counters held
 * in the FrameVariables_27 object. on_start creates the objects; the first handle_events of a run
 * then opens the list and turns the loading group on. Each pass of loop_cache_image handles one
 * entry, and the pass that finds the list used up switches from loading to the countdown.
 * handle_events runs that down and requests the next frame.
 */
#include "game/frames/frame2.h"

#include "engine/core/game_manager.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/frames/data_paths.h"
#include "game/frames/game_frame_images.h"
#include "game/objects/object_types.h"

namespace {

enum : int {
    object_cacher = ObjectCacher_22::type_id, cache_ini = CacheIni_23::type_id,
    loading_info_2 = LoadingInfo2_26::type_id, frame_variables = FrameVariables_27::type_id,
    test_mode_confirmation = TestModeConfirmation_25::type_id,
};

// Loaded once per process: the bank pictures of this frame's two hidden objects, which the game
// frame's preload leaves to this frame.
bool own_pictures_loaded = false;

constexpr int pictures_per_tick = 16;

}  // namespace

Frame2::Frame2(GameManager* manager)
    : NamedLoopsFrame("Load Images", logical_width, logical_height, Color(0, 0, 0, 255), 1, manager)
{
}

void Frame2::on_start()
{
    // Loading stays off here; handle_events turns it on once it sees a new run.
    group_preload = true;
    group_countdown = false;
    group_loading = false;
    add_layer(1.0, 1.0, true);
    add_object(new ObjectCacher_22(0, 540), 0);
    add_object(new CacheIni_23(36, -48), 0);
    add_object(new LoadingInfo1_24(12, 246), 0);
    add_object(new LoadingInfo2_26(12, 262), 0);
    add_object(new TestModeConfirmation_25(5, 5), 0);
    add_object(new FrameVariables_27(72, -48), 0);
    add_object(new SettingsIni_6(108, -48), 0);
    once_raise_rate = true;
    once_load_cache = true;
    // The two hidden objects show the pictures that their type tables name.
    if (!own_pictures_loaded) {
        // The objects must already have been added above, since the pictures are reached through
        // their instances.
        for (int type_id : {test_mode_confirmation, frame_variables})
            for (FrameObject* holder : instances_of(type_id))
                if (Image* picture = static_cast<Active*>(holder)->get_image())
                    picture->load();
        // The flag also guards the call below, so a later start of this frame does not launch the
        // game frame's preload again.
        own_pictures_loaded = true;
        // The game frame's pictures decode on the other cores while this frame runs; they are
        // handed to their records at the game frame's start.
        start_game_frame_preload();
    }
}

INI* Frame2::cache()
{
    return static_cast<INI*>(instance_of_type(cache_ini));
}

// The number of listed pictures; a missing group "Images" is made empty. None without the list.
int Frame2::cached_count()
{
    // Counts the keys of whichever group is current, so the result is the picture count only after
    // handle_events has selected "Images".
    INI* listing = cache();
    return listing ? listing->current_key_count() : 0;
}

void Frame2::handle_events()
{
    if (run_count != started_for_run) {
        started_for_run = run_count;
        group_loading = true;
        once_load_cache = true;
        once_raise_rate = true;
    }
    // Both one-shots come before the loop: its passes need the list loaded and its group selected.
    if (group_loading) {
        if (once_raise_rate) {
            once_raise_rate = false;
            manager->set_framerate(500);
        }
        if (once_load_cache) {
            once_load_cache = false;
            if (INI* listing = cache()) {
                listing->load_file(global_strings->get(GlobalString::world_folder) + "/Cache.ini", true, false);
                listing->set_group("Images");
            }
        }
        run_fast_loop(FastLoop::cache_image, pictures_per_tick, [this] { loop_cache_image(); });
    }
    // Like any event, the rest does nothing when an object it names is missing.
    FrameObject* counters = instance_of_type(frame_variables);
    // The tick counter still advances on this early exit, as it does at the normal end.
    if (!counters) {
        global_values->add(GlobalValue::frame_ticks, 1.0);
        return;
    }
    if (group_loading) {
        if (auto* progress = static_cast<Text*>(instance_of_type(loading_info_2)))
            progress->set_text("(" + number_to_string(counters->values->get(FrameVariables_27::pictures_loaded)) + "/" +
                               int_to_string(cached_count() - 1) + ")");
    }
    if (group_countdown) {
        // Tested before the subtraction: a countdown of 1 drops to 0 in this tick and changes the
        // frame in the next.
        if (counters->values->get(FrameVariables_27::countdown) == 0.0)
            next_frame = index + 1;
        counters->values->subtract(FrameVariables_27::countdown, 1.0);
    }
    global_values->add(GlobalValue::frame_ticks, 1.0);
}

void Frame2::loop_cache_image()
{
    if (!group_loading || !group_preload)
        return;
    FrameObject* counters = instance_of_type(frame_variables);
    INI* listing = cache();
    if (!counters || !listing) {
        stop_loop(FastLoop::cache_image);
        return;
    }
    double loaded = counters->values->get(FrameVariables_27::pictures_loaded);
    int listed = cached_count();
    // With 40 entries and a counter starting at 0, two ticks load 16 each; the third loads 8, and
    // its ninth pass ends up here.
    if (listed == loaded) {
        manager->set_framerate(saturate_to_int(global_values->get(GlobalValue::play_frame_rate)));
        // The last text is written here because clearing group_loading makes handle_events skip
        // its own progress update this tick.
        if (auto* progress = static_cast<Text*>(instance_of_type(loading_info_2)))
            progress->set_text("(" + int_to_string(listed - 1) + "/" + int_to_string(listed - 1) + ")");
        stop_loop(FastLoop::cache_image);
        group_countdown = true;
        group_preload = false;
        group_loading = false;
        return;
    }
    // The counter doubles as the key, so entries are expected under consecutive whole numbers.
    std::string name = listing->read_current_string(number_to_string(loaded), "");
    auto* cacher = static_cast<ActivePicture*>(instance_of_type(object_cacher));
    if (auto path = world_data_path(global_strings->get(GlobalString::world_folder), "", name, ".png"); path && cacher)
        cacher->load(*path);
    // Counts the entry even when no path was found, so a missing picture cannot hold up the
    // preload.
    counters->values->set(FrameVariables_27::pictures_loaded, loaded + 1.0);
}
