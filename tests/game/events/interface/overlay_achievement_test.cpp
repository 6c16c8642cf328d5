// The close of running play: effects fade and go, overlays fade, the transaction countdown, and
// the achievement banner with its centred line.
#include <gmock/gmock.h>

#include "game/events/event_list/event_objects.h"
#include "game/events/dialog/text_jobs.h"
#include "tests/game/events/interface/overlay_fixture.h"

namespace {

// A room in play.
class RunningPlayClose : public OverlayTest {
protected:
    SelectionList banner_letters() { return tagged_letters(frame(), achievement_text_tag); }
    // The glyph frame of each letter names its byte: frame k is the k-th byte of the font's set.
    std::string banner_text()
    {
        std::string set = "!";
        for (char byte = 0x23; byte <= 0x7E; ++byte)
            if (byte != '\\')
                set += byte;
        set += "\xC9\xE9\"";
        std::string text;
        for (FrameObject* letter : banner_letters())
            text += set[as_active(letter)->current_frame_index() - 1];
        return text;
    }
};

TEST_F(RunningPlayClose, EffectsFadeAndGo)
{
    // The flash of the player's arrival fades first.
    for (int pass = 0; pass < 100 && !type_instances<NonTimeEffect_190>(frame()).empty(); ++pass)
        game->pass();
    ASSERT_TRUE(type_instances<NonTimeEffect_190>(frame()).empty());
    auto* spinning = place<NonTimeEffect_190>(0, 0);
    set_value(spinning, NonTimeEffect_190::fade_step, 100);
    set_value(spinning, NonTimeEffect_190::turn_speed, 350);  // spin
    set_value(spinning, NonTimeEffect_190::scale_step, 0.5);  // growth
    auto* lasting = place<NonTimeEffect_190>(0, 0);
    set_value(lasting, NonTimeEffect_190::fade_step, 0);
    game->pass();
    EXPECT_EQ(spinning->blend_color.inverted_alpha(), 100);
    EXPECT_EQ(value_of(spinning, NonTimeEffect_190::rotation), 350);
    EXPECT_DOUBLE_EQ(spinning->x_scale, 1.5);
    game->pass();
    EXPECT_EQ(value_of(spinning, NonTimeEffect_190::rotation), 340);  // 700 wraps into 0..360
    EXPECT_FALSE(spinning->destroying);
    game->pass();
    // The spent effect is gone at the end of the tick; a fade step of 0 never ends.
    EXPECT_THAT(type_instances<NonTimeEffect_190>(frame()), testing::ElementsAre(lasting));
}

TEST_F(RunningPlayClose, OverlayPicturesFadeInAndOut)
{
    auto* fading_in = place<OverlayImage_183>(0, 0);  // starts invisible with a step of -1
    auto* fading_out = place<OverlayImage_183>(0, 0);
    set_value(fading_out, OverlayImage_183::transparency, 250);
    set_value(fading_out, OverlayImage_183::fade_step, 2);
    ticks(2);
    EXPECT_EQ(value_of(fading_in, OverlayImage_183::transparency), 253);
    EXPECT_EQ(fading_in->blend_color.inverted_alpha(), 253);
    EXPECT_EQ(value_of(fading_out, OverlayImage_183::transparency), 254);
    EXPECT_FALSE(fading_out->destroying);
    game->pass();
    EXPECT_THAT(type_instances<OverlayImage_183>(frame()), testing::ElementsAre(fading_in));  // faded out and gone
    set_value(fading_in, OverlayImage_183::transparency, 0);
    game->pass();
    EXPECT_EQ(value_of(fading_in, OverlayImage_183::transparency), 0);  // stays at opaque
    EXPECT_FALSE(fading_in->destroying);

    auto* overlay = first_instance<Overlay_166>(frame());
    overlay->blend_color.set_inverted_alpha(250);
    set_value(overlay, Overlay_166::fade_step, 3);
    game->pass();
    EXPECT_EQ(overlay->blend_color.inverted_alpha(), 253);
    EXPECT_TRUE(overlay->visible);
    game->pass();
    EXPECT_FALSE(overlay->visible);
}

TEST_F(RunningPlayClose, AnOpenDialogHoldsTheTransactionCountdown)
{
    auto* grid = first_instance<TransactionGrid_185>(frame());
    result_text("f.inventory_refresh('False')");  // the inventory as it is: the baseline
    result_text("f.inventory_refresh('True')");
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), 5);
    ASSERT_TRUE(exec_python("dialog_show('Hermit', 'Greeting', lambda *chosen: None)\n"));
    ticks(3);
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), 4);
    // Select goes through the lines; the countdown holds until the dialog has closed.
    for (int pass = 0; pass < 200 && frame().flag_is_set(group_dialog); ++pass)
        tick({{InputVariables_50::select_pressed, 1}});
    ASSERT_FALSE(frame().flag_is_set(group_dialog));
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), 4);
    ticks(3);
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), 1);
    EXPECT_FALSE(frame().flag_is_set(group_transactions));
    game->pass();
    // The check found no change: the panel stays hidden while its timer runs out.
    EXPECT_EQ(value_of(grid, TransactionGrid_185::countdown), -1);
    EXPECT_TRUE(frame().flag_is_set(group_transactions));
    EXPECT_FALSE(frame().flag_is_set(group_transaction_compare));
    EXPECT_FALSE(grid->visible);
    ticks(299);
    EXPECT_TRUE(frame().flag_is_set(group_transactions));
    game->pass();
    EXPECT_FALSE(frame().flag_is_set(group_transactions));
}

TEST_F(RunningPlayClose, AnUnlockedAchievementShowsItsBannerFor400Ticks)
{
    result_text("f.achievement_unlock('First Steps')");
    game->pass();
    EXPECT_EQ(banner_text(), "Achievement:TheFirstSteps");
    auto* icon = first_instance<AchievementIcon_205>(frame());
    auto* background = first_instance<AchievementsBackground_204>(frame());
    EXPECT_TRUE(icon->visible);
    EXPECT_EQ(icon->image_width(), 48);
    const double width = value_of(first_instance<LastTextWidth_206>(frame()), LastTextWidth_206::widest_line);
    ASSERT_GT(width, 0);
    EXPECT_EQ(icon->x, static_cast<int>((930 - width) / 2 - 23));
    EXPECT_EQ(banner_letters().front()->x, static_cast<int>((930 - width) / 2 + 23));
    EXPECT_EQ(banner_letters().front()->y, 503);

    ticks(25);  // timer 25: half faded in
    EXPECT_EQ(icon->blend_color.inverted_alpha(), 128);
    EXPECT_EQ(background->blend_color.inverted_alpha(), 175);
    EXPECT_EQ(banner_letters().back()->blend_color.inverted_alpha(), 128);
    ticks(374);
    EXPECT_TRUE(frame().flag_is_set(group_achievements));
    game->pass();
    EXPECT_FALSE(frame().flag_is_set(group_achievements));
    EXPECT_FALSE(icon->visible);
    game->pass();
    EXPECT_TRUE(banner_letters().empty());
}

TEST_F(RunningPlayClose, BannerTextsFallBackAndTheInventoryCutsTheHoldShort)
{
    struct Case {
        bool prefix;
        std::string achievement, text;
    } cases[] = {
        {true, "Nameless", "Achievement:-"},
        {false, "Far Side", "TheFarSide"},
    };
    for (const Case& c : cases) {
        if (!c.prefix)
            ini(AchievementsIni_12::type_id).delete_key("General", "Internal Prefix");
        result_text("f.achievement_unlock('" + c.achievement + "')");
        game->pass();
        EXPECT_EQ(banner_text(), c.text) << c.achievement;
    }
    // Without a prefix the line begins with a space: the first letter stands a word space further.
    const SelectionList letters = banner_letters();
    const double width = value_of(first_instance<LastTextWidth_206>(frame()), LastTextWidth_206::widest_line);
    EXPECT_EQ(letters.front()->x, static_cast<int>((930 - width) / 2 + 5 + 23));

    ticks(60);
    own_inventory();
    tick({{InputVariables_50::inventory_pressed, 1}});
    ASSERT_TRUE(frame().flag_is_set(group_inventory));
    auto* icon = first_instance<AchievementIcon_205>(frame());
    EXPECT_EQ(value_of(icon, AchievementIcon_205::banner_timer), 351);

    // After the banner, a line without letters leaves the icon where it stood.
    ticks(50);
    ASSERT_FALSE(frame().flag_is_set(group_achievements));
    ini(AchievementsIni_12::type_id).write_string("Blank", "Name", "");
    const int x = icon->x;
    result_text("f.achievement_unlock('Blank')");
    game->pass();
    EXPECT_TRUE(banner_letters().empty());
    EXPECT_EQ(icon->x, x);
    EXPECT_EQ(value_of(icon, AchievementIcon_205::banner_timer), 1);
}

}  // namespace
