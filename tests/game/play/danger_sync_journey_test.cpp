// The danger sync blocks of the cascade (room 3,0) played through the real frames: the game
// resumes a save on the cascade's floor and the player stands still for ten seconds of play.
// The session's music plays in step with its ticks, so the blocks, which follow the music's track
// named by their identifier, rise into danger on its beats and sink back between them, every run
// alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <string>

#include "engine/audio/media.h"
#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"

namespace {

constexpr int cascade_x = 3, floor_column = 12, floor_row = 15;
constexpr int ticks_per_second = 60;
// A block moves one frame a tick and is deadly from frame 3 on: after this many ticks of one kind
// of slice (beat or not) it has surely reached its top or its bottom.
constexpr int settling_ticks = 8;
constexpr int deadly_frame = 3;

class DangerSyncJourney : public ResumedPlay {
protected:
    void SetUp() override { resume_at(cascade_x, floor_column, floor_row); }

    // Whether the music that the room syncs to stands on a beat of the track: its character at
    // the playing position, the track spread evenly over the music's length. Nothing while that
    // music has no channel.
    std::optional<bool> on_beat(const std::string& track)
    {
        Frame3& frame = play_->game_frame();
        auto* music = first_instance<MusicIni_19>(frame);
        const std::string source = string_of(music, MusicIni_19::sync_source);
        const std::string pattern = music->read_string(source, track, "");
        const double length = music->read_number(source, "Length", 0);
        for (FrameObject* emitter : type_instances<MusicEmitter_156>(frame)) {
            if (string_of(emitter, MusicEmitter_156::track) != source)
                continue;
            const double position = frame.media->channel_position_ms(
                static_cast<unsigned>(value_of(emitter, MusicEmitter_156::channel) - 1));
            const auto slice = static_cast<std::size_t>(std::floor(position / length * double(pattern.size())));
            return slice < pattern.size() && pattern[slice] == 'X';
        }
        return std::nullopt;
    }
};

TEST_F(DangerSyncJourney, TheBlocksRiseIntoDangerOnTheBeatsOfTheMusicAndSinkBetweenThem)
{
    PlaySession& play = *play_;
    ASSERT_TRUE(play.tick_until([&] { return play.playing() && play.group_on(group_in_room_play); }, 300));
    ASSERT_EQ(play.room(), "3,0");
    Frame3& frame = play.game_frame();
    const SelectionList blocks = type_instances<DangerSyncBlock_209>(frame);
    ASSERT_FALSE(blocks.empty());
    const std::string track = string_of(blocks.front(), DangerSyncBlock_209::identifier);
    const std::string immunities = string_of(first_instance<CommonPlayerSettings_79>(frame), CommonPlayerSettings_79::immunities);

    std::deque<bool> beats;  // of the last ticks, newest last
    int risen = 0, sunk = 0, rises = 0;
    bool was_deadly = false;
    std::string first_miss;  // the first tick in which a block was not where the music puts it
    for (int tick = 0; tick < 10 * ticks_per_second; ++tick) {
        play.tick();
        const std::optional<bool> beat = on_beat(track);
        if (!beat)
            beats.clear();
        else
            beats.push_back(*beat);
        if (beats.size() > settling_ticks)
            beats.pop_front();
        const bool settled = beats.size() == settling_ticks;
        const bool all_beat = settled && std::all_of(beats.begin(), beats.end(), [](bool b) { return b; });
        const bool no_beat = settled && std::none_of(beats.begin(), beats.end(), [](bool b) { return b; });
        const bool deadly = string_of(blocks.front(), DangerSyncBlock_209::cause) == "Lava";
        rises += deadly && !was_deadly;
        was_deadly = deadly;
        for (FrameObject* block : blocks) {
            const int shown = static_cast<Active*>(block)->current_frame_index();
            const std::string cause = string_of(block, DangerSyncBlock_209::cause);
            const bool missed = (all_beat && (shown < deadly_frame || cause != "Lava")) ||
                                (no_beat && (shown != 0 || !cause.empty()));
            if (missed && first_miss.empty())
                first_miss = "tick " + std::to_string(tick) + (all_beat ? ", on a beat" : ", between beats") +
                             ": frame " + std::to_string(shown) + ", cause \"" + cause + "\"";
        }
        risen += all_beat;
        sunk += no_beat;
    }
    EXPECT_EQ(first_miss, "") << "a block did not follow the music";
    EXPECT_GT(risen, 2 * ticks_per_second) << "seen in danger for less than two of ten seconds";
    EXPECT_GT(sunk, 2 * ticks_per_second) << "seen harmless for less than two of ten seconds";
    EXPECT_GE(rises, 3) << "rose into danger fewer than three times in ten seconds";
    EXPECT_EQ(immunities.find("|Lava|"), std::string::npos) << "risen, they would not harm the player";
    EXPECT_TRUE(play.lines_with("hook death").empty()) << "they stand off the path";
}

}  // namespace
