/*
 * Builds the game frame's starting population from a constant table. Each row pairs a construction
 * function, stamped out from one template for the row's type, with a layer, a position and the
 * kind of list the instance joins. Setting up the table constructs no game object; that happens
 * when add_initial_instances walks the rows it is given, calls each row's function and hands the
 * result to the frame. Row order is carried through unchanged, so moving a row changes behaviour
 * as well as layout. A row whose constructor throws a standard exception is skipped without
 * stopping the walk.
 */
#include "game/frames/frame3_instances.h"

#include <exception>
#include <iostream>

#include "engine/core/frame.h"

#include "game/objects/object_types.h"

namespace {

// A constructor has no address that can be stored, so this template wraps it in a plain function
// whose signature fits InitialInstance::construct. Type must derive from FrameObject and accept
// two ints, otherwise the table does not compile. Rows may share an instantiation and still get
// separate objects: create<DarkenBackground_77> stands in three rows, for layers 8, 10 and 13, and
// gives three instances.
template <typename Type>
FrameObject* create(int x, int y)
{
    // If the constructor throws, the new expression releases the storage itself before the
    // exception travels on, so the caller has no pointer to clean up. On success the caller
    // receives a raw pointer and must pass it on.
    return new Type(x, y);
}

}  // namespace

// The game frame's initial instances, in creation order: the order in which they are updated,
// drawn within their layers and found first by type.
const std::array<InitialInstance, 134> frame3_initial_instances = {{
    {create<UnderstandingLayers_61>, 2, 945, 5, InitialInstance::object},
    {create<GradientBottom_45>, 2, 312, -192, InitialInstance::object},
    {create<WorldBinForTemporaryReading_34>, 2, 240, -156, InitialInstance::object},
    {create<WorldBinInidataForTemporaryReading_35>, 2, 72, -48, InitialInstance::object},
    {create<WorldBinSettings_121>, 2, 108, -48, InitialInstance::object},
    {create<RenderVariables_44>, 2, 276, -84, InitialInstance::object},
    {create<Mask0Paster_46>, 2, 684, 552, InitialInstance::object},
    {create<Mask1Paster_47>, 2, 720, 552, InitialInstance::object},
    {create<Mask2Paster_48>, 2, 756, 552, InitialInstance::object},
    {create<InputVariables_50>, 2, 276, -120, InitialInstance::object},
    {create<QuobbSettings_51>, 2, 396, -48, InitialInstance::object},
    {create<BallSettings_54>, 2, 396, -84, InitialInstance::object},
    {create<WorldIni_2>, 2, 36, -48, InitialInstance::object},
    {create<ObjectsIni_4>, 2, 36, -84, InitialInstance::object},
    {create<LayerObject_63>, 2, 240, -48, InitialInstance::object},
    {create<Tileset0Paster_41>, 2, 540, 552, InitialInstance::object},
    {create<Tileset1Paster_42>, 2, 576, 552, InitialInstance::object},
    {create<Tileset2Paster_43>, 2, 612, 552, InitialInstance::object},
    {create<FrameVariables_57>, 2, 312, -120, InitialInstance::object},
    {create<Vignette_56>, 2, 312, -228, InitialInstance::object},
    {create<SpriteLayer0Reference_58>, 2, 444, -264, InitialInstance::object},
    {create<PlayerLayerReference_196>, 2, 444, -156, InitialInstance::object},
    {create<RobotLayerReference_59>, 2, 444, -228, InitialInstance::object},
    {create<BulletLayerReference_65>, 2, 444, -192, InitialInstance::object},
    {create<SpriteLayer1Reference_60>, 2, 444, -120, InitialInstance::object},
    {create<LineOfSightDetector_66>, 2, 312, -48, InitialInstance::object},
    {create<CommonPlayerVariablesResettedOnDeath_69>, 2, 396, -156, InitialInstance::object},
    {create<RobotSettings_83>, 2, 240, -228, InitialInstance::object},
    {create<Savedata_85>, 2, 72, -84, InitialInstance::object},
    {create<CommonPlayerSettings_79>, 2, 396, -120, InitialInstance::object},
    {create<TopBorder_105>, 2, 0, -12, InitialInstance::object},
    {create<LeftBorder_107>, 2, 0, 0, InitialInstance::object},
    {create<RightBorder_108>, 2, 930, 0, InitialInstance::object},
    {create<BottomBorder_106>, 2, 0, 524, InitialInstance::object},
    {create<CrossRoomConstantsAndVariablesResettedOnDeath_112>, 2, 312, -84, InitialInstance::object},
    {create<MapDrawer_75>, 2, 192, -156, InitialInstance::object},
    {create<MapPlayer_78>, 2, 192, -84, InitialInstance::object},
    {create<MapTarget_140>, 2, 192, -48, InitialInstance::object},
    {create<Python_124>, 2, 0, -84, InitialInstance::object},
    {create<MainScript_125>, 2, 0, -48, InitialInstance::object},
    {create<GlobalScript_126>, 2, 240, -192, InitialInstance::object},
    {create<InventoryCursor_128>, 2, 156, -156, InitialInstance::object},
    {create<InventoryIni_131>, 2, 36, -120, InitialInstance::object},
    {create<LastTextWidth_206>, 2, 156, -48, InitialInstance::object},
    {create<DialogBackground_136>, 2, 156, -264, InitialInstance::object},
    {create<CharactersIni_17>, 2, 72, -192, InitialInstance::object},
    {create<DialogIni_10>, 2, 72, -156, InitialInstance::object},
    {create<MapNavigator_141>, 2, 192, -120, InitialInstance::object},
    {create<CreaturesIni_18>, 2, 108, -192, InitialInstance::object},
    {create<Blackout_147>, 2, 276, -192, InitialInstance::object},
    {create<AuxiliarySavedata_152>, 2, -72, -84, InitialInstance::object},
    {create<AmbianceIni_9>, 2, 84, 588, InitialInstance::object},
    {create<RoomAmbianceSettings_155>, 2, 84, 552, InitialInstance::object},
    {create<MusicList_157>, 2, 48, 588, InitialInstance::object},
    {create<MusicIni_19>, 2, 48, 552, InitialInstance::object},
    {create<MusicVolume_210>, 2, 156, 660, InitialInstance::object},
    {create<MbianceVolume_211>, 2, 120, 624, InitialInstance::object},
    {create<SoundVolume_212>, 2, 228, 768, InitialInstance::object},
    {create<SoundSystemVariablesConstants_165>, 2, 12, 624, InitialInstance::object},
    {create<Overlay_166>, 2, 276, -228, InitialInstance::object},
    {create<ScriptedSFXFade_167>, 2, 228, 660, InitialInstance::object},
    {create<DialogInventoryFader_179>, 2, 228, 696, InitialInstance::object},
    {create<SoundsIni_7>, 2, 48, 624, InitialInstance::object},
    {create<TransactionIni_186>, 2, 108, -156, InitialInstance::object},
    {create<MinimapDrawer_194>, 2, 732, -264, InitialInstance::object},
    {create<MinimapSavedata_195>, 2, 624, -264, InitialInstance::object},
    {create<KeyboardIni_5>, 2, 36, -156, InitialInstance::object},
    {create<SettingsIni_192>, 2, 108, -120, InitialInstance::object},
    {create<ScriptedAmbianceFade_203>, 2, 120, 588, InitialInstance::object},
    {create<AchievementsSavedata_11>, 2, 72, -120, InitialInstance::object},
    {create<AchievementsIni_12>, 2, 108, -84, InitialInstance::object},
    {create<DefaultSettingsIni_21>, 2, 36, -192, InitialInstance::object},
    {create<SettingsVariables_246>, 2, 312, -156, InitialInstance::object},
    {create<SettingsInputVariables_247>, 2, 276, -156, InitialInstance::object},
    {create<SoundSystemArray_164>, 2, 12, 588, InitialInstance::object},
    {create<SpriteLayer3Reference_175>, 7, 444, -84, InitialInstance::object},
    {create<SpriteLayer4Reference_176>, 7, 444, -48, InitialInstance::object},
    {create<DarkenBackground_77>, 8, 0, 0, InitialInstance::backdrop},
    {create<MapOrigin_76>, 8, 81, 21, InitialInstance::object},
    {create<DarkenBackground_77>, 10, 0, 0, InitialInstance::backdrop},
    {create<InventoryBackground_130>, 10, 194, 133, InitialInstance::object},
    {create<HorizontalInventoryLine_178>, 10, 193, 368, InitialInstance::object},
    {create<DarkenBackground_77>, 13, 0, 0, InitialInstance::backdrop},
    {create<ReturnToGame_214>, 13, 80, 64, InitialInstance::object},
    {create<Settings_215>, 13, 80, 80, InitialInstance::object},
    {create<Exit_248>, 13, 80, 96, InitialInstance::object},
    {create<GeneralSettings_216>, 13, 96, 128, InitialInstance::object},
    {create<VolumeSettings_217>, 13, 96, 144, InitialInstance::object},
    {create<KeyboardSettings_218>, 13, 96, 160, InitialInstance::object},
    {create<ChapterSelect_249>, 13, 320, 128, InitialInstance::object},
    {create<ExitGame_250>, 13, 320, 144, InitialInstance::object},
    {create<WindowMode_219>, 13, 112, 208, InitialInstance::object},
    {create<EdgeLines_220>, 13, 112, 224, InitialInstance::object},
    {create<GraphicsQuality_221>, 13, 112, 240, InitialInstance::object},
    {create<RestartTheGameForWindowModeChange_222>, 13, 112, 272, InitialInstance::object},
    {create<LosingProgress_251>, 13, 694, 128, InitialInstance::object},
    {create<Select_223>, 13, 694, 208, InitialInstance::object},
    {create<Left_224>, 13, 694, 224, InitialInstance::object},
    {create<Right_225>, 13, 694, 240, InitialInstance::object},
    {create<Up_226>, 13, 694, 256, InitialInstance::object},
    {create<Down_227>, 13, 694, 272, InitialInstance::object},
    {create<Transform_228>, 13, 694, 288, InitialInstance::object},
    {create<Inventory_229>, 13, 694, 304, InitialInstance::object},
    {create<QuickMap_230>, 13, 694, 320, InitialInstance::object},
    {create<Power_231>, 13, 694, 336, InitialInstance::object},
    {create<Jump_232>, 13, 694, 352, InitialInstance::object},
    {create<Dampen_233>, 13, 694, 368, InitialInstance::object},
    {create<PressRToReset_234>, 13, 694, 400, InitialInstance::object},
    {create<Layout_235>, 13, 694, 192, InitialInstance::object},
    {create<Tutorial_236>, 13, 112, 192, InitialInstance::object},
    {create<Sound_237>, 13, 320, 192, InitialInstance::object},
    {create<Music_238>, 13, 320, 208, InitialInstance::object},
    {create<Ambiance_239>, 13, 320, 224, InitialInstance::object},
    {create<OutOfFocusVolume_255>, 13, 320, 240, InitialInstance::object},
    {create<MainMenuSelector_240>, 13, 80, 64, InitialInstance::object},
    {create<SettingsSelector_241>, 13, 96, 128, InitialInstance::object},
    {create<SubSettingsSelector_242>, 13, 112, 192, InitialInstance::object},
    {create<VolumeBackground_243>, 13, 467, 192, InitialInstance::object},
    {create<VolumeBackground_243>, 13, 467, 208, InitialInstance::object},
    {create<VolumeBackground_243>, 13, 467, 224, InitialInstance::object},
    {create<VolumeValue_244>, 13, 468, 192, InitialInstance::object},
    {create<VolumeValue_244>, 13, 468, 208, InitialInstance::object},
    {create<VolumeValue_244>, 13, 468, 224, InitialInstance::object},
    {create<VolumeSelector_245>, 13, 468, 192, InitialInstance::object},
    {create<VolumeBackground_243>, 13, 467, 240, InitialInstance::object},
    {create<VolumeValue_244>, 13, 468, 240, InitialInstance::object},
    {create<TransactionBackground_189>, 14, 0, 464, InitialInstance::object},
    {create<AchievementsBackground_204>, 14, 0, 464, InitialInstance::object},
    {create<TransactionGrid_185>, 14, 465, 501, InitialInstance::object},
    {create<TopEdgeMarker_198>, 14, 0, 0, InitialInstance::object},
    {create<BottomEdgeMarker_200>, 14, 0, 522, InitialInstance::object},
    {create<LeftEdgeMarker_199>, 14, 0, 0, InitialInstance::object},
    {create<RightEdgeMarker_201>, 14, 928, 0, InitialInstance::object},
    {create<AchievementIcon_205>, 14, 0, 478, InitialInstance::object},
}};

// For example, the row of MapOrigin_76 with layer 8 and position 81, 21 becomes construct(81, 21)
// followed by add_object(instance, 8). An empty span adds nothing. There is no check for earlier
// calls, so running the same rows twice on one frame creates a second set of instances.
void add_initial_instances(Frame& frame, std::span<const InitialInstance> rows)
{
    // Construction and adding alternate row by row, so a constructor runs when the instances of
    // the earlier rows are already in the frame and those of later rows do not exist yet. The
    // order matters for drawing too: in layer 13 the VolumeBackground_243 at 467, 192 comes before
    // the VolumeValue_244 at 468, 192, so the value is drawn after its background. A skipped row
    // leaves the relative order of the others intact.
    for (const InitialInstance& row : rows) {
        // Declared outside the try block because the adding step below needs it. The null never
        // reaches the frame: either the call replaces it or the catch block moves on to the next
        // row.
        FrameObject* instance = nullptr;
        // Only the construction is guarded. An exception from add_object or add_backdrop, or one
        // not derived from std::exception, leaves this function and ends the walk, with the
        // earlier rows already added.
        try {
            // The constructor is given the position but neither the layer nor the frame, so work
            // that depends on those cannot rely on its arguments. For the first row of the table
            // this amounts to new UnderstandingLayers_61(945, 5), and layer 2 comes into play only
            // when the instance is added.
            instance = row.construct(row.x, row.y);
        } catch (const std::exception& error) {
            // The line holds the frame's name and the exception's text but not the row's type, so
            // the text is what tells which object failed. std::endl flushes, so the report is
            // written out before the next constructor runs.
            std::cout << "Could not create an initial instance of " << frame.name << ": " << error.what()
                      << std::endl;
            // Skips the adding step, which would otherwise pass a null instance to the frame.
            continue;
        }
        // The row decides the list, not the object's type. In the table the three backdrop rows
        // are the DarkenBackground_77 ones, each the first row of its layer; a value other than
        // backdrop takes the object path. The pointer is not kept here after this step, so the
        // frame is left as its holder.
        if (row.added == InitialInstance::backdrop)
            frame.add_backdrop(instance, row.layer);
        else
            frame.add_object(instance, row.layer);
    }
}
