#pragma once
// A small arena for bot tests: the monster fixture's eight monsters, plus mega food, ghost bonuses
// and an unsafe area made on their own layers, and helpers to place and size monsters.
#include <memory>
#include <vector>

#include "actor/monster_fixture.h"
#include "actor/player_controller.h"
#include "ai/ai_controller.h"
#include "ai/attack_state.h"
#include "ai/avoiding_state.h"
#include "ai/patrol_state.h"
#include "platform/physics.h"

namespace mu::testing {

class AiWorld : public MonsterWorld {
 protected:
  static constexpr int kMegaFoodLayer = 9;
  static constexpr int kGhostBonusLayer = 10;
  static constexpr int kUnSafeAreaLayer = 11;

  AiWorld() {
    gm.megaFoodLayerMask = 1u << kMegaFoodLayer;
    gm.ghostBonusLayerMask = 1u << kGhostBonusLayer;
    gm.unSafeAreaLayerMask = 1u << kUnSafeAreaLayer;
    gm.eatingTolerance = 0.8f;
    SetFrameTime();
  }

  // A bot alive at (x, y) with the given mass and skill; its brain is initialised.
  PlayerController& Bot(int i, float x, float y, int mass, SkillLevel skill = SkillLevel::Normal) {
    PlayerController& m = bot(i);
    StartLife(m);
    m.aiController->skillLevel = skill;
    Place(m, x, y);
    m.currentMass = mass;
    return m;
  }
  void Place(PlayerController& m, float x, float y) { m.transform.SetPosition({x, y, 0}); }
  static AiController& Ai(PlayerController& m) { return *m.aiController; }

  // A static trigger circle on a layer, tagged like the food field's items.
  SceneObject& Item(const char* tag, int layer, float x, float y, float radius = 0.5f) {
    items_.push_back(std::make_unique<SceneObject>(tag));
    SceneObject& o = *items_.back();
    o.tag = tag;
    o.layer = layer;
    o.transform.SetPosition({x, y, 0});
    engine.physics().AddBody(o, Rigidbody::Type::Static).AddCircle(radius).SetTrigger(true);
    return o;
  }
  SceneObject& MegaFood(float x, float y) { return Item("MegaFood", kMegaFoodLayer, x, y); }
  SceneObject& GhostBonus(float x, float y) { return Item("GhostBonus", kGhostBonusLayer, x, y); }
  // The unsafe region as a box trigger of the given size centred at (x, y).
  SceneObject& UnSafeArea(float x, float y, float w, float h) {
    items_.push_back(std::make_unique<SceneObject>("UnSafeArea"));
    SceneObject& o = *items_.back();
    o.tag = "UnSafeArea";
    o.layer = kUnSafeAreaLayer;
    o.transform.SetPosition({x, y, 0});
    engine.physics().AddBody(o, Rigidbody::Type::Static).AddBox({w, h}).SetTrigger(true);
    return o;
  }
  // The battle-royale safe-area centre, as the game manager's pivot.
  SceneObject& SafeAreaPivot(float x, float y) {
    items_.push_back(std::make_unique<SceneObject>("SafeAreaPivot"));
    SceneObject& o = *items_.back();
    o.tag = "SafeArea";
    o.transform.SetPosition({x, y, 0});
    gm.safeAreaPivotTransform = &o.transform;
    return o;
  }

  std::vector<std::unique_ptr<SceneObject>> items_;
};

}  // namespace mu::testing
