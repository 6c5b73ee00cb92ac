// The UI tree without a window: placement from anchors and layouts, hit-testing, and the press,
// drag and release dispatch that taps and scripts share.
#include <gtest/gtest.h>

#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_tweens.h"
#include "support/test_world.h"

namespace mu {
namespace {

class UITreeTest : public testing::TestWorld {
 protected:
  UITreeTest() : canvas("Canvas") {}
  // A tap: press and release at one canvas point.
  void Tap(Vec2 p) {
    canvas.PointerDown(1, p);
    canvas.PointerUp(1, p);
  }
  void Drag(Vec2 a, Vec2 b, int steps = 10) {
    canvas.PointerDown(1, a);
    for (int i = 1; i <= steps; ++i) canvas.PointerMove(1, a + (b - a) * (static_cast<float>(i) / steps));
    canvas.PointerUp(1, b);
  }
  UICanvas canvas;
};

void ExpectBox(UIBox b, float x, float y, float w, float h) {
  EXPECT_NEAR(b.x, x, 1e-3f);
  EXPECT_NEAR(b.y, y, 1e-3f);
  EXPECT_NEAR(b.w, w, 1e-3f);
  EXPECT_NEAR(b.h, h, 1e-3f);
}

TEST_F(UITreeTest, AnchorsPivotsAndScalePlaceRects) {
  // The game's corner layout: anchored at the bottom-right, the pivot's offset from the corner.
  UIRect* panel = canvas.Add<UIRect>("Buttons");
  panel->SetAnchors({1, 0}, {1, 0});
  panel->pivot = {0.5f, 0.5f};
  panel->anchoredPosition = {-335, 250};
  panel->sizeDelta = {400, 200};
  UIRect* stretched = panel->Add<UIRect>("Inner");
  stretched->Stretch(10);
  UIRect* scaled = canvas.Add<UIRect>("Scaled");
  scaled->Place(0, 1, {100, -100}, {200, 100});
  scaled->scale = {2, 2};
  UIRect* child = scaled->Add<UIRect>("Child");
  child->Place(1, 1, {0, 0}, {50, 50});
  canvas.Layout();
  ExpectBox(panel->canvasRect(), 1920 - 335 - 200, 250 - 100, 400, 200);
  ExpectBox(stretched->canvasRect(), 1385 + 10, 150 + 10, 380, 180);
  // Scale is about the pivot (top-left here) and carries to the children.
  ExpectBox(scaled->canvasRect(), 100, 980 - 200, 400, 200);
  ExpectBox(child->canvasRect(), 500 - 100, 980 - 100, 100, 100);
  EXPECT_EQ(stretched->CanvasToLocal(stretched->canvasRect().Center()), (Vec2{0, 0}));
  EXPECT_EQ(child->PositionIn(*scaled), (Vec2{200, 0}));
}

// A layout passes over hidden panels; whatever is read of them, and what shows when they come
// back, is what a layout of the whole tree gives, also after changes made while they were hidden.
TEST_F(UITreeTest, HiddenPanelsAreReadAndShownWhereAWholeLayoutPutsThem) {
  struct Tree {
    UIRect* menu;
    UIRect* panel;
    UIRect* row;
    UIRect* icon;
  };
  auto build = [](UICanvas& c) {
    Tree t;
    t.menu = c.Add<UIRect>("Menu");
    t.menu->Stretch(20);
    t.panel = t.menu->Add<UIRect>("Panel");
    t.panel->Place(0.5f, 0.5f, {30, -40}, {600, 400});
    t.row = t.panel->Add<UIRect>("Row");
    t.row->SetAnchors({0, 1}, {1, 1});
    t.row->pivot = {0.5f, 1};
    t.row->sizeDelta = {-20, 80};
    t.icon = t.row->Add<UIRect>("Icon");
    t.icon->Place(0, 0.5f, {50, 0}, {64, 64});
    t.icon->scale = {1.5f, 1.5f};
    return t;
  };
  UICanvas shown("Shown");  // the same tree, never hidden: laid out whole every time
  Tree a = build(canvas), b = build(shown);
  auto expectSame = [&](const char* step) {
    SCOPED_TRACE(step);
    shown.Layout();
    const std::pair<UIRect*, UIRect*> pairs[] = {{a.menu, b.menu}, {a.panel, b.panel}, {a.row, b.row}, {a.icon, b.icon}};
    for (auto [x, y] : pairs) {
      ExpectBox(x->canvasRect(), y->canvasRect().x, y->canvasRect().y, y->canvasRect().w, y->canvasRect().h);
      EXPECT_EQ(x->canvasPivot(), y->canvasPivot());
      EXPECT_EQ(x->worldScale(), y->worldScale());
    }
    EXPECT_EQ(a.icon->PositionIn(*a.menu), b.icon->PositionIn(*b.menu));
  };
  canvas.Tick(0);
  expectSame("all shown");
  a.menu->SetActive(false);
  canvas.Tick(0);
  // Changed while hidden, at every depth.
  a.menu->sizeDelta = b.menu->sizeDelta = {-200, -100};
  a.panel->anchoredPosition = b.panel->anchoredPosition = {-70, 90};
  a.icon->sizeDelta = b.icon->sizeDelta = {32, 48};
  canvas.Tick(0);
  expectSame("menu hidden");
  a.panel->SetActive(false);
  a.row->anchoredPosition = b.row->anchoredPosition = {0, -15};
  canvas.Tick(0);
  expectSame("panel hidden inside the hidden menu");
  // Shown again and moved in the same frame: the next layout places the new values.
  a.menu->SetActive(true);
  a.panel->SetActive(true);
  a.panel->scale = b.panel->scale = {0.5f, 0.5f};
  canvas.Layout();
  expectSame("shown again");
  EXPECT_EQ(canvas.HitTest(a.icon->canvasRect().Center()), nullptr);  // no raycast target anywhere
  a.icon->raycastTarget = true;
  EXPECT_EQ(canvas.HitTest(a.icon->canvasRect().Center()), a.icon);
}

TEST_F(UITreeTest, CanvasScalesTheReferenceResolutionToTheScreen) {
  struct Case { int w, h; float match; float scale; Vec2 size; };
  const Case cases[] = {
      {1920, 1080, 0.5f, 1.f, {1920, 1080}},
      {1280, 720, 0.5f, 2.f / 3.f, {1920, 1080}},
      {2560, 1080, 0.f, 4.f / 3.f, {1920, 810}},   // match width
      {2560, 1080, 1.f, 1.f, {2560, 1080}},        // match height
  };
  canvas.expand = true;  // fits the whole reference rectangle: wide screens grow wider, tall ones taller
  canvas.SetScreenSize(2400, 1080);
  EXPECT_NEAR(canvas.canvasSize().x, 2400, 0.01f);
  EXPECT_NEAR(canvas.canvasSize().y, 1080, 0.01f);
  canvas.SetScreenSize(1024, 768);
  EXPECT_NEAR(canvas.canvasSize().x, 1920, 0.01f);
  EXPECT_NEAR(canvas.canvasSize().y, 1440, 0.01f);
  canvas.expand = false;
  for (const Case& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    canvas.SetScreenSize(c.w, c.h);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(canvas.canvasSize().x, c.size.x, 0.01f);
    EXPECT_NEAR(canvas.canvasSize().y, c.size.y, 0.01f);
  }
  canvas.SetScreenSize(1280, 720);
  // Window pixels are top-left, canvas units bottom-left.
  Vec2 p = canvas.ScreenToCanvas({0, 720});
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);
  Vec2 q = canvas.CanvasToScreen(canvas.ScreenToCanvas({320, 100}));
  EXPECT_NEAR(q.x, 320, 1e-3f);
  EXPECT_NEAR(q.y, 100, 1e-3f);
}

TEST_F(UITreeTest, VerticalLayoutStacksActiveChildrenAndFitsItsHeight) {
  auto* list = canvas.Add<UIVerticalLayout>("List");
  list->Place(0, 1, {0, 0}, {300, 10});
  list->spacing = 10;
  list->padding = {5, 5, 20, 30};
  list->fitContent = true;
  float heights[] = {100, 50, 70, 80};
  std::vector<UIRect*> rows;
  for (float h : heights) {
    rows.push_back(list->Add<UIRect>("Row"));
    rows.back()->sizeDelta = {0, h};
  }
  rows[2]->SetActive(false);  // hidden rows take no room
  canvas.Layout();
  float top = 1080;
  ExpectBox(rows[0]->canvasRect(), 5, top - 20 - 100, 290, 100);
  ExpectBox(rows[1]->canvasRect(), 5, top - 20 - 100 - 10 - 50, 290, 50);
  ExpectBox(rows[3]->canvasRect(), 5, top - 20 - 160 - 10 - 80, 290, 80);
  EXPECT_FLOAT_EQ(list->size().y, 20 + 100 + 10 + 50 + 10 + 80 + 30);
}

TEST_F(UITreeTest, GridLayoutFillsRowsOrColumns) {
  auto* grid = canvas.Add<UIGridLayout>("Grid");
  grid->Place(0, 1, {0, 0}, {400, 400});
  grid->cellSize = {100, 50};
  grid->spacing = {10, 20};
  grid->constraintCount = 2;
  std::vector<UIRect*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(grid->Add<UIRect>("Cell"));
  canvas.Layout();
  // Two columns: cell 3 is column 1 of row 1.
  ExpectBox(cells[3]->canvasRect(), 110, 1080 - 50 - 70, 100, 50);
  grid->constraint = UIGridLayout::Constraint::FixedRowCount;
  grid->fitContent = true;
  canvas.Layout();
  // Two rows: cells go down first, then to the next column; the width follows (3 columns).
  ExpectBox(cells[3]->canvasRect(), 110, 1080 - 50 - 70, 100, 50);
  ExpectBox(cells[4]->canvasRect(), 220, 1080 - 50, 100, 50);
  EXPECT_FLOAT_EQ(grid->size().x, 3 * 100 + 2 * 10);
}

TEST_F(UITreeTest, HitTestRespectsOrderActiveFlagsClippingAndBlockers) {
  UIButton* back = UIFactory::Button(&canvas, "Back", "Back", {0, 0}, {400, 200}, Color::White());
  UIButton* front = UIFactory::Button(&canvas, "Front", "Front", {100, 0}, {400, 200}, Color::White());
  canvas.Layout();
  Vec2 overlap{960 + 100, 540};
  // Drawn later = on top; the label child takes no hits, so the button itself is found.
  EXPECT_EQ(canvas.HitTest(overlap), front);
  front->SetActive(false);
  EXPECT_EQ(canvas.HitTest(overlap), back);
  front->SetActive(true);

  // Content of a clipping view is not hit outside the view.
  UIScrollView* view = UIFactory::VerticalScroll(&canvas, "View", {0, -300}, {400, 200}, 0.5f, 1);
  UIButton* row = view->content->Add<UIButton>("Row");
  row->sizeDelta = {0, 600};
  canvas.Layout();
  Vec2 insideRowOutsideView{960, 1080 - 300 - 250};
  EXPECT_TRUE(row->canvasRect().Contains(insideRowOutsideView));
  EXPECT_NE(canvas.HitTest(insideRowOutsideView), row);

  // A modal's blocker swallows taps meant for what is below it.
  int clicks = 0;
  back->onClick = [&] { ++clicks; };
  front->onClick = [&] { ++clicks; };
  UIRect* modal = UIFactory::Modal(&canvas, "Modal", {300, 300});
  modal->SetActive(true);
  Tap({800, 540});  // on the back button, outside the dialog's window
  Tap(overlap);
  EXPECT_EQ(clicks, 0);
  auto* blocker = static_cast<UIBlocker*>(modal->Find("Blocker"));
  EXPECT_EQ(blocker->swallowed, 1);  // the second tap lands on the window, not the blocker
  modal->SetActive(false);
  Tap(overlap);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(front->clickCount, 1);

  // A non-interactable button still covers what is below it, and does not click.
  front->interactable = false;
  Tap(overlap);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(canvas.HitTest(overlap), front);
}

TEST_F(UITreeTest, AClickNeedsTheReleaseOverTheButtonAndNoDragOfSomethingElse) {
  int clicks = 0;
  UIButton* b = UIFactory::Button(&canvas, "B", "B", {0, 0}, {300, 100}, Color::White(), [&] { ++clicks; });
  canvas.Layout();
  Vec2 c = b->canvasRect().Center();
  canvas.PointerDown(1, c);
  EXPECT_EQ(b->state(), UIButton::State::Pressed);
  canvas.PointerUp(1, c + Vec2{400, 0});  // released off the button
  EXPECT_EQ(clicks, 0);
  Tap(c);
  EXPECT_EQ(clicks, 1);

  // A button inside a list: dragging past the threshold scrolls the list instead of clicking.
  UIScrollView* view = UIFactory::VerticalScroll(&canvas, "View", {0, 0}, {400, 300}, 0.5f, 0);
  auto* content = static_cast<UIVerticalLayout*>(view->content);
  std::vector<UIButton*> rows;
  for (int i = 0; i < 6; ++i) {
    rows.push_back(content->Add<UIButton>("Row" + std::to_string(i)));
    rows.back()->sizeDelta = {0, 100};
    rows.back()->onClick = [&] { ++clicks; };
  }
  canvas.Layout();
  Vec2 start = rows[1]->canvasRect().Center();
  float before = content->anchoredPosition.y;
  Drag(start, start + Vec2{0, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(content->anchoredPosition.y - before, 150, 1e-3f);
  // Dragging far past the end stops at the last row: 600 of content in a 300 view.
  Drag(start, start + Vec2{0, 900});
  EXPECT_NEAR(content->anchoredPosition.y - before, 300, 1e-3f);
  Drag(rows[3]->canvasRect().Center(), rows[3]->canvasRect().Center() - Vec2{0, 2000});
  EXPECT_NEAR(content->anchoredPosition.y, before, 1e-3f);
}

TEST_F(UITreeTest, ScrollViewGlidesAfterAFlingAndSlowsDown) {
  UIScrollView* view = UIFactory::VerticalScroll(&canvas, "View", {0, 0}, {400, 300}, 0.5f, 0);
  for (int i = 0; i < 30; ++i) view->content->Add<UIRect>("Row")->sizeDelta = {0, 100};
  canvas.Layout();
  Vec2 a = view->canvasRect().Center();
  canvas.PointerDown(1, a);
  for (int i = 1; i <= 5; ++i) {
    StepFrames(1);
    canvas.PointerMove(1, a + Vec2{0, 30.f * i});
  }
  canvas.PointerUp(1, a + Vec2{0, 150});
  float released = view->content->anchoredPosition.y;
  ASSERT_GT(view->velocity.y, 0);
  StepFrames(10);
  float after10 = view->content->anchoredPosition.y;
  EXPECT_GT(after10, released);
  float speed10 = view->velocity.y;
  StepFrames(10);
  EXPECT_LT(view->velocity.y, speed10);
  StepFrames(600);
  EXPECT_EQ(view->velocity.y, 0);
}

TEST_F(UITreeTest, SliderFollowsPressAndDrag) {
  UISlider* s = UIFactory::Slider(&canvas, "S", 0, 10, 5, {0, 0}, {500, 40});
  std::vector<float> seen;
  s->onValueChanged = [&](float v) { seen.push_back(v); };
  canvas.Layout();
  UIBox r = s->canvasRect();
  EXPECT_NEAR(s->handleRect->canvasRect().Center().x, r.x + 250, 1e-3f);
  Drag({r.x + 250, r.y + 20}, {r.x + 400, r.y + 20}, 3);
  EXPECT_FLOAT_EQ(s->value(), 8);
  canvas.Layout();
  EXPECT_NEAR(s->handleRect->canvasRect().Center().x, r.x + 400, 1e-3f);
  EXPECT_NEAR(s->fillRect->canvasRect().w, 400, 1e-3f);
  // Past the end clamps; whole numbers round.
  Drag({r.x + 400, r.y + 20}, {r.x + 900, r.y + 20}, 2);
  EXPECT_FLOAT_EQ(s->value(), 10);
  s->wholeNumbers = true;
  Tap({r.x + 0.33f * r.w, r.y + 20});
  EXPECT_FLOAT_EQ(s->value(), 3);
  EXPECT_EQ(seen.back(), 3);
  s->interactable = false;
  Tap({r.x + 10, r.y + 20});
  EXPECT_FLOAT_EQ(s->value(), 3);
}

TEST_F(UITreeTest, InputFieldTakesTextWhileFocused) {
  UIInputField* f = UIFactory::InputField(&canvas, "Name", "Nickname", {0, 0}, {500, 80});
  f->characterLimit = 6;
  std::string changed, ended;
  f->onValueChanged = [&](const std::string& t) { changed = t; };
  f->onEndEdit = [&](const std::string& t) { ended = t; };
  canvas.Layout();
  canvas.TextInput("ignored");  // nothing has focus yet
  EXPECT_EQ(f->text, "");
  EXPECT_TRUE(f->placeholder->activeSelf());
  Tap(f->canvasRect().Center());
  ASSERT_TRUE(canvas.WantsTextInput());
  canvas.TextInput("Zoë");
  canvas.TextInput("🙂abcd");  // cut at six characters
  EXPECT_EQ(f->text, "Zoë🙂ab");
  canvas.KeyDown("Backspace");
  canvas.KeyDown("Backspace");
  canvas.KeyDown("Backspace");
  EXPECT_EQ(f->text, "Zoë");
  EXPECT_EQ(changed, "Zoë");
  canvas.Layout();
  EXPECT_EQ(f->textComponent->text, "Zoë");
  EXPECT_FALSE(f->placeholder->activeSelf());
  canvas.KeyDown("Return");
  EXPECT_EQ(ended, "Zoë");
  EXPECT_FALSE(canvas.WantsTextInput());
  // A tap elsewhere also ends the edit.
  Tap(f->canvasRect().Center());
  canvas.TextInput("!");
  ended.clear();
  Tap({10, 10});
  EXPECT_EQ(ended, "Zoë!");
  EXPECT_EQ(canvas.focused(), nullptr);
}

TEST_F(UITreeTest, InputRegionReportsPressDragAndReleaseInCanvasUnits) {
  auto* region = canvas.Add<UIInputRegion>("Steer");
  region->Place(0, 0, {0, 0}, {960, 1080});
  std::vector<std::pair<char, Vec2>> events;
  region->onPress = [&](Vec2 p) { events.push_back({'p', p}); };
  region->onDrag = [&](Vec2 p) { events.push_back({'d', p}); };
  region->onRelease = [&](Vec2 p) { events.push_back({'r', p}); };
  canvas.PointerDown(2, {100, 100});
  canvas.PointerMove(2, {103, 100});  // no threshold for steering
  canvas.PointerMove(2, {1500, 100}); // keeps the drag when it leaves the region
  canvas.PointerUp(2, {1500, 100});
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].first, 'p');
  EXPECT_EQ(events[1].first, 'd');
  EXPECT_EQ(events[1].second, (Vec2{103, 100}));
  EXPECT_EQ(events[2].second, (Vec2{1500, 100}));
  EXPECT_EQ(events[3].first, 'r');
  EXPECT_FALSE(region->held);
}

}  // namespace
}  // namespace mu

namespace mu {
namespace {

using UITreeTestTweens = UITreeTest;

TEST_F(UITreeTestTweens, AnchorPosTweenMovesTheRectAndDiesWithIt) {
  auto* banner = canvas.Add<UIRect>("Banner");
  banner->anchoredPosition = {0, 230};
  DOAnchorPos(banner, {0, -230}, 0.6f).SetEase(Ease::Linear);
  StepSeconds(0.3);
  EXPECT_NEAR(banner->anchoredPosition.y, 0, 8);
  StepSeconds(0.4);
  EXPECT_EQ(banner->anchoredPosition, (Vec2{0, -230}));
  canvas.Layout();
  EXPECT_NEAR(banner->canvasRect().Center().y, 540 - 230, 1e-3f);
  auto* bar = canvas.Add<UIImage>("Bar");
  bar->fillAmount = 0;
  DOFillAmount(bar, 1, 1).SetEase(Ease::Linear);
  StepSeconds(0.5);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
}

}  // namespace
}  // namespace mu

namespace mu {
namespace {

TEST_F(UITreeTest, HoverHighlightsAndTwoFingersWorkAtOnce) {
  int clicks = 0;
  UIButton* boost = UIFactory::Button(&canvas, "Boost", "BOOST", {-200, 200}, {200, 200}, Color::White(), [&] { ++clicks; }, 1, 0);
  auto* steer = canvas.Add<UIInputRegion>("Steer");
  steer->Place(0, 0, {0, 0}, {900, 1080});
  canvas.Layout();
  Vec2 b = boost->canvasRect().Center();
  // The mouse hovers: highlighted, then normal again when it leaves.
  canvas.PointerMove(0, b);
  EXPECT_EQ(boost->state(), UIButton::State::Highlighted);
  canvas.PointerMove(0, {1000, 900});
  EXPECT_EQ(boost->state(), UIButton::State::Normal);
  // One finger steers while another taps the button.
  canvas.PointerDown(1, {300, 300});
  canvas.PointerMove(1, {350, 320});
  canvas.PointerDown(2, b);
  canvas.PointerMove(1, {400, 340});
  canvas.PointerUp(2, b);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(steer->held);
  EXPECT_EQ(steer->lastPosition, (Vec2{400, 340}));
  canvas.PointerUp(1, {400, 340});
  EXPECT_FALSE(steer->held);
  // A finger that lifts does not leave the button highlighted.
  EXPECT_EQ(boost->state(), UIButton::State::Normal);
}

}  // namespace
}  // namespace mu
