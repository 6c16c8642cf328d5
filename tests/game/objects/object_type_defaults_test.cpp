// What particular object types hold right after construction: the cases the types' own rules
// single out (hidden objects, paragraphs, pictures without an image, shared names and stores,
// filled directions, shader parameters).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/data/python_bridge.h"
#include "engine/graphics/shaders.h"
#include "game/assets/image_bank.h"
#include "game/objects/main_script.h"
#include "game/objects/object_types.h"
#include "tests/game/objects/listed_object.h"

namespace {

// Constructs single objects of the game's types and compares their fields with fixed expected
// values, mostly without a frame or a running game. Pictures are compared by address: bank_picture
// turns an offset into the bank's own Image, and an object passes only when its current animation
// frame points at that same entry. The tests build their own objects, but the data behind INI
// store keys and the Python interpreter lie outside those objects. Changing a type's starting
// values, directions or paragraphs therefore means changing the numbers here too.
Image* bank_picture(int offset)
{
    Image* image = image_at_offset(offset);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns one. A null still goes back to the caller, after
    // the offset has been reported.
    EXPECT_NE(image, nullptr) << "no bank picture at " << offset;
    return image;
}

// The objects compared here do not all start in the same direction: the first starts in 1, the
// tuning object in 0. The picture check goes through the current direction, so it covers the
// direction and its frames together.
TEST(ObjectTypeDefaults, AHolderIsHiddenWithItsValuesAndShowsTheFilledDirection)
{
    FrameVariables_27 variables(0, 0);
    EXPECT_FALSE(variables.visible);
    EXPECT_EQ(variables.get_direction(), 1);
    EXPECT_EQ(variables.values->get(FrameVariables_27::pictures_loaded), 0.0);
    EXPECT_EQ(variables.values->get(FrameVariables_27::countdown), 2.0);
    EXPECT_EQ(variables.get_image(), bank_picture(457181)) << "direction 1 is filled from direction 0";

    LineOfSightDetector_66 detector(0, 0);
    // The contrast to the object above: this picture belongs to direction 1 itself and is not
    // copied from direction 0.
    EXPECT_EQ(detector.get_image(), bank_picture(361264)) << "its own direction 1";
    QuobbSettings_51 tuning(0, 0);
    EXPECT_EQ(tuning.get_direction(), 0);
    EXPECT_EQ(tuning.values->get(QuobbSettings_51::dash_timer), 65535.0);
    EXPECT_EQ(tuning.values->get(QuobbSettings_51::invisibility_duration), 330.0);
    EXPECT_EQ(tuning.values->get(24), 0.0);
    TransactionGrid_185 grid(465, 501);
    EXPECT_FALSE(grid.visible);
    EXPECT_EQ(grid.values->get(TransactionGrid_185::countdown), -1.0);
    EXPECT_EQ(grid.values->get(TransactionGrid_185::countdown_length), 5.0);
    CommonPlayerSettings_79 common(0, 0);
    EXPECT_EQ(common.strings->get(CommonPlayerSettings_79::immunities), "||Kill Robot|");
    // The slot after the filled one reads as an empty string, so the default text has not spilled
    // into it.
    EXPECT_EQ(common.strings->get(1), "");
}

// The display name cannot tell these two apart, so the lookup has to go by type id. The number at
// the end of a class name is not that id: FrameVariables_27 is found under 20 and
// FrameVariables_57 under 47.
TEST(ObjectTypeDefaults, TwoTypesOfOneDisplayNameKeepTheirOwnIds)
{
    Frame frame("Game", 930, 524, Color(0, 0, 0, 255), 2, nullptr);
    frame.add_layer(1.0, 1.0, true);
    auto* loading = new FrameVariables_27(1, 1);
    auto* game = new FrameVariables_57(2, 2);
    frame.add_object(loading, 0);
    frame.add_object(game, 0);
    EXPECT_EQ(loading->name, game->name);
    EXPECT_EQ(frame.instance_of_type(20), loading);
    EXPECT_EQ(frame.instance_of_type(47), game);
    // Compares addresses, so two tables with equal contents still pass; one table used by both
    // types would not.
    EXPECT_NE(loading->animation_table, game->animation_table) << "the two share a picture, not a table";
    EXPECT_EQ(game->values->get(FrameVariables_57::script_delay_ticks), -1.0);
}

TEST(ObjectTypeDefaults, ATextShowsItsFirstParagraphAndKeepsThemAll)
{
    struct Case {
        std::unique_ptr<Text> text;
        std::vector<std::string> paragraphs;
    };
    // A plain array, since each case owns its text through a unique_ptr: the temporaries move into
    // place, while a vector's initializer list would have to copy them.
    Case cases[] = {
        {std::make_unique<Sound_237>(0, 0), {"Sound", "Sound Volume"}},
        {std::make_unique<WindowMode_219>(0, 0), {"Window Mode:", "Window Mode", "Windowed", "Full Screen"}},
        {std::make_unique<GraphicsQuality_221>(0, 0), {"Water Effect:", "Graphics", "High Quality", "Normal"}},
        {std::make_unique<LoadingInfo2_26>(0, 0), {""}},
        {std::make_unique<RestartTheGameForWindowModeChange_222>(0, 0),
         {"Restart the game for Window Mode to update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text->name);
        EXPECT_EQ(c.text->paragraphs, c.paragraphs);
        // Holds for the empty text as well, because its list has one empty paragraph and not zero,
        // so index 0 exists.
        EXPECT_EQ(c.text->text, c.paragraphs[0]);
        EXPECT_TRUE(c.text->text_set);
    }
    // Index 4 is the last row above, so a row inserted before it shifts this check. The object's
    // name and the paragraph it shows are different wordings.
    EXPECT_EQ(cases[4].text->name, "Restart the game for Window Mode change");
}

TEST(ObjectTypeDefaults, ATextTakesItsBoxColourAndAlignment)
{
    ErrorMessage_256 error(12, 12);
    EXPECT_EQ(error.text, "Error Message");
    EXPECT_EQ(error.width, 904);
    EXPECT_EQ(error.height, 498);
    EXPECT_EQ(error.text_color, Color(255, 255, 255, 255));
    EXPECT_EQ(error.alignment, 6);
    EXPECT_TRUE(error.visible);
    PressRToReset_234 hint(0, 0);
    EXPECT_EQ(hint.text_color, Color(230, 230, 250, 255));
    EXPECT_EQ(hint.width, 404);
}

TEST(ObjectTypeDefaults, TheMainScriptTypeCarriesTheMainScript)
{
    MainScript_125 script(0, -48);
    EXPECT_FALSE(script.visible);
    ASSERT_EQ(script.paragraphs.size(), 1u);
    EXPECT_EQ(script.text, main_script_text());
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(script.text.empty());
    EXPECT_EQ(script.width, 150);
    EXPECT_EQ(script.alignment, 4);
}

TEST(ObjectTypeDefaults, TheLayerNoteIsOneParagraphOfCrLfLines)
{
    UnderstandingLayers_61 note(945, 5);
    EXPECT_FALSE(note.visible);
    ASSERT_EQ(note.paragraphs.size(), 1u);
    const std::string& text = note.text;
    EXPECT_EQ(text.size(), 1070u);
    // 45 line feeds make 46 lines, because the last line has none after it, as checked below.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 45);
    // Checks the first line end only. If no CR LF were found, npos + 1 would wrap to 0, which
    // cannot equal the position of the first line feed here, so the check fails as it should.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1) << "lines end in CR LF";
    EXPECT_NE(text.back(), '\n');
    // 27 characters: ten dashes, the seven of "Layer 1", ten dashes.
    EXPECT_EQ(text.substr(0, 27), "----------Layer 1----------");
}

TEST(ObjectTypeDefaults, APictureObjectHasNoImageAndKeysOutBlack)
{
    ObjectCacher_22 cacher(36, -48);
    EXPECT_FALSE(cacher.visible);
    EXPECT_EQ(cacher.image, nullptr);
    // With no picture the size reads as 0, so a caller can ask for it without testing the image
    // pointer first.
    EXPECT_EQ(cacher.image_width(), 0);
    EXPECT_EQ(cacher.image_height(), 0);
    EXPECT_EQ(cacher.transparent_color, Color(0, 0, 0, 255));
    EXPECT_TRUE(cacher.use_transparent);

    OverlayImage_183 overlay(0, 0);
    EXPECT_TRUE(overlay.visible);
    EXPECT_EQ(overlay.values->get(OverlayImage_183::transparency), 255.0);
    EXPECT_EQ(overlay.values->get(OverlayImage_183::fade_step), -1.0);
    AchievementIcon_205 icon(0, 478);
    EXPECT_FALSE(icon.visible);
    EXPECT_EQ(icon.values->get(AchievementIcon_205::banner_timer), -1.0);
    EXPECT_EQ(icon.strings->get(AchievementIcon_205::achievement), "");
}

TEST(ObjectTypeDefaults, TheSoundHoldersChangeNothingUntilTold)
{
    ScriptedSFXFade_167 fade(228, 660);
    // Both loops walk slot numbers from the first constant to the last, so the constants of each
    // group must stay consecutive. The neutral value is 0 for what is added and 100 for what is a
    // percentage.
    for (int offset = ScriptedSFXFade_167::volume_added; offset <= ScriptedSFXFade_167::frequency_added; ++offset)
        EXPECT_EQ(fade.values->get(offset), 0.0);
    for (int factor = ScriptedSFXFade_167::volume_percent; factor <= ScriptedSFXFade_167::frequency_percent; ++factor)
        EXPECT_EQ(fade.values->get(factor), 100.0);
    MbianceVolume_211 ambiance(120, 624);
    // The name starts with the single byte C4, not a UTF-8 sequence. The escape ends there because
    // "m" is no hexadecimal digit.
    EXPECT_EQ(ambiance.name, "\xC4mbiance Volume");
    SFXEmitter_153 effect(0, 0);
    OneshotSongEmitter_158 song(0, 0);
    EXPECT_EQ(effect.values->get(SFXEmitter_153::volume), 0.0);
    EXPECT_EQ(song.values->get(OneshotSongEmitter_158::volume), 100.0);
    EXPECT_EQ(song.strings->get(OneshotSongEmitter_158::kind), "Song");
    EXPECT_EQ(effect.get_image(), bank_picture(15037242)) << "direction 1 is filled from direction 0";
}

TEST(ObjectTypeDefaults, TheMapDrawerStartsOnTheFirstBorderPicture)
{
    MapDrawer_75 drawer(192, -156);
    EXPECT_EQ(drawer.get_direction(), 1);
    EXPECT_EQ(drawer.get_image(), bank_picture(18350248));
    // Stops the test before the next line would dereference a null pointer.
    ASSERT_NE(drawer.get_direction_data(), nullptr);
    EXPECT_EQ(drawer.get_direction_data()->frames.size(), 256u);
}

TEST(ObjectTypeDefaults, AnEffectDirectionBetweenTwoTakesTheHigher)
{
    GlowSmokeEffect_55 effect(0, 0);
    effect.set_animation(16);
    // Direction 12 is the one between two filled directions in animation 16, so the animation has
    // to be chosen first.
    effect.set_direction(12);
    EXPECT_EQ(effect.get_image(), bank_picture(1549063));
    // Made through the type list because a projectile's constructor is private.
    const auto bullet = listed_object<PlasmaPulseBullet_33>(0, 0);
    EXPECT_EQ(bullet->get_direction_data()->back_to_frame, 3);
    EXPECT_EQ(bullet->get_direction_data()->frames.size(), 9u);
}

TEST(ObjectTypeDefaults, ShadersAndTheirParametersAreSetInOrder)
{
    GradientBottom_45 gradient(312, -192);
    EXPECT_EQ(gradient.shader, &mixer_shader);
    // Each parameter fills one byte of a packed colour, red lowest: 255, then 255 * 256 = 65280,
    // then 255 * 65536 = 16711680.
    EXPECT_EQ(gradient.get_shader_parameter("r"), 255.0);
    EXPECT_EQ(gradient.get_shader_parameter("g"), 65280.0);
    EXPECT_EQ(gradient.get_shader_parameter("b"), 16711680.0);
    EXPECT_EQ(gradient.get_image(), bank_picture(13952651));

    TopEdgeMarker_198 top(0, 0);
    LeftEdgeMarker_199 left(0, 0);
    EXPECT_EQ(top.shader, &dodgeblur_shader);
    // Both markers point at the same shader object; what differs is the "vertical" parameter, 0
    // for the top edge and 1 for the left.
    EXPECT_EQ(left.shader, top.shader);
    EXPECT_EQ(top.get_shader_parameter("radius"), 20.0);
    EXPECT_EQ(top.get_shader_parameter("vertical"), 0.0);
    EXPECT_EQ(left.get_shader_parameter("vertical"), 1.0);
    AchievementsBackground_204 backing(0, 464);
    EXPECT_EQ(backing.blend_color, Color(255, 255, 255, 191));
    EXPECT_EQ(backing.shader, nullptr);
}

TEST(ObjectTypeDefaults, IniTypesOfOneKeyShareTheirData)
{
    {
        // The inner block destroys the writer before the reader is made, so the value can only
        // come from data kept under the store key, not from the first object.
        SettingsIni_6 startup(0, 0);
        startup.write_string("Video", "Window Mode", "Full Screen");
    }
    SettingsIni_192 game(108, -120);
    EXPECT_EQ(game.read_string("Video", "Window Mode", ""), "Full Screen");
    EXPECT_EQ(game.store_key, "Settings.ini");
    EXPECT_EQ(DialogIni_10(0, 0).store_key, "Dialog");
    EXPECT_EQ(DefaultSettingsIni_21(0, 0).store_key, "Default Settings");
    EXPECT_EQ(Savedata_85(0, 0).store_key, "");
    EXPECT_EQ(AuxiliarySavedata_152(-72, -84).values->get(AuxiliarySavedata_152::kept_apart), 1.0);
    EXPECT_EQ(MusicList_157(0, 0).values->get(0), 0.0);
}

TEST(ObjectTypeDefaults, TheDataHoldersStartEmpty)
{
    WorldBinForTemporaryReading_34 archive(240, -156);
    GlobalScript_126 script(240, -192);
    EXPECT_FALSE(archive.visible);
    EXPECT_FALSE(script.visible);
    EXPECT_TRUE(archive.workspaces.empty());
    EXPECT_EQ(archive.current_workspace, nullptr);
    // No value table is created for this type, so values must not be dereferenced on it.
    EXPECT_EQ(archive.values, nullptr);

    SoundSystemArray_164 array(12, 588);
    EXPECT_EQ(array.x_size, 8);
    EXPECT_EQ(array.y_size, 32);
    EXPECT_EQ(array.z_size, 1);
    // 8 * 32 * 1 = 256 elements.
    EXPECT_EQ(array.elements, std::vector<double>(256, 0.0));
    array.set(3, 2, 1.5);
    // x runs fastest: column 3 of row 2 is 3 + 2 * 8 = 19.
    EXPECT_EQ(array.elements[19], 1.5);
}

TEST(ObjectTypeDefaults, TheScreenObjectsWithoutAnOwnConstructor)
{
    DarkenBackground_77 darken(0, 0);
    EXPECT_EQ(darken.fill_color, Color(0, 0, 0, 255));
    // The same 930 by 524 that the test frames in these files use, so at 0,0 it covers such a
    // frame.
    EXPECT_EQ(darken.width, 930);
    EXPECT_EQ(darken.height, 524);
    EXPECT_EQ(darken.blend_color, Color(255, 255, 255, 191));
    EXPECT_EQ(darken.values, nullptr);
    LayerObject_63 layers(240, -48);
    EXPECT_EQ(layers.current_layer, 0);
    EXPECT_EQ(layers.name, "Layer object");
    EXPECT_EQ(layers.values, nullptr);
}

TEST(ObjectTypeDefaults, ThePythonObjectStartsTheInterpreter)
{
    // Constructed before any script runs, since this is what starts the interpreter. A wrong sum
    // would raise an AssertionError in Python.
    Python_124 python(0, -84);
    EXPECT_TRUE(exec_python("assert 1 + 1 == 2"));
}

}  // namespace
