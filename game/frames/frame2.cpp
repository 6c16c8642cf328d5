#include "game/frames/frame2.h"

#include "engine/core/game_manager.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/text.h"
#include "game/assets/image_bank.h"
#include "game/frames/data_paths.h"
#include "game/frames/game_frame_images.h"
#include "game/objects/object_types.h"

namespace {

enum : int {
    object_cacher = ObjectCacher_22::type_id, cache_ini = CacheIni_23::type_id,
    loading_info_2 = LoadingInfo2_26::type_id, frame_variables = FrameVariables_27::type_id,
};

// Loaded once per process: the two bank pictures of this frame's objects.
bool own_pictures_loaded = false;

constexpr int pictures_per_tick = 16;

}  // namespace

Frame2::Frame2(GameManager* manager) : NamedLoopsFrame("Load Images", 930, 524, Color(0, 0, 0, 255), 1, manager) {}

void Frame2::on_start()
{
    if (!own_pictures_loaded) {
        for (int offset : {470573, 457181})
            if (Image* record = image_at_offset(offset))
                record->load();
        own_pictures_loaded = true;
        // The game frame's pictures decode on the other cores while this frame runs; they are
        // handed to their records at the game frame's start.
        start_game_frame_preload();
    }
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
}

INI& Frame2::cache() const
{
    return static_cast<INI&>(*const_cast<Frame2*>(this)->instances_of(cache_ini).front());
}

// The number of listed pictures; a missing group "Images" is made empty.
int Frame2::cached_count()
{
    return cache().current_key_count();
}

void Frame2::handle_events()
{
    if (run_count != started_for_run) {
        started_for_run = run_count;
        group_loading = true;
        once_load_cache = true;
        once_raise_rate = true;
    }
    if (group_loading) {
        if (once_raise_rate) {
            once_raise_rate = false;
            manager->set_framerate(500);
        }
        if (once_load_cache) {
            once_load_cache = false;
            cache().load_file(global_strings->get(0) + "/Cache.ini", true, false);
            cache().set_group("Images");
        }
        run_fast_loop(FastLoop::cache_image, pictures_per_tick, [this] { loop_cache_image(); });
    }
    FrameObject* counters = instances_of(frame_variables).front();
    if (group_loading) {
        auto* progress = static_cast<Text*>(instances_of(loading_info_2).front());
        progress->set_text("(" + number_to_string(counters->values->get(0)) + "/" +
                           int_to_string(cached_count() - 1) + ")");
    }
    if (group_countdown) {
        if (counters->values->get(1) == 0.0)
            next_frame = index + 1;
        counters->values->subtract(1, 1.0);
    }
    global_values->add(9, 1.0);
}

void Frame2::loop_cache_image()
{
    if (!group_loading || !group_preload)
        return;
    FrameObject* counters = instances_of(frame_variables).front();
    double loaded = counters->values->get(0);
    int listed = cached_count();
    if (listed == loaded) {
        manager->set_framerate(saturate_to_int(global_values->get(11)));
        auto* progress = static_cast<Text*>(instances_of(loading_info_2).front());
        progress->set_text("(" + int_to_string(listed - 1) + "/" + int_to_string(listed - 1) + ")");
        stop_loop(FastLoop::cache_image);
        group_countdown = true;
        group_preload = false;
        group_loading = false;
        return;
    }
    std::string name = cache().read_current_string(number_to_string(loaded), "");
    auto* cacher = static_cast<ActivePicture*>(instances_of(object_cacher).front());
    if (auto path = world_data_path(global_strings->get(0), "", name, ".png"))
        cacher->load(*path);
    counters->values->set(0, loaded + 1.0);
}
