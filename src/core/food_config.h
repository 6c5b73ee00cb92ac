#pragma once
// Reads the food field's configured values (the "FarmManager" object of data/scene.json): counts,
// spacing, layers, the fruit sprites, the item templates and the colours.
#include <string>

namespace mu {

class ConfigReader;
class FarmManager;
class GameManager;

// Reads and checks the file into farm; the arena and layer masks already read into gm are used to
// check that the configuration fits. On failure returns false with one line in `error` naming the
// file, the key and what was expected.
bool LoadFarmConfig(const std::string& path, const GameManager& gm, FarmManager& farm, std::string& error);
// The same from the already parsed file.
bool LoadFarmConfig(ConfigReader root, const GameManager& gm, FarmManager& farm, std::string& error);

}  // namespace mu
