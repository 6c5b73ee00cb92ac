#pragma once
// The scene objects of the battle-royale safe area, built once under the game manager's
// battleRoyaleObjects (shown in that mode only):
//
//   BattleRoyaleObjects
//     SafeAreaParent        at the arena's centre, scaled to the arena's size: the pivots' units
//       SafeAreaPivot       safeAreaPivotTransform; scaling it shrinks the area towards it
//         SafeArea          safeAreaObject: a box collider of the area (only its bounds are read)
//       NextSafeAreaPivot   nextSafeAreaPivotTransform
//         NextSafeArea      nextSafeAreaObject: trigger "NextSafeArea" and its outline (four bars)
//     UnSafeArea            four box triggers "UnSafeArea" framing the safe area, tinted red
//
// Colliders do not take their object's scale, so after every change of the pivots the game manager
// asks the arena to fit the boxes to the transforms again (FitSafeArea, FitNextSafeArea).
#include <array>
#include <cstdint>
#include <memory>

#include "platform/math.h"

namespace mu {

class GameManager;
class SceneObject;
class Collider;
class SpriteRenderer;

class BattleRoyaleArena {
 public:
  // How far the unsafe region reaches past the arena (and past the safe area when it is larger).
  static constexpr float kUnSafeMargin = 200.f;
  // Width of the next area's outline bars, world units.
  static constexpr float kOutlineWidth = 1.5f;
  // The unsafe region reads as danger: a deep red wash and a bright red edge that pulses along
  // the safe area's border.
  static constexpr Color kUnSafeColor{0.92f, 0.06f, 0.1f, 0.58f};
  static constexpr Color kEdgeColor{1.f, 0.18f, 0.12f, 1.f};
  static constexpr float kEdgeWidth = 2.4f;
  static constexpr Color kOutlineColor{1.f, 1.f, 1.f, 0.85f};

  // Builds the objects under root and hands the game manager its safe-area objects and pivots.
  BattleRoyaleArena(GameManager& gm, SceneObject& root);
  ~BattleRoyaleArena();
  BattleRoyaleArena(const BattleRoyaleArena&) = delete;
  BattleRoyaleArena& operator=(const BattleRoyaleArena&) = delete;

  // Puts the pivots' parent on the arena's centre with the arena's size as its scale, and the
  // unsafe boxes on the game manager's unsafe-area layer (both are configured after the build).
  void FitToArena();
  // Fits the safe area's box and the unsafe frame around it to the transforms.
  void FitSafeArea();
  // Fits the next area's trigger and outline to the transforms.
  void FitNextSafeArea();

  // World bounds of the arena the unsafe region covers (the arena grown by the margin).
  Vec2 outerMin() const { return outerMin_; }
  Vec2 outerMax() const { return outerMax_; }

  // Objects, parents first (they are destroyed last).
  std::unique_ptr<SceneObject> safeAreaParent;
  std::unique_ptr<SceneObject> safeAreaPivot;
  std::unique_ptr<SceneObject> nextSafeAreaPivot;
  std::unique_ptr<SceneObject> safeArea;
  std::unique_ptr<SceneObject> nextSafeArea;
  std::unique_ptr<SceneObject> unSafeArea;
  std::array<std::unique_ptr<SceneObject>, 4> unSafeParts;  // left, right, bottom, top
  std::array<std::unique_ptr<SceneObject>, 4> outlineBars;  // left, right, bottom, top

  Collider* safeAreaCollider = nullptr;
  Collider* nextSafeAreaCollider = nullptr;
  std::array<Collider*, 4> unSafeColliders{};

 private:
  GameManager& gm_;
  Vec2 outerMin_{}, outerMax_{};
  std::array<std::unique_ptr<SpriteRenderer>, 4> unSafeSprites_;
  std::array<std::unique_ptr<SpriteRenderer>, 4> outlineSprites_;
  std::array<std::unique_ptr<SceneObject>, 4> edges_;  // the pulsing border, left, right, bottom, top
  std::array<std::unique_ptr<SpriteRenderer>, 4> edgeSprites_;
  void Pulse();
};

}  // namespace mu
