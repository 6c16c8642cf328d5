// The glade of the demo world (room 5,0) played through the real frames: the game resumes a save
// slot placed at the glade's left edge, and the player walks right past the moth (a flyer) and
// the popcorn, then changes into the ball. Every tick the test looks at the knites, their shots
// and the decorations, and at the end says which of their effects a player would have seen.
// More visits: the player follows the popcorn about beneath its pen for a long while; leaves the
// glade while a knite's shot flies, which flies on into the next room; and the halo that follows
// the player is read back from the screen, behind the player.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_grid.h"
#include "tests/support/picture.h"

namespace {

// The glade's cell at its left edge where the slot puts the player.
constexpr int start_room_x = 5, start_column = 2, floor_row = 15;
// The popcorn's pen over the path: a ledge on row 13 between stones in columns 16 and 24.
constexpr int pen_ledge_row = 13, pen_left_stone = 16, pen_right_stone = 24;
// The popcorn's hops rise about 18 pixels, its escapes up to 76.
constexpr int escape_height = 40;
// A knite's shot flies three times its 4 pixels per tick.
constexpr double shot_step = 12;
// The player moves a few pixels between the decorations' step and the end of a tick.
constexpr int follow_slack = 16;
constexpr int transform_glow_animation = 14;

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

class SceneryJourney : public ResumedPlay {
protected:
    void SetUp() override { resume_at(start_room_x, start_column, floor_row); }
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

// Beneath the pen the player follows the popcorn, stopping under it, for a long while: however
// it jumps, to either side, it pops up from its ledge and comes down on it again, between its
// stones, and never on the player's path or out of the room.
TEST_F(SceneryJourney, ThePopcornPopsAboutInItsPenAndNeverLeavesIt)
{
    PlaySession& play = *play_;
    ASSERT_TRUE(play.tick_until([&] { return play.playing() && play.group_on(group_in_room_play); }, 300));
    Popcorn_202* kernel = first<Popcorn_202>("Kernel");
    ASSERT_NE(kernel, nullptr);
    const int ledge_top = room_grid::top_y(pen_ledge_row);
    const int pen_left = room_grid::left_x(pen_left_stone + 1);
    const int pen_right = room_grid::left_x(pen_right_stone);
    const int left = play.control_key("Left"), right = play.control_key("Right");
    int escapes_left = 0, escapes_right = 0, highest = ledge_top;
    for (int tick = 0; tick < 1500; ++tick) {
        const int ahead = kernel->x - play.player()->x;
        play.release(left);
        play.release(right);
        if (ahead > room_grid::cell / 2)
            play.hold(right);
        else if (ahead < -room_grid::cell / 2)
            play.hold(left);
        play.tick();
        ASSERT_EQ(play.room(), "5,0");
        ASSERT_EQ(type_instances<Popcorn_202>(play.game_frame()).size(), 1u);
        ASSERT_TRUE(kernel->x > pen_left && kernel->x < pen_right && kernel->y <= ledge_top)
            << "tick " << tick << ": the popcorn at " << kernel->x << "," << kernel->y << " is out of its pen";
        highest = std::min(highest, kernel->y);
        // An escape leaves the ledge faster than any hop (one tick of gravity is already taken off).
        const double up = -value_of(kernel, Popcorn_202::speed_y) + value_of(kernel, Popcorn_202::gravity);
        if (value_of(kernel, Popcorn_202::on_floor) == 1 && up >= value_of(kernel, Popcorn_202::escape_min))
            ++(value_of(kernel, Popcorn_202::speed_x) < 0 ? escapes_left : escapes_right);
    }
    EXPECT_GT(escapes_left, 0) << "no escape to the left";
    EXPECT_GT(escapes_right, 0) << "no escape to the right";
    EXPECT_LT(highest, ledge_top - escape_height) << "it never popped up high";
}

// The ticks a shot still flies before its place lies beyond the frame's edge, at its speed.
double ticks_of_flight_left(FrameObject* shot, int frame_width, int frame_height)
{
    const auto ticks_to_edge = [](double at, double speed, double edge) {
        if (speed > 0)
            return (edge - at) / speed;
        return speed < 0 ? at / -speed : 1e9;
    };
    const double speed_x = value_of(shot, LAZA_254::speed_x) / 100, speed_y = value_of(shot, LAZA_254::speed_y) / 100;
    return std::min(ticks_to_edge(shot->x, speed_x, frame_width), ticks_to_edge(shot->y, speed_y, frame_height));
}

// A knite's shot in flight when the player leaves the glade is not cleared with the room: it flies
// on in the next room at its speed, through its walls, until it has left the frame.
TEST_F(SceneryJourney, AKnitesShotFliesOnIntoTheNextRoomUntilItLeavesTheFrame)
{
    PlaySession& play = *play_;
    ASSERT_TRUE(play.tick_until([&] { return play.playing() && play.group_on(group_in_room_play); }, 300));
    Frame3& frame = play.game_frame();
    // Walking out by the left edge and loading the next room take well under this many ticks.
    constexpr double flight_needed = 45;
    double shot_id = 0;
    const auto long_flight_ahead = [&] {
        for (FrameObject* shot : type_instances<LAZA_254>(frame))
            if (ticks_of_flight_left(shot, frame.width, frame.height) >= flight_needed)
                shot_id = identity(shot);
        return shot_id != 0;
    };
    ASSERT_TRUE(play.tick_until(long_flight_ahead, 3000)) << "no knite fired a shot with a long flight ahead";
    const auto the_shot = [&] { return instance_from_number(shot_id); };

    const int left = play.control_key("Left");
    play.hold(left);
    ASSERT_TRUE(play.tick_until([&] { return play.room() == "4,0"; }, 120)) << "the player never left the glade";
    play.release(left);
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_in_room_play); }, 60));
    FrameObject* shot = the_shot();
    ASSERT_NE(shot, nullptr) << "the shot was cleared with the glade";
    EXPECT_TRUE(type_instances<DODUDOZUV_213>(frame).empty()) << "its knite stayed behind";

    int flown = 0;
    bool last_seen_outside = false;
    for (; shot && flown < 100; ++flown) {
        const int x = shot->x, y = shot->y;
        last_seen_outside = shot->outside_frame();
        play.tick();
        shot = the_shot();
        if (shot) {
            EXPECT_NEAR(std::hypot(shot->x - x, shot->y - y), shot_step, 1.5) << "tick " << flown << " in the room";
        }
    }
    EXPECT_EQ(shot, nullptr) << "the shot never left";
    EXPECT_GE(flown, 2) << "the shot flew on in the new room";
    EXPECT_TRUE(last_seen_outside) << "the shot went before it had left the frame";
    EXPECT_EQ(play.room(), "4,0");
}

// Each of four drawings leaves the halo or the player out: the pixels where the player shows are
// the same with the halo as without it, though the halo reaches under the player.
// The clear surroundings of a picture keep a trace of alpha (so that they collide), which shifts
// what lies below by a step or two: only a larger change counts as showing.
constexpr int clear_tolerance = 2;
TEST_F(SceneryJourney, TheHaloFollowsThePlayerDrawnBehindIt)
{
    PlaySession& play = *play_;
    ASSERT_TRUE(play.tick_until([&] { return play.playing() && play.group_on(group_in_room_play); }, 300));
    FrameObject* halo = nullptr;
    for (FrameObject* decoration : type_instances<Object_62>(play.game_frame()))
        if (value_of(decoration, Object_62::follow_player) == 1)
            halo = decoration;
    ASSERT_NE(halo, nullptr);
    const int right = play.control_key("Right");
    for (int look = 0; look < 3; ++look) {
        play.ticks(20);
        if (look == 1)
            play.hold(right);
        FrameObject* player = play.player();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(halo->visible && player->visible);
        ASSERT_EQ(halo->x, player->x);
        ASSERT_EQ(halo->y, player->y);
        // Extra drawings between two ticks; the game goes on as it was.
        const auto drawn = [&](bool with_halo, bool with_player) {
            halo->set_visible(with_halo);
            player->set_visible(with_player);
            play.run().manager().draw();
            halo->set_visible(true);
            player->set_visible(true);
            return read_render_target(play.run().manager());
        };
        const Picture both = drawn(true, true), no_halo = drawn(false, true), no_player = drawn(true, false),
                      neither = drawn(false, false);
        int halo_shown = 0, halo_under_player = 0, player_covered = 0;
        for (int y = 0; y < both.height; ++y)
            for (int x = 0; x < both.width; ++x) {
                const auto differs = [&](const Picture& a, const Picture& b) {
                    return !rgb_near(a.at(x, y), b.at(x, y), clear_tolerance);
                };
                const bool player_shows = differs(both, no_player);
                const bool halo_shows = differs(both, no_halo);
                halo_shown += halo_shows;
                halo_under_player += player_shows && differs(no_player, neither);
                player_covered += player_shows && halo_shows;
            }
        EXPECT_GT(halo_shown, 0) << "look " << look << ": the halo is not drawn";
        EXPECT_GT(halo_under_player, 0) << "look " << look << ": the halo does not reach the player";
        EXPECT_EQ(player_covered, 0) << "look " << look << ": the halo is drawn over the player";
    }
}

}  // namespace
