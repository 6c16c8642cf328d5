// Which side of a point something lies on, or which way a move goes: the event code chooses
// between -1 and 1 by the nearer of the two, so 1 above 0 and -1 at 0 or below (the tie picks -1).
// The side is read from the number itself, never from a float or an int made of it, so that a
// distance or a move of any size keeps its side. (A value that is not a number gives 1, as the
// nearer-of-two choice does.)
#pragma once

inline int side_of(double distance)
{
    return distance <= 0 ? -1 : 1;
}
