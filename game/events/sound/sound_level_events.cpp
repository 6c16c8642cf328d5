// Sound levels that change by themselves every tick: the hum of electric and laser bullets, the
// ducking of the sound effects while an overlay or a dialog is open, the scripted effect fade, the
// ducking after a bell rings, and the master volume following the window's focus.
#include <algorithm>

#include "engine/core/input.h"
#include "engine/data/ini_object.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"

namespace {

// A hum's intensity runs from 0 to 20 and maps onto the emitter's volume and frequency ranges.
// Bullets on screen raise it by `rise` per tick; without bullets it falls by `fall` per tick, or
// by `fast_fall` while above `threshold`. At 0 the emitter is asked to stop.
struct Hum {
    int bullet_type;
    int emitter_type;
    double rise;
    double threshold;
};

static_assert(LaserEmitter_181::intensity == ElectricityEmitter_180::intensity);
constexpr int hum_intensity = ElectricityEmitter_180::intensity;
constexpr double max_hum_intensity = 20;
constexpr double hum_fall = 1;
constexpr double hum_fast_fall = 3;

constexpr Hum hums[] = {
    {ElectricBullet_89::type_id, ElectricityEmitter_180::type_id, 4, 10},
    {LaserBullet_72::type_id, LaserEmitter_181::type_id, 10, 15},
};

// A bell killer pulls its channels down by `duck_step` percent per tick once it is older than
// `duck_after` ticks, and from the `limit`-th tick lets them rise by `step` per tick back to 100,
// where it goes.
constexpr double duck_after = 60;
constexpr double duck_step = 10;
struct BellKiller {
    int type;
    double limit;
    double step;
};

constexpr BellKiller bell_killers[] = {
    {BellAmbianceKiller_163::type_id, 400, 0.08},
    {BellSFXKiller_161::type_id, 650, 0.1},
    {BellMusicKiller_162::type_id, 1200, 0.12},
};

// While an overlay or a dialog is open the sound effects fall by `overlay_duck_step` percent per
// tick; in play they rise again by `overlay_unduck_step`.
constexpr double overlay_duck_step = 2;
constexpr double overlay_unduck_step = 3;

FrameObject* create_hum_emitter(Frame& frame, int type)
{
    return type == ElectricityEmitter_180::type_id
               ? static_cast<FrameObject*>(create_instance<ElectricityEmitter_180>(frame, 0, 0, 0))
               : create_instance<LaserEmitter_181>(frame, 0, 0, 0);
}

void update_hum(Frame& frame, const Hum& hum)
{
    auto emitters = [&] { return frame.instances_of(hum.emitter_type); };
    const bool bullets = !frame.instances_of(hum.bullet_type).empty();
    if (bullets && emitters().empty())
        create_hum_emitter(frame, hum.emitter_type);
    for (FrameObject* emitter : emitters()) {
        const double intensity = value_of(emitter, hum_intensity);
        if (bullets)
            set_value(emitter, hum_intensity, std::min(intensity + hum.rise, max_hum_intensity));
    }
    if (!bullets) {
        for (FrameObject* emitter :
             kept(emitters(), [&](FrameObject* e) { return value_of(e, hum_intensity) <= hum.threshold; }))
            set_value(emitter, hum_intensity, std::max(value_of(emitter, hum_intensity) - hum_fall, 0.0));
        for (FrameObject* emitter :
             kept(emitters(), [&](FrameObject* e) { return value_of(e, hum_intensity) > hum.threshold; }))
            set_value(emitter, hum_intensity, std::max(value_of(emitter, hum_intensity) - hum_fast_fall, 0.0));
    }
    for (FrameObject* emitter : emitters()) {
        auto mapped = [&](int low, int high) {
            return round_half_away(map_range(static_cast<float>(value_of(emitter, hum_intensity)), 0,
                                             static_cast<float>(max_hum_intensity),
                                             static_cast<float>(value_of(emitter, low)),
                                             static_cast<float>(value_of(emitter, high)), true));
        };
        set_value(emitter, SoundEmitter::volume,
                  mapped(SoundEmitter::volume_modulator_min, SoundEmitter::volume_modulator_max));
        set_value(emitter, SoundEmitter::frequency,
                  mapped(SoundEmitter::frequency_modulator_min, SoundEmitter::frequency_modulator_max));
    }
    for (FrameObject* emitter : emitters())
        if (value_of(emitter, hum_intensity) == 0)
            set_value(emitter, SoundEmitter::stop_request, 1);
}

void update_bell_killers(Frame& frame, const BellKiller& killer)
{
    auto killers = [&] { return frame.instances_of(killer.type); };
    // The three killer types share their values; the bell SFX killer names them.
    static_assert(BellMusicKiller_162::age == BellSFXKiller_161::age && BellAmbianceKiller_163::age == BellSFXKiller_161::age);
    constexpr int age = BellSFXKiller_161::age, level = VolumeModifier::volume_percent;
    for (FrameObject* each : killers()) {
        const double ticks = value_of(each, age);
        if (ticks > duck_after && ticks < killer.limit)
            set_value(each, level, std::max(value_of(each, level) - duck_step, 0.0));
    }
    for (FrameObject* each : killers())
        if (value_of(each, age) >= killer.limit)
            set_value(each, level, std::min(value_of(each, level) + killer.step, 100.0));
    for (FrameObject* each : killers())
        if (value_of(each, age) >= killer.limit && value_of(each, level) == 100)
            each->destroy();
    for (FrameObject* each : killers())
        set_value(each, age, value_of(each, age) + 1);
}

}  // namespace

void step_scripted_fade(FrameObject* fade)
{
    static_assert(ScriptedSFXFade_167::fade_step == ScriptedAmbianceFade_203::fade_step);
    constexpr int level = VolumeModifier::volume_percent, step = ScriptedAmbianceFade_203::fade_step;
    if (fade)
        set_value(fade, level, clamp_value(static_cast<float>(value_of(fade, level) + value_of(fade, step)), 0, 100));
}

void Frame3::hum_and_modifier_events()
{
    for (const Hum& hum : hums)
        update_hum(*this, hum);

    if (FrameObject* fader = first_instance<DialogInventoryFader_179>(*this)) {
        constexpr int level = DialogInventoryFader_179::volume_percent;
        if (group_is_on(group_in_room_play))
            set_value(fader, level, std::min(value_of(fader, level) + overlay_unduck_step, 100.0));
        if (group_is_on(group_inventory) || group_is_on(group_map_screen) || group_is_on(group_settings_menu) ||
            group_is_on(group_dialog))
            set_value(fader, level, std::max(value_of(fader, level) - overlay_duck_step, 0.0));
    }
    step_scripted_fade(first_instance<ScriptedSFXFade_167>(*this));

    for (const BellKiller& killer : bell_killers)
        update_bell_killers(*this, killer);

    if (!media)
        return;
    if (window_has_focus()) {
        media->set_master_volume(media->get_master_volume() + 1);
    } else {
        auto* settings = first_instance<SettingsIni_192>(*this);
        const double floor = settings ? settings->read_number("Sound", "Out of Focus Volume", 0) : 0;
        media->set_master_volume(std::max(media->get_master_volume() - 1, floor));
    }
}
