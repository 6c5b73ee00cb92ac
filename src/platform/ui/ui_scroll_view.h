#pragma once
// A scroll view: a clipping viewport (this rect) over a larger content rect (a child) that the
// player drags; on release the content keeps gliding and slows down (inertia), and it never
// leaves the viewport's edges.
#include "platform/ui/ui_image.h"

namespace mu {

class UIScrollView : public UIImage {
 public:
  explicit UIScrollView(std::string name = "ScrollView", UIRect* parent = nullptr);

  UIRect* content = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second of gliding
  Vec2 velocity{};                  // canvas units per second while gliding

  const char* Kind() const override { return "ScrollView"; }
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const UIPointer&) override;
  void OnDrag(const UIPointer& p) override;
  void OnEndDrag(const UIPointer&) override;
  void Tick(float dt) override;
  bool dragging() const { return dragging_; }
  // Moves the content by a canvas delta, kept inside the viewport.
  void ScrollBy(Vec2 canvasDelta);
  void ArrangeChildren() override;

 private:
  // Clamps the content's anchored position so it covers the viewport.
  void ClampContent();
  bool dragging_ = false;
  Vec2 lastDragVelocity_{};
  double lastDragTime_ = 0;
};

}  // namespace mu
