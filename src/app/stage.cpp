/*
 * Turns one line of text into a change of the running match: the first word picks the set-up and
 * an optional number sizes it. StageMatch first checks that the player is live and the list long
 * enough, notes where the player stands, then edits the player, the bots or the manager directly.
 * Bots that need a new mass and place go through PlaceBot.
 */
#include "app/stage.h"

#include <algorithm>
#include <sstream>

#include "actor/player_controller.h"
#include "core/catalogue.h"
#include "core/game_manager.h"
#include "platform/physics_body.h"
#include "world/game_world.h"

namespace mu {

namespace {

// Puts a bot at p with the given mass, alive and grown to its size.
void PlaceBot(PlayerController& b, int mass, Vec2 p) {
  if (!b.activeSelf()) {
    b.SetActive(true);
    b.Initialize();
  }
  b.currentMass = mass;
  b.CheckInfo();
  float c = b.GetCellSize();
  b.characterTransform->SetLocalScale({c, c, c});
  b.transform.SetPosition({p.x, p.y, 0});
  b.rb->SetVelocity({});
}

}  // namespace

// Returns false with error filled in when no match is ready, the word is unknown or there is no
// safe area; on success error is left untouched. A line without a number leaves k at 0.
bool StageMatch(GameWorld& world, const std::string& line, std::string& error) {
  GameManager& gm = *world.gameManager;
  PlayerController* p = gm.playerInGame;
  if (!p || !p->activeSelf() || gm.playerList.size() < 9) {
    error = "no running match with the player and eight bots";
    return false;
  }
  std::istringstream in(line);
  std::string what;
  float k = 0;
  in >> what >> k;
  Vec2 at = p->Position2D();
  if (what == "mass") {
    p->currentMass = static_cast<int>(k);
    p->CheckInfo();
  } else if (what == "lead") {
    // Every bot lighter than the player, so the player leads (and wears the crown) at any mass.
    for (PlayerController* b : gm.playerList)
      if (b != p && b->currentMass >= p->currentMass) {
        // A player of 500 pulls an equal or heavier bot down to 400.
        b->currentMass = std::max(1, p->currentMass * 4 / 5);
        b->CheckInfo();
      }
  } else if (what == "invincible") {
    p->invincible = true;
  } else if (what == "freeze") {
    gm.isFreezeAI = true;
    for (PlayerController* b : gm.playerList)
      if (b != p) b->rb->SetVelocity({});
  } else if (what == "ghost") {
    p->ChangeCharacterType(CharacterType::Ghost);
  } else if (what == "bomb") {
    // Dropped where the player is, and the player steps aside so it shows.
    p->ThrowBomb();
    p->transform.SetPosition({at.x + 7 * p->GetCellSize(), at.y, 0});
  } else if (what == "skins") {
    const Catalogue& cat = world.catalogue;
    float cell = p->GetCellSize();
    for (int t = 0; t < 8; ++t) {
      PlayerController& b = *gm.playerList[1 + t];
      auto type = static_cast<SkinType>(t);
      const ItemData* item = cat.SkinEntry(type, type == SkinType::Country ? 1 : 0);
      if (!item) continue;
      b.ChangeSkin(item->itemSkinSprite, type, item->eyeMask);
      // Switched off so that PlaceBot takes its inactive branch and runs Initialize again after
      // the skin change.
      b.SetActive(false);
      PlaceBot(b, p->currentMass, {});
      // Columns sit at -27, -9, 9 and 27 cell sizes from the player, rows at 12 and 26 below; a
      // skipped type leaves its place empty.
      b.transform.SetPosition({at.x + (t % 4 - 1.5f) * 9 * cell * 2, at.y - (t < 4 ? 6.f : 13.f) * cell * 2, 0});
    }
  } else if (what == "bigbot" || what == "rival") {
    PlayerController& b = *gm.playerList[1];
    int mass = static_cast<int>(k * static_cast<float>(p->currentMass));
    float h = p->characterTransform->localScale().y;
    Vec2 where = what == "bigbot" ? Vec2{at.x + 1, at.y - 2 * h - 1} : Vec2{at.x + 5.6f * h, at.y + 1};
    PlaceBot(b, mass, where);
  } else if (what == "crowd") {
    // Six bots of close masses packed in two rows below the player: their name plates would
    // cover each other.
    float cell = p->GetCellSize();
    for (int i = 0; i < 6; ++i) {
      PlayerController& b = *gm.playerList[1 + i];
      int mass = std::max(50, static_cast<int>((0.8f + 0.05f * static_cast<float>(i)) * static_cast<float>(p->currentMass)));
      // In cell sizes from the player, the lower row stands at x -14, -7.5 and -1, the upper at
      // -11, -4.5 and 2.
      Vec2 where{at.x - 14 * cell + static_cast<float>(i % 3) * 6.5f * cell + static_cast<float>(i / 3) * 3.f * cell,
                 at.y - 16 * cell + static_cast<float>(i / 3) * 1.5f * cell};
      PlaceBot(b, mass, where);
    }
  } else if (what == "die") {
    // Undoes an earlier "invincible" line before the hit.
    p->invincible = false;
    p->isHaveShield = false;
    p->TakingDamage(gm.playerList[1]);
  } else if (what == "zone") {
    if (!gm.safeAreaObject) {
      error = "no safe area";
      return false;
    }
    Vec3 c = gm.safeAreaObject->transform.position();
    Vec3 s = gm.safeAreaObject->transform.lossyScale();
    // Stands 12 units inside the area's right edge, but at least 10 inside the arena's: an edge at
    // 170 with an arena ending at 100 gives min(158, 90) = 90.
    float x = std::min(c.x + 0.5f * s.x - 12, static_cast<float>(gm.areaRangeX[1]) - 10);
    p->transform.SetPosition({x, c.y, 0});
  } else {
    error = "unknown stage '" + what + "'";
    return false;
  }
  return true;
}

}  // namespace mu
