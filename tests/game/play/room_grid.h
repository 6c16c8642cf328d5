// Where the cells of a room's tile grid lie on the screen: 31 x 18 cells of 32 pixels from the
// grid's origin. A body 16 pixels high placed in a cell (its hot spot at the cell's middle)
// stands on the floor of the cell below.
#pragma once

namespace room_grid {

constexpr int cell = 32, origin_x = -31, origin_y = -26;

constexpr int left_x(int column)
{
    return origin_x + cell * column;
}
constexpr int top_y(int row)
{
    return origin_y + cell * row;
}
constexpr int middle_x(int column)
{
    return left_x(column) + cell / 2;
}
constexpr int middle_y(int row)
{
    return top_y(row) + cell / 2;
}

}  // namespace room_grid
