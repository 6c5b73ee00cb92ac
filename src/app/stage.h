#pragma once
// Developer set-ups of a running match for scripted screenshots and looking at the art (the same
// kind of help as the cheat menu): one line names what to stage.
//   mass N        the player's mass becomes N (the camera pulls back, the food thins)
//   invincible    nothing eats the player
//   freeze        the bots stop where they are
//   ghost         the player turns into a ghost
//   bomb          the player drops a bomb and steps aside
//   skins         one bot of every skin type, two rows of four below the player
//   bigbot K      a bot of K times the player's mass just below the player
//   rival K       a bot of K times the player's mass touching the player
//   crowd         six bots of close masses packed together below the player
//   die           a bot eats the player (the death burst)
//   zone          the player stands at the edge of the battle-royale safe area
#include <string>

namespace mu {

class GameWorld;

bool StageMatch(GameWorld& world, const std::string& line, std::string& error);

}  // namespace mu
