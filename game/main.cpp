// Quobb Hollowmere: runs the game in the working directory. Nothing is read from the command line
// or the environment.
#include "engine/core/clock.h"
#include "engine/core/frame.h"
#include "engine/core/game_manager.h"
#include "engine/core/glfw_window.h"
#include "game/frames/game_frames.h"

int main()
{
    SystemClock clock;
    GlfwWindow window;
    GameManager manager(window, clock, make_game_frames);
    manager.run();
    return manager.exit_code;
}
