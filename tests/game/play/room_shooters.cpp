/*
 * Rewrites the text data of a world folder so that robots and one creature shoot as a test needs,
 * and counts the resulting shots in a running frame. The robot and lava functions share one path:
 * the room is fetched, one of its texts is parsed into an INI, a callback changes the entries, and
 * the text goes back into the room. Each call starts from the room as the folder gives it, so
 * edits to different keys can be combined. The creature edit goes to a world file instead, and
 * only the count touches live objects.
 */
#include "tests/game/play/room_shooters.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"

namespace {

// Changes one of the robots room's workspaces, its robots or its sprites.
void edit_robots_room(const WorldFolder& world, std::string TestRoom::*workspace,
                      const std::function<void(INI&)>& change)
{
    // The room is a local copy; nothing reaches the world until add_room hands it back at the end.
    TestRoom room = room_of_world(world, robots_room_x, 0);
    INI data("Room", 0, 0, 0);
    // The member pointer chooses which text of the room is parsed here and replaced below; the
    // room's other texts go back as they came.
    data.load_string(room.*workspace, false);
    change(data);
    std::ostringstream out;
    data.write_text(out);
    room.*workspace = out.str();
    add_room(world, robots_room_x, 0, room);
}

void edit_robots(const WorldFolder& world, const std::function<void(INI&)>& change)
{
    edit_robots_room(world, &TestRoom::robots, change);
}

}  // namespace

void arm_robot(const WorldFolder& world, const char* arms, double a, double b, double c)
{
    edit_robots(world, [&](INI& robots) {
        // Lookup with at needs the robot to be there already, so a wrong name fails instead of
        // quietly creating a new robot.
        auto& robot = robots.data.at(far_right_robot);
        robot["Sub Sensor Type"] = "Null Sensor";
        robot["Sub Sensor Value A"] = "1";
        robot["Sub Sensor Line of Sight"] = "0";
        robot["Arms Type"] = arms;
        // std::to_string writes a double with six decimals: 2.5 becomes "2.500000", and anything
        // finer is lost.
        robot["Arms Value A"] = std::to_string(a);
        robot["Arms Value B"] = std::to_string(b);
        robot["Arms Value C"] = std::to_string(c);
    });
}

void move_far_right_robot(const WorldFolder& world, int column, int row)
{
    edit_robots(world, [&](INI& robots) {
        robots.data.at(far_right_robot)["X"] = std::to_string(column);
        robots.data.at(far_right_robot)["Y"] = std::to_string(row);
    });
}

// Entries are named from "Crowd 0" at every call, so a second crowd overwrites the first one's
// entries instead of joining them.
void add_robots(const WorldFolder& world, const RobotCrowd& crowd)
{
    // The corner's cells, columns 26 to 30 of rows 0 to 3: more than 25 cells (800 pixels) from
    // the floor's left end, beyond the longest beam.
    constexpr int first_column = 26, columns = 5, rows = 4;
    edit_robots(world, [&](INI& robots) {
        for (int n = 0; n < crowd.count; ++n) {
            auto& robot = robots.data["Crowd " + std::to_string(n)];
            // Ids run from 1000 and stay below first_still_robot_id (2000) for crowds of up to
            // 1000 robots.
            robot["Robot ID"] = std::to_string(1000 + n);
            robot["X"] = std::to_string(first_column + n % columns);
            // Fills a row of five before the next and starts over after 20 robots: number 7 stands
            // in column 28 of row 1, number 20 again in column 26 of row 0.
            robot["Y"] = std::to_string(n / columns % rows);
            robot["Main Sensor Type"] = "Null Sensor";
            robot["Sub Sensor Type"] = "Null Sensor";
            robot["Sub Sensor Value A"] = crowd.seeing ? "1" : "0";
            robot["Engine Type"] = "Null Engine";
            robot["Arms Type"] = crowd.arms;
            robot["Arms Value A"] = std::to_string(crowd.a);
            robot["Arms Value B"] = std::to_string(crowd.b);
            robot["Arms Value C"] = std::to_string(crowd.c);
        }
    });
}

std::vector<RoomCell> cells_of_rows(int first_row, int rows)
{
    constexpr int columns = 31;
    std::vector<RoomCell> cells;
    // Rows 2 and 3, for example, give 62 cells from (0,2) to (30,3); a count of zero rows gives an
    // empty list.
    for (int row = first_row; row < first_row + rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.push_back({column, row});
    return cells;
}

void add_robots_in_cells(const WorldFolder& world, const std::vector<RoomCell>& cells, const char* arms)
{
    edit_robots(world, [&](INI& robots) {
        for (std::size_t n = 0; n < cells.size(); ++n) {
            auto& robot = robots.data["Still " + std::to_string(n)];
            robot["Robot ID"] = std::to_string(first_still_robot_id + n);
            robot["X"] = std::to_string(cells[n].column);
            robot["Y"] = std::to_string(cells[n].row);
            robot["Main Sensor Type"] = "Null Sensor";
            robot["Sub Sensor Type"] = "Null Sensor";
            robot["Sub Sensor Value A"] = "0";
            robot["Engine Type"] = "Null Engine";
            robot["Arms Type"] = arms;
        }
    });
}

void add_lava(const WorldFolder& world, const std::vector<RoomCell>& cells)
{
    edit_robots_room(world, &TestRoom::sprites, [&](INI& sprites) {
        for (std::size_t n = 0; n < cells.size(); ++n) {
            // Brackets create the entry when it is missing; numbering restarts at "Lava 0" with
            // each call, so pass all the cells at once.
            auto& lava = sprites.data["Lava " + std::to_string(n)];
            lava["Sprite"] = "Lava 0";
            lava["X"] = std::to_string(cells[n].column);
            lava["Y"] = std::to_string(cells[n].row);
        }
    });
}

void make_shape_shifter_shoot_every_tick(const WorldFolder& world)
{
    edit_ini_file(world, "World/Creatures.ini", [](INI& creatures) {
        auto& watcher = creatures.data.at("Watcher");
        watcher["X Detection Distance Max"] = "100000";
        watcher["Y Detection Distance Max"] = "100000";
        watcher["Shoot First Delay"] = "1";
        watcher["Shoot Interval"] = "1";
        // Without speed and gravity a bullet has nothing to carry it away from where it was shot.
        watcher["Bullet X Speed"] = "0";
        watcher["Bullet Y Speed"] = "0";
        watcher["Bullet Gravity"] = "0";
    });
}

std::size_t shots_alive(Frame3& frame)
{
    // Only these types are counted, so a new kind of shot has to be added here.
    constexpr int shot_types[] = {PlasmaPulseBullet_33::type_id, LaserBullet_72::type_id,
                                  ElectricBullet_89::type_id,    DropAndShapeShifterBullet_98::type_id,
                                  GhostBullet_103::type_id,      HeatSeekerBullet_117::type_id,
                                  LAZA_254::type_id};
    std::size_t alive = 0;
    for (int type : shot_types)
        alive += std::ranges::count_if(frame.instances_of(type), [](FrameObject* shot) { return !shot->destroying; });
    return alive;
}
