// The respawn search that frees a player body stuck in the level's obstacles.
#pragma once

class Frame3;
class FrameObject;

// Centres the search on the stuck body (when there is one) and runs it: the body moves to the
// first free point around the centre, and the search group of the body ends there.
void search_free_place_around(Frame3& frame, const FrameObject* stuck);
