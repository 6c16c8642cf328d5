#include "tests/game/events/robots/robot_fixture.h"

#include "engine/core/layer.h"

void RobotTest::SetUp()
{
    GameFrameTest::SetUp();
    if (HasFatalFailure())
        return;
    frame().group_flags.fill(0);
    frame().group_flags[group_running_game] = 1;
    frame().group_flags[group_in_room_play] = 1;
    player = place<Quobb_52>(465, 300);
    sounds();
}

void RobotTest::assemble(const std::string& robot_data)
{
    Frame3& game_frame = frame();
    game_frame.group_flags[group_room_loading] = game_frame.group_flags[group_room_contents] = 1;
    INI& data = ini(WorldBinInidataForTemporaryReading_35::type_id);
    data.load_string(robot_data, false);
    data.delete_group("Null Robot");
    data.delete_group("General");
    game_frame.run_fast_loop(FastLoop::create_robot, data.group_count(), [&game_frame] { game_frame.loop_create_robot(); });
    game_frame.group_flags[group_room_loading] = game_frame.group_flags[group_room_contents] = 0;
}

FrameObject* RobotTest::set_values(FrameObject* object, std::initializer_list<std::pair<int, double>> values)
{
    for (auto [index, value] : values)
        set_value(object, index, value);
    return object;
}

void RobotTest::wall(int x, int y, int w, int h)
{
    Layer& room = *frame().layers[2];
    room.create_background();
    walls_.push_back(std::make_unique<TestPicture>(w, h));
    room.background->paste(&walls_.back()->image, x, y, 0, 0, w, h, 1, true);
    room.background->rebuild();
}

std::vector<std::string> RobotTest::sounds()
{
    std::vector<std::string> names;
    for (FrameObject* emitter : type_instances<SFXEmitter_153>(frame()))
        if (sounds_seen_.insert(emitter).second)
            names.push_back(string_of(emitter, SFXEmitter_153::sound));
    return names;
}
