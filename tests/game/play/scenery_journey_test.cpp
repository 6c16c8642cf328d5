// The glade of the demo world (room 5,0) played through the real frames: the game resumes a save
// slot placed at the glade's left edge, and the player walks right past the moth (a flyer) and
// the popcorn, then changes into the ball. Every tick the test looks at the knites, their shots
// and the decorations, and at the end says which of their effects a player would have seen.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"

namespace {

constexpr const char* save_slot = "Settings/Tarnok Project - Little Hollowmere, Red.ini";
constexpr const char* default_save = "World/Default Saves/Red.ini";
// The glade's cell at its left edge where the slot puts the player.
constexpr int start_column = 2, floor_row = 15;
// A knite's shot flies three times its 4 pixels per tick.
constexpr double shot_step = 12;
// The player moves a few pixels between the decorations' step and the end of a tick.
constexpr int follow_slack = 16;
constexpr int transform_glow_animation = 14;

// The default save with the room and the cell changed.
std::string glade_save(const std::string& text)
{
    std::string save = text;
    const auto replace = [&save](const std::string& from, const std::string& to) {
        const std::size_t at = save.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        save.replace(at, from.size(), to);
    };
    replace("X Room=0", "X Room=5");
    replace("X Position=3", "X Position=" + std::to_string(start_column));
    replace("Y Position=15", "Y Position=" + std::to_string(floor_row));
    return save;
}

double identity(FrameObject* object)
{
    return make_instance_ref(object).to_number();
}

// What the test saw of the knites, their shots and the decorations, tick by tick.
struct GladeWatch {
    std::set<double> struck, revived;  // knites by identity
    int puffs = 0;                     // strike puffs seen at once, at most
    std::map<double, std::pair<int, int>> shots_last_place;
    bool shot_flew_at_full_speed = false, shot_kept_its_knite = false;
    std::map<FrameObject*, int> drifter_last_x;
    bool drifter_moved_left = false, drifter_wrapped = false;
    bool synced_to_music = false, halo_on_player = true;

    void look(PlaySession& play);
    void look_at_knites(Frame3& frame);
    void look_at_shots(Frame3& frame);
    void look_at_decorations(Frame3& frame, const FrameObject* player);
};

void GladeWatch::look(PlaySession& play)
{
    if (!play.in_game_frame() || play.room() != "5,0" || !play.group_on(group_in_room_play))
        return;
    Frame3& frame = play.game_frame();
    look_at_knites(frame);
    look_at_shots(frame);
    look_at_decorations(frame, play.player());
}

void GladeWatch::look_at_knites(Frame3& frame)
{
    for (FrameObject* knite : type_instances<DODUDOZUV_213>(frame)) {
        const double countdown = value_of(knite, DODUDOZUV_213::struck_countdown);
        if (countdown >= 0)
            struck.insert(identity(knite));
        else if (struck.count(identity(knite)))
            revived.insert(identity(knite));
    }
    int now = 0;
    for (FrameObject* effect : type_instances<GlowSmokeEffect_55>(frame))
        now += static_cast<Active*>(effect)->get_animation() == 23;
    puffs = std::max(puffs, now);
}

void GladeWatch::look_at_shots(Frame3& frame)
{
    std::set<double> knites;
    for (FrameObject* knite : type_instances<DODUDOZUV_213>(frame))
        knites.insert(identity(knite));
    std::map<double, std::pair<int, int>> places;
    for (FrameObject* shot : type_instances<LAZA_254>(frame)) {
        const double id = identity(shot);
        places[id] = {shot->x, shot->y};
        if (knites.count(value_of(shot, LAZA_254::shooter)))
            shot_kept_its_knite = true;
        const auto last = shots_last_place.find(id);
        if (last != shots_last_place.end() &&
            std::abs(std::hypot(shot->x - last->second.first, shot->y - last->second.second) - shot_step) <= 1.5)
            shot_flew_at_full_speed = true;
    }
    shots_last_place = places;
}

void GladeWatch::look_at_decorations(Frame3& frame, const FrameObject* player)
{
    for (FrameObject* decoration : type_instances<Object_62>(frame)) {
        if (value_of(decoration, Object_62::sync_output) != 0)
            synced_to_music = true;
        if (value_of(decoration, Object_62::follow_player) == 1 && player &&
            (std::abs(decoration->x - player->x) > follow_slack || std::abs(decoration->y - player->y) > follow_slack))
            halo_on_player = false;
        if (value_of(decoration, Object_62::movement_speed) <= 0)
            continue;
        const auto last = drifter_last_x.find(decoration);
        if (last != drifter_last_x.end() && decoration->x < last->second)
            drifter_moved_left = true;
        if (last != drifter_last_x.end() && decoration->x > last->second + 100)
            drifter_wrapped = true;
        drifter_last_x[decoration] = decoration->x;
    }
}

class SceneryJourney : public testing::Test {
protected:
    void SetUp() override
    {
        world_.write(save_slot, glade_save(world_.read(default_save)));
        play_ = std::make_unique<PlaySession>(world_.root());
    }
    void TearDown() override
    {
        if (HasFailure() || std::getenv("TARNOK_PRINT_TRACE"))
            for (const std::string& line : play_->trace())
                std::cerr << line << "\n";
    }
    // Ticks, watching, until the condition holds after a tick (at most `limit` ticks).
    bool watch_until(const std::function<bool()>& condition, int limit)
    {
        for (int tick = 0; tick < limit; ++tick) {
            play_->tick();
            watch_.look(*play_);
            if (condition())
                return true;
        }
        return false;
    }
    template <typename Type>
    Type* first(const std::string& identifier)
    {
        for (FrameObject* object : type_instances<Type>(play_->game_frame()))
            if (string_of(object, SpriteTag::identifier) == identifier)
                return static_cast<Type*>(object);
        return nullptr;
    }

    WorldFolder world_;
    std::unique_ptr<PlaySession> play_;
    GladeWatch watch_;
};

TEST_F(SceneryJourney, TheGladesCreaturesAndDecorationsAsThePlayerWalksThrough)
{
    PlaySession& play = *play_;
    ASSERT_TRUE(watch_until([&] { return play.playing() && play.group_on(group_in_room_play); }, 300));
    ASSERT_EQ(play.room(), "5,0");
    ASSERT_NE(play.player(), nullptr);

    Flyer_149* moth = first<Flyer_149>("Moth");
    Popcorn_202* kernel = first<Popcorn_202>("Kernel");
    ASSERT_NE(moth, nullptr);
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(string_of(moth, Flyer_149::state), "Rest") << "the player starts beyond the moth's trigger distance";
    const double moth_home_y = value_of(moth, Flyer_149::home_y);

    // Standing still a while: the decorations drift, pulse and follow; the knites swim and fire.
    watch_until([] { return false; }, 240);
    const int kernel_floor_y = kernel->y;

    // Walking right: the moth flies up and away from its perch.
    const int right = play.control_key("Right");
    play.hold(right);
    EXPECT_TRUE(watch_until([&] { return string_of(moth, Flyer_149::state) == "Action"; }, 300))
        << "the moth never noticed the player";
    EXPECT_TRUE(watch_until([&] { return moth->y < moth_home_y - 80; }, 120)) << "the moth did not fly up";

    // On past the popcorn: it pops away, far higher than its hops.
    int kernel_top = kernel->y;
    watch_until(
        [&] {
            kernel_top = std::min(kernel_top, kernel->y);
            return kernel_top < kernel_floor_y - 40;
        },
        300);
    play.release(right);
    EXPECT_LT(kernel_top, kernel_floor_y - 40) << "the popcorn never popped away from the player";
    ASSERT_EQ(play.room(), "5,0");

    // The change into the ball: three pieces of light at the player.
    play.tap(play.control_key("Transform"));
    watch_until([&] { return !type_instances<Ball_53>(play.game_frame()).empty(); }, 5);
    ASSERT_NE(play.player(), nullptr);
    int burst = 0;
    for (FrameObject* effect : type_instances<GlowSmokeEffect_55>(play.game_frame()))
        if (static_cast<Active*>(effect)->get_animation() == transform_glow_animation &&
            std::abs(effect->x - play.player()->x) <= 4 && std::abs(effect->y - play.player()->y) <= 4)
            ++burst;
    EXPECT_EQ(burst, 3) << "the burst of light of the change";

    // The knites go on until one has been struck and swum on again.
    EXPECT_TRUE(watch_until([&] { return !watch_.revived.empty(); }, 3000)) << "no knite was struck and revived";
    EXPECT_GE(watch_.puffs, 1) << "a strike shows its puff";
    EXPECT_TRUE(watch_.shot_flew_at_full_speed) << "no shot flew 12 pixels a tick";
    EXPECT_TRUE(watch_.shot_kept_its_knite) << "no shot carried the identity of its knite";
    EXPECT_TRUE(watch_.synced_to_music) << "the pulse fern never followed the music";
    EXPECT_TRUE(watch_.drifter_moved_left);
    EXPECT_TRUE(watch_.drifter_wrapped) << "the leaf never came round the screen";
    EXPECT_TRUE(watch_.halo_on_player) << "the halo left the player";
    EXPECT_EQ(play.room(), "5,0");
    EXPECT_THAT(play.lines_with("hook death"), testing::IsEmpty()) << "the knites' shots pass through the player";
}

}  // namespace
