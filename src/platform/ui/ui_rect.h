#pragma once
// A rectangle of the UI tree. Coordinates are canvas units (the 1920x1080 reference resolution,
// scaled to the window), origin at the bottom-left corner, y up, as the game's layout data is
// authored. Anchors are fractions of the parent rectangle; the anchored position is the pivot's
// offset from the anchor reference point; size delta is the size beyond the anchored span.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/scene_object.h"

namespace mu {

class UICanvas;

// An axis-aligned rectangle: minimum corner and size.
struct UIBox {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + w, y + h}; }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr Vec2 Size() const { return {w, h}; }
  // The overlap of two boxes (empty when they do not meet).
  UIBox Intersect(const UIBox& o) const;
};

// A pointer event in canvas units.
struct UIPointer {
  int id = 0;            // 0 = mouse, n = touch finger n
  Vec2 position;         // where it is now
  Vec2 pressPosition;    // where it went down
  Vec2 delta;            // movement since the last event
};

class UIRect : public SceneObject {
 public:
  explicit UIRect(std::string name = "Rect", UIRect* parent = nullptr);
  ~UIRect() override;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 scale{1, 1};
  // Group alpha: multiplies the opacity of this rect and everything under it (a whole panel fades).
  float alpha = 1;
  bool raycastTarget = false;  // takes part in hit-testing (and so blocks what is below)
  bool clipChildren = false;   // children are drawn and hit only inside this rectangle (a mask)

  // What kind of widget this is, for dumps and the renderer ("Rect", "Image", "Button"...).
  virtual const char* Kind() const { return "Rect"; }

  // Creates a child owned by this rect (destroyed with it).
  template <typename T, typename... Args>
  T* Add(std::string childName, Args&&... args) {
    auto child = std::make_unique<T>(std::move(childName), this, std::forward<Args>(args)...);
    T* raw = child.get();
    owned_.push_back(std::move(child));
    return raw;
  }
  // Destroys a child made with Add, and everything below it (a screen that goes away before the
  // canvas it was built on). Does nothing for a rect that is not an owned child.
  void DestroyChild(UIRect* child);
  // The parent in the UI tree (null at the canvas).
  UIRect* parentRect() const;
  // The rect children in draw order (a new list: for code outside the per-frame paths).
  std::vector<UIRect*> childRects() const;
  // Calls f for each rect child in draw order without building a list (layout, hit-test and
  // drawing run every frame and must not allocate).
  template <typename F>
  void ForEachChildRect(F&& f) const {
    for (SceneObject* c : children())
      if (UIRect* r = AsRect(c)) f(r);
  }
  // The object as a UI rect, or null (what a dynamic_cast gives, without its cost).
  static UIRect* AsRect(SceneObject* o) { return o && o->isUIRect() ? static_cast<UIRect*>(o) : nullptr; }
  // The canvas this rect belongs to (null when it is not under one).
  UICanvas* canvas() const;

  // Anchors and pivot at once: the common presets.
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
  // Stretches over the whole parent with `inset` canvas units on every side.
  void Stretch(float inset = 0);
  // Anchors and pivot both at (ax, ay) with the given position and size.
  void Place(float ax, float ay, Vec2 position, Vec2 size);
  // The placement below is the last layout's. A layout passes over hidden rects (and all below
  // them); reading one of those places it first, so a read always sees what a layout gives.
  // The size of the rect in its own units (after layout).
  Vec2 size() const { EnsurePlaced(); return {localRect_.w, localRect_.h}; }
  // The rect relative to its own pivot, in its own units (after layout).
  UIBox rect() const { EnsurePlaced(); return localRect_; }
  // Where the rect sits on the canvas, scale applied (after layout).
  UIBox canvasRect() const { EnsurePlaced(); return canvasRect_; }
  Vec2 worldScale() const { EnsurePlaced(); return worldScale_; }
  // The pivot's place on the canvas (after layout).
  Vec2 canvasPivot() const { EnsurePlaced(); return canvasPivot_; }
  // A canvas point as a point of this rect relative to its pivot, in its own units.
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;
  Vec2 LocalToCanvas(Vec2 local) const;
  // This rect's pivot measured in another rect's own space (relative to its pivot).
  Vec2 PositionIn(const UIRect& space) const { return space.CanvasToLocal(canvasPivot()); }

  // Hit-testing: whether this rect itself catches a canvas point.
  virtual bool HitSelf(Vec2 canvasPoint) const;
  // Input handlers; the canvas sends an event to the nearest ancestor of the hit that takes it.
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(const UIPointer&) {}
  virtual void OnPointerUp(const UIPointer&, bool releasedOverSelf) {}
  virtual void OnBeginDrag(const UIPointer&) {}
  virtual void OnDrag(const UIPointer&) {}
  virtual void OnEndDrag(const UIPointer&) {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  // A press that became a drag of something else: forget the press.
  virtual void OnPressCancelled() {}
  // Drag starts immediately on move (no threshold): steering regions, sliders.
  virtual bool DragsImmediately() const { return false; }
  // Per-frame work of the widget (scroll inertia), unscaled seconds.
  virtual void Tick(float dt) {}

  // Lays the children out inside this rect (layout groups override the placement).
  virtual void ArrangeChildren();
  // Places this rect from its anchors inside the parent's local rect, then lays out its children.
  void LayoutFromParent(const UIBox& parentLocal, Vec2 parentPivotCanvas, Vec2 parentScale);
  // Sets this rect's placement from a box given in the parent's local space (used by layouts).
  void PlaceInParentBox(const UIBox& box, Vec2 parentPivotCanvas, Vec2 parentScale);

 protected:
  // Lays out the children from their anchors (the default placement). Hidden children (and what
  // is below them) are passed over and placed when they are read or shown again.
  void LayoutChildrenFromAnchors();
  void SetCanvasPlacement(UIBox local, Vec2 pivotCanvas, Vec2 worldScale);

 private:
  std::vector<std::unique_ptr<UIRect>> owned_;
  // Whether the placement of this rect, or of one above it, was passed over by the last layout.
  bool PlacementSkipped() const;
  void EnsurePlaced() const {
    if (PlacementSkipped()) PlaceSkipped();
  }
  // Lays out the topmost skipped rect at or above this one from its parent.
  void PlaceSkipped() const;

  bool placementSkipped_ = false;  // hidden when its parent's children were last laid out
  UIBox localRect_;
  UIBox canvasRect_;
  Vec2 canvasPivot_{};
  Vec2 worldScale_{1, 1};
};

}  // namespace mu
