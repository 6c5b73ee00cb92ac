#include "meta/menu_skin_fx.h"

#include <algorithm>
#include <cmath>

#include "actor/monster_art.h"
#include "platform/engine.h"
#include "platform/render_particles.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_sprites.h"

namespace mu {

UIParticles::UIParticles(std::string n, UIRect* parent, int capacity)
    : UIRect(std::move(n), parent), system_(std::make_unique<ParticleSystem>(this, capacity)) {
  system_->renderer.enabled = false;  // drawn here, in the menu's order, not by the world
  system_->worldSpace = false;
  raycastTarget = false;
  pool_.reserve(static_cast<size_t>(capacity));
  for (int i = 0; i < capacity; ++i) {
    std::string particleName = "Particle";
    particleName += std::to_string(i);
    UIImage* p = UIFactory::Image(this, particleName, sprites::kSoftDot, {0, 0}, {10, 10}, Color::White());
    p->raycastTarget = false;
    p->SetActive(false);
    pool_.push_back(p);
  }
}

UIParticles::~UIParticles() = default;

void UIParticles::Tick(float) {
  const ParticleSystem& ps = *system_;
  const auto& live = ps.particles();
  const size_t n = std::min(live.size(), pool_.size());
  // The same look as in the arena: a particle fades and shrinks over its life.
  for (size_t i = 0; i < n; ++i) {
    const ParticleSystem::Particle& p = live[i];
    const float life = std::clamp(p.age / std::max(1e-3f, p.lifetime), 0.f, 1.f);
    const float side = p.size * (ps.shrink ? 1 - life * 0.8f : 1) * unit;
    // Out from the centre along its heading: emitted at `startRadius` instead of the centre.
    const float speed =
        std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y + p.velocity.z * p.velocity.z);
    const Vec2 out = speed > 1e-4f ? Vec2{p.velocity.x / speed, p.velocity.y / speed} * startRadius : Vec2{};
    UIImage* img = pool_[i];
    img->sprite = ps.renderer.sprite;
    img->anchoredPosition = Vec2{p.position.x * unit, p.position.y * unit} + out;
    img->sizeDelta = {side, side};
    const float a = std::min(1.f, p.color.a * alphaScale) * (ps.fadeOut ? 1 - life : 1);
    img->color = {p.color.r, p.color.g, p.color.b, a};
    if (!img->activeSelf()) img->SetActive(true);
  }
  for (size_t i = n; i < static_cast<size_t>(shown_) && i < pool_.size(); ++i) pool_[i]->SetActive(false);
  shown_ = static_cast<int>(n);
}

void UIParticles::Clear() {
  system_->Stop(true);
  for (int i = 0; i < shown_ && i < static_cast<int>(pool_.size()); ++i)
    pool_[static_cast<size_t>(i)]->SetActive(false);
  shown_ = 0;
}

void SetUpSkinParticles(UIParticles& particles, SkinParticleKind kind, float bodyRadius) {
  monster_art::SetUpSkinParticle(particles.system(), kind, monster_art::SkinParticleView::Menu);
  particles.unit = bodyRadius / 2.5f;
  // The aura glows out from behind the body; stars and confetti come off its face.
  particles.startRadius = bodyRadius * (kind == SkinParticleKind::Special ? 0.95f : 0.45f);
  // Premium stars carry a faint colour (their alpha follows the body's green); the menus show them
  // about as strongly as the aura.
  particles.alphaScale = kind == SkinParticleKind::Premium ? 12.f : kind == SkinParticleKind::Special ? 2.f : 1.f;
}

void PlaySkinParticles(UIParticles& particles, bool on) {
  ParticleSystem& ps = particles.system();
  if (!on) {
    particles.Clear();
    particles.SetActive(false);
    return;
  }
  particles.SetActive(true);
  if (!ps.isEmitting()) ps.Play();
}

Sequence CreateBlinkSequence(UIImage* picture, float startY) {
  TweenManager& tm = picture->engine().tweens();
  picture->scale.y = startY;
  Sequence s = tm.CreateSequence(picture);
  s.AppendInterval(0.4f).Append(tm.ToFloat(picture, &picture->scale.y, 0.f, 0.12f)).SetLoops(-1, LoopType::Yoyo);
  s.SetLink(picture, LinkBehaviour::KillOnDestroy).SetAutoKill(false).SetUpdate(true);
  s.Rewind();
  return s;
}

void SetBlinking(Sequence& blink, UIImage* picture, float startY, bool on) {
  if (!blink.IsActive()) blink = CreateBlinkSequence(picture, startY);
  if (on) {
    if (!blink.IsPlaying()) blink.Restart();
  } else {
    blink.Rewind();
    picture->scale.y = startY;
  }
}

}  // namespace mu
