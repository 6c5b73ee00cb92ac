#pragma once
// Reads data/scene.json into the game manager's configured fields (arena, counts, colours, stage
// and level tables, identifiers, links) and the camera settings.
#include <string>

namespace mu {

class GameManager;
class Catalogue;
class ConfigReader;

struct SceneCameraSettings {
  float inGameAngleX = -20.f;
  float z = -60.f;
  float fieldOfView = 60.f;
  float orthographicSize = 5.4f;
};

// Reads and checks the file into gm and camera. On failure returns false with one line in `error`
// naming the file, the key and what was expected.
bool LoadSceneConfig(const std::string& path, GameManager& gm, SceneCameraSettings& camera, std::string& error);
// The same from the already parsed file (scene.json is parsed once for the scene and the farm).
bool LoadSceneConfig(ConfigReader r, GameManager& gm, SceneCameraSettings& camera, std::string& error);

// The checks that need the catalogue as well: the side colours are palette entries. Same error form.
bool CheckSceneAgainstCatalogue(const std::string& path, const GameManager& gm, const Catalogue& catalogue,
                                std::string& error);

}  // namespace mu
