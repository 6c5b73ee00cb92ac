// The HUD's side of what the match tells it: the kill banner held back by the break-time warning,
// the cool-down fills, and the joystick released when a life ends or a break begins.
#include <gtest/gtest.h>

#include "actor/monster_fixture.h"
#include "actor/virtual_joystick.h"
#include "hud/in_game_ui_manager.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_input_region.h"

namespace mu::testing {
namespace {

// Puts a real InGameUIManager behind the game's HUD calls, so the tests trigger events on monsters
// and read the result from its fields.
class HudMatchTest : public MonsterWorld {
 protected:
  HudMatchTest() {
    gm.hud = &ui;
    SetFrameTime();
  }
  // The ui member is destroyed before the base fixture, so the screens are unwired here while it
  // still exists.
  ~HudMatchTest() override { gm.UnwireScreens(); }

  InGameUIManager ui;
};

TEST_F(HudMatchTest, AKillIsNotAnnouncedDuringTheBreakTimeWarning) {
  PlayerController& p = player();
  PlayerController& v = bot(1);
  for (PlayerController* m : {&p, &v}) StartLife(*m);
  p.currentMass = 5000;
  v.currentMass = 100;
  v.isHaveShield = false;
  v.playerName = "Munchy";

  ui.ShowBreakTimeNotification(3);
  v.TakingDamage(&p);
  EXPECT_TRUE(v.isDeath);
  EXPECT_EQ(ui.customNotificationCount, 0);

  ui.HideBreakTimeNotification();
  // A second victim, because the first is already dead. A count of 1 also shows that the held-back
  // kill was dropped and not queued.
  PlayerController& w = bot(2);
  StartLife(w);
  w.currentMass = 100;
  w.isHaveShield = false;
  w.playerName = "Chomp";
  w.TakingDamage(&p);
  EXPECT_EQ(ui.customNotificationCount, 1);
  EXPECT_EQ(ui.lastNotificationType, MatchHud::NotificationType::KillNotification);
  EXPECT_EQ(ui.lastNotificationName, "Chomp");
}

TEST_F(HudMatchTest, CoolDownFillsFollowThePlayersTimersAndStayFullOnOvershoot) {
  PlayerController& m = player();
  StartLife(m);
  m.currentMass = 1000;
  m.Boost();
  m.ThrowBomb();
  SetFrameTime(0.5f);
  m.CheckBoostTimer();
  m.CheckBombTimer();
  // After 0.5 s the 2.5 s boost has 2 s left and is 0.2 full; the 5 s bomb has 4.5 s left and is
  // 0.1 full.
  EXPECT_FLOAT_EQ(ui.boostFillAmount, 1 - 2.f / 2.5f);
  EXPECT_FLOAT_EQ(ui.bombFillAmount, 1 - 4.5f / 5.f);
  // Together 2.6 s, past the 2.5 s cool-down, so an unclamped fill would go above 1.
  SetFrameTime(2.1f);
  m.CheckBoostTimer();
  EXPECT_FLOAT_EQ(ui.boostFillAmount, 1);
}

TEST_F(HudMatchTest, TheJoystickIsReleasedAtBreakTimeAndAtTheEndOfALife) {
  UICanvas canvas;
  canvas.SetScreenSize(1920, 1080);
  UIInputRegion* area = canvas.Add<UIInputRegion>("JoystickArea");
  area->Stretch();
  VirtualJoystick* joystick = area->Add<VirtualJoystick>("MoveJoystick");
  joystick->Place(0.5f, 0.5f, {0, 0}, {300, 300});
  area->onPress = [&](Vec2 p) {
    joystick->ShowAt(p);
    ui.isClickedMoveJoystick = true;
  };
  joystick->TakeDragsOf(*area);
  ui.moveJoystick = joystick;
  canvas.Layout();
  StartLife(player());

  canvas.PointerDown(1, {900, 500});
  canvas.PointerMove(1, {1000, 500});
  ASSERT_TRUE(joystick->isClicked);
  ui.ShowBreakTimePanel();
  EXPECT_FALSE(joystick->isClicked || ui.isClickedMoveJoystick);
  // The direction has to be cleared along with the flags, or the last drag would go on steering.
  EXPECT_EQ(joystick->InputDirection, (Vec3{0, 0, 0}));
  canvas.PointerUp(1, {1000, 500});

  canvas.PointerDown(2, {900, 500});
  canvas.PointerMove(2, {1000, 500});
  ui.EndGame();
  EXPECT_FALSE(joystick->isClicked);
  // The joystick belongs to the local canvas, which is gone before the fixture's ui, so the
  // pointer must not outlive this test body.
  ui.moveJoystick = nullptr;
}

}  // namespace
}  // namespace mu::testing
