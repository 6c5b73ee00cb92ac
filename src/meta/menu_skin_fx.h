#pragma once
// The skins' life in the menus: the particles of premium, special and country skins and the blink
// of moving skins, on the item cards and the monster preview.
//
// UIParticles runs an ordinary particle system (the engine simulates it, as it does the arena's)
// and draws its particles as pictures of the UI tree, so they sit in the menu's draw order: a unit
// of the system is `unit` canvas units, x right and y up. The world's renderer leaves it alone.
#include <memory>
#include <string>
#include <vector>

#include "core/item_data.h"
#include "platform/tween.h"
#include "platform/ui/ui_rect.h"

namespace mu {

class ParticleSystem;
class UIImage;

class UIParticles : public UIRect {
 public:
  UIParticles(std::string name, UIRect* parent, int capacity = 40);
  ~UIParticles() override;

  ParticleSystem& system() { return *system_; }
  const ParticleSystem& system() const { return *system_; }
  float unit = 60;        // canvas units per unit of the system
  float startRadius = 0;  // canvas units out from the centre where particles appear (a body's edge)
  float alphaScale = 1;   // the menus' particle material: how strongly a colour's alpha shows
  // Particles drawn now (after the last Tick).
  int shownCount() const { return shown_; }

  void Tick(float dt) override;
  // Stops the system and takes every particle off the screen at once.
  void Clear();

 private:
  std::unique_ptr<ParticleSystem> system_;
  std::vector<UIImage*> pool_;
  int shown_ = 0;
};

// Sets a system up as a skin's particles around a body of `bodyRadius` canvas units: premium bursts
// of stars, a special aura, country confetti (monster_art::SetUpSkinParticle's menu tuning, in units
// of a body of radius 2.5; they leave from the body's edge so that a small body shows them).
void SetUpSkinParticles(UIParticles& particles, SkinParticleKind kind, float bodyRadius);
// Shows and plays (carrying on when already playing), or stops, hides and clears a skin's
// particles. Premium and special skins set the system's start colour first (their particle colour
// of the skin's colour).
void PlaySkinParticles(UIParticles& particles, bool on);

// The blink of a moving skin's picture: the picture's vertical scale is reset to `startY`; a 0.4 s
// rest then 0.12 s to a closed eye, looped forever as a yo-yo; made paused at its start.
Sequence CreateBlinkSequence(UIImage* picture, float startY);
// Plays the blink, or rewinds it (the eye open at `startY`).
void SetBlinking(Sequence& blink, UIImage* picture, float startY, bool on);

}  // namespace mu
