#pragma once
// The kinds a monster can be, shared by the monsters, the game manager (which re-exports them as
// GameManager::PlayerType and so on), the bots and the menus. Values are stored as 32-bit integers.
#include <cstdint>

namespace mu {

// The game modes (re-exported as GameManager::GameMode); Last means no mode yet.
enum class GameMode : int32_t { FFA = 0, Teams = 1, Tag = 2, BattleRoyale = 3, Last = 4 };

enum class PlayerType : int32_t { Player = 0, AI = 1 };

// Circle is the ordinary monster form; Ghost the form after a ghost bonus.
enum class CharacterType : int32_t { Circle = 0, Ghost = 1 };

enum class TeamModeColor : int32_t { Blue = 0, Red = 1 };

enum class TagModeColor : int32_t { Blue = 0, Red = 1, Green = 2, Purple = 3 };

// The particles a skin gives off (see monster_art::SetUpSkinParticle): premium stars, a special
// aura, country sparkles.
enum class SkinParticleKind : int32_t { Premium = 0, Special = 1, Country = 2 };

// Which body material a monster draws with (see-through and outlined bodies).
enum class PlayerVertexMaterialType : int32_t { PlayerVertex = 0, PlayerVertexTransparent = 1, PlayerVertexOutline = 2 };

enum class SkinType : int32_t {
  Classic = 0,
  Moving = 1,
  Premium = 2,
  Glasses = 3,
  Special = 4,
  Mask = 5,
  Elite = 6,
  Country = 7,
  Last = 8
};

}  // namespace mu
