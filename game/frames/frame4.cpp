#include "game/frames/frame4.h"

#include <iostream>

#include "engine/core/game_manager.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"

Frame4::Frame4(GameManager* manager) : Frame("Error", logical_width, logical_height, Color(0, 0, 0, 255), 3, manager) {}

void Frame4::on_start()
{
    add_layer(1.0, 1.0, true);
    add_object(new ErrorMessage_256(12, 12), 0);
    static_cast<Text*>(instance_of_type(ErrorMessage_256::type_id))
        ->set_text(global_strings->get(GlobalString::error_message));
    // Without a window the message would never be seen: the main loop ends at the next pass.
    // It goes to standard output instead, and the process ends with code 1.
    if (!manager->window_open) {
        std::cout << global_strings->get(GlobalString::error_message) << std::endl;
        manager->exit_code = 1;
    }
}
