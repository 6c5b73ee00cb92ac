#pragma once
// The root of a UI tree and its input dispatch. The canvas measures the reference resolution
// (1920x1080) scaled to the screen, matching width and height by `matchWidthOrHeight` (0 = width,
// 1 = height, between = a blend in log space). Pointer events arrive in canvas units (bottom-left
// origin) from the window (mouse, touch) or from a script; they go through one hit-test so that a
// scripted press takes the same path as a tap.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_rect.h"

namespace mu {

class UIInputField;

class UICanvas : public UIRect {
 public:
  explicit UICanvas(std::string name = "Canvas");
  ~UICanvas() override;

  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  // Instead of matching: the largest scale at which the whole reference rectangle fits, so a layout
  // made for 1920x1080 is never cut off at any aspect (the canvas only grows in one direction).
  bool expand = false;
  // Letterboxing: a screen narrower than `minAspect` (width / height) shows the game in a centred
  // band of that aspect, a portrait screen in a band of `portraitAspect` (the landscape game
  // fitted, never cropped); 0 switches it off. The band is the viewport the game draws in.
  float minAspect = 0;
  float portraitAspect = 16.f / 9.f;
  float dragThreshold = 10;  // canvas units a press moves before it becomes a drag
  // Keys that no focused input field took ("Escape" for back).
  std::function<void(const std::string&)> onKey;

  // How the device is held; a phone game in landscape turns with the phone (left: the notch on
  // the left, right: on the right).
  enum class Orientation { LandscapeLeft, LandscapeRight, Portrait };
  Orientation orientation = Orientation::LandscapeLeft;

  const char* Kind() const override { return "Canvas"; }
  // The screen's safe area in pixels (x, y from the bottom-left, width, height): the part no notch
  // or rounded corner covers. The whole screen unless insets are set (a phone's, or --safe-area).
  UIBox safeArea() const;
  // Insets of the safe area from each edge, in pixels.
  void SetSafeAreaInsets(float left, float top, float right, float bottom);
  // The window's drawable size in pixels; sets the scale and the canvas size.
  void SetScreenSize(int widthPx, int heightPx);
  Vec2 screenSize() const { return screenSize_; }
  // Where the game shows on the screen, in pixels from the bottom-left corner (the whole screen
  // unless letterboxed).
  UIBox viewport() const { return viewport_; }
  bool letterboxed() const { return viewport_.w < screenSize_.x || viewport_.h < screenSize_.y; }
  float scaleFactor() const { return scaleFactor_; }
  // Canvas size in canvas units (the reference resolution stretched to the screen's aspect).
  Vec2 canvasSize() const { return size(); }
  // A window pixel (top-left origin, y down) to canvas units and back.
  Vec2 ScreenToCanvas(Vec2 px) const;
  Vec2 CanvasToScreen(Vec2 c) const;

  // Places every rect from its anchors and layouts.
  void Layout();
  // The topmost rect under a canvas point that takes hits (respecting active flags and clipping).
  UIRect* HitTest(Vec2 canvasPoint);
  // The nearest ancestor of `r` (or r) that takes presses.
  static UIRect* PressHandlerOf(UIRect* r);
  static UIRect* DragHandlerOf(UIRect* r);

  // Pointer input, canvas units; id 0 is the mouse, touches use their finger number + 1.
  void PointerDown(int id, Vec2 p);
  void PointerMove(int id, Vec2 p);
  void PointerUp(int id, Vec2 p);
  // The mouse left the window: hovered widgets lose their highlight.
  void PointerLeave(int id);
  bool IsPointerDown(int id) const;
  // Typed text and key presses (SDL key names: "Return", "Backspace", "Escape", "A").
  void TextInput(const std::string& utf8);
  void KeyDown(const std::string& name);
  UIInputField* focused() const { return focused_; }
  void SetFocus(UIInputField* f);
  // Whether the window should collect text input (an input field has focus).
  bool WantsTextInput() const { return focused_ != nullptr; }
  // A rect is going away: drop every reference the dispatch holds to it or below it.
  void ForgetRect(UIRect* r);

  // Widget upkeep once a frame, real seconds: layout, scroll inertia. Called by the canvas's own
  // engine hook; tests may call it directly.
  void Tick(float dt) override;

 protected:
  void OnDisable() override;

 private:
  struct PointerState {
    int id = 0;
    bool down = false;
    bool dragging = false;
    Vec2 pressPosition{}, lastPosition{};
    UIRect* pressTarget = nullptr;
    UIRect* dragTarget = nullptr;
    UIRect* hoverTarget = nullptr;
  };
  PointerState& Pointer(int id);
  UIRect* HitTestIn(UIRect* node, Vec2 p);
  void UpdateHover(PointerState& s, UIRect* hit);
  void TickTree(UIRect* node, float dt);
  std::vector<PointerState> pointers_;
  UIInputField* focused_ = nullptr;
  Vec2 screenSize_{1920, 1080};
  UIBox viewport_{0, 0, 1920, 1080};
  float insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
  float scaleFactor_ = 1;
  uint64_t hook_ = 0;
};

// Whether `r` is `ancestor` or below it.
bool IsUnder(const SceneObject* r, const SceneObject* ancestor);

}  // namespace mu
