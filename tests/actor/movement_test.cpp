// Movement, boost, bombs and the move joystick of a monster.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "support/heap_counter.h"
#include "actor/bomb.h"
#include "actor/player_controller.h"
#include "actor/virtual_joystick.h"
#include "ai/ai_controller.h"
#include "ai/attack_state.h"
#include "core/match_events.h"
#include "monster_fixture.h"
#include "platform/physics.h"
#include "platform/physics_body.h"
#include "platform/physics_collider.h"
#include "platform/render_particles.h"
#include "platform/scheduler.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_region.h"
#include "services/audio_manager.h"


namespace mu::testing {
namespace {

using SoundType = AudioManager::SoundType;

class MovementTest : public MonsterWorld {
 protected:
  MovementTest() { gm.bombsParent = &bombs; }

  // The monster's velocity right after one steering step from rest.
  Vec2 VelocityAfterMove(PlayerController& m, Vec3 input, float dt = 0.02f) {
    m.rb->SetVelocity({});
    SetFrameTime(dt);
    m.Move(input);
    return m.rb->velocity();
  }
  // Steers along +x every physics step for `seconds`, the way the joystick does.
  void SteerFor(PlayerController& m, float seconds, Vec3 input = {1, 0, 0}) {
    const float dt = engine.time.fixedDeltaTime;
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
      engine.time.deltaTime = dt;
      m.Move(input);
      engine.physics().Step(dt);
    }
  }
  int Sounds(SoundType t) const { return audio.soundCounts[static_cast<size_t>(t)]; }
  int Quests(QuestType t) const { return quests.progressCalls[static_cast<size_t>(t)]; }
  // The frame driver's part for one monster: UpdateMe every frame while it is active.
  void DriveEveryFrame(PlayerController& m) {
    engine.AddHook(Phase::Update, nullptr, [&m] {
      if (m.activeInHierarchy()) m.UpdateMe();
    });
  }

  SceneObject bombs{"Bombs"};
  AudioManager audio;
};

TEST_F(MovementTest, HeadingRunsCounterClockwiseFromPlusXAndZeroInputHasNone) {
  struct Case {
    Vec3 v;
    float degrees;
  } cases[] = {
      {{1, 0, 0}, 0},      {{1, 0, 1}, 45},    {{0, 0, 1}, 90},     {{-1, 0, 0}, 180},
      {{0, 0, -1}, 270},   {{1, 0, -1}, 315},  {{0, 0, 0}, 0},      {{0, 5, 0}, 0},  // y is not used
      {{1e-6f, 0, -1e-6f}, 315},  // small inputs still have a heading
      {{1e-9f, 0, 1e-9f}, 0},     // below the threshold: none
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PlayerController::GetAngle2DFloat(c.v), c.degrees, 1e-3f) << c.v.x << ", " << c.v.z;
    // The quaternion turns the scene's +x onto the heading, about the scene's z axis.
    Vec3 turned = PlayerController::GetAngle2DQuaternion(c.v) * Vec3{1, 0, 0};
    float a = c.degrees / 57.29578f;
    EXPECT_NEAR(turned.x, std::cos(a), 1e-5f);
    EXPECT_NEAR(turned.y, std::sin(a), 1e-5f);
    EXPECT_NEAR(turned.z, 0, 1e-6f);
  }
}

TEST_F(MovementTest, ZeroInputLeavesHeadingAndVelocityAlone) {
  PlayerController& m = player();
  StartLife(m);
  m.rb->SetVelocity({3, -2});
  Quat heading = Quat::AngleAxis(123, {0, 0, 1});
  m.newRotation = heading;
  SetFrameTime(0.02f);
  m.Move({0, 0, 0});
  EXPECT_EQ(m.rb->velocity(), (Vec2{3, -2}));
  EXPECT_EQ(m.newRotation, heading);

  // A frozen bot does not steer at all; the player's monster does.
  PlayerController& b = bot(1);
  StartLife(b);
  gm.isFreezeAI = true;
  EXPECT_EQ(VelocityAfterMove(b, {0, 0, 1}), (Vec2{0, 0}));
  EXPECT_GT(VelocityAfterMove(m, {0, 0, 1}).y, 0);
}

TEST_F(MovementTest, MoveIsAnImpulseOfSpeedTimesStepAlongTheHeading) {
  PlayerController& m = player();
  StartLife(m);
  // Direction only: a short and a long input push the same.
  Vec2 v = VelocityAfterMove(m, {0.1f, 0, -0.1f}, 0.02f);
  float expected = m.currentMovementSpeed * 0.02f / m.rb->mass();
  EXPECT_NEAR(v.Length(), expected, 1e-4f);
  EXPECT_NEAR(v.x, expected * std::cos(-M_PI / 4), 1e-4f);
  EXPECT_NEAR(v.y, expected * std::sin(-M_PI / 4), 1e-4f);
  EXPECT_EQ(m.newRotation, PlayerController::GetAngle2DQuaternion({0.1f, 0, -0.1f}));
  // A bot's frame-time step pushes by its own deltaTime.
  EXPECT_NEAR(VelocityAfterMove(m, {5, 0, -5}, 1.f / 60.f).Length(), m.currentMovementSpeed / 60.f / m.rb->mass(), 1e-4f);
}

TEST_F(MovementTest, SpeedRulesOfMonstersAndGhosts) {
  // Speed factors over currentMovementSpeed (ghost x1.25, slowed ghost x0.45 from the config).
  struct Case {
    bool bot;
    CharacterType type;
    bool slowed;
    SkillLevel skill;
    float factor;
  } cases[] = {
      {false, CharacterType::Circle, false, SkillLevel::Beginner, 1.f},
      {false, CharacterType::Circle, true, SkillLevel::Beginner, 1.f},  // only ghosts are slowed
      {false, CharacterType::Ghost, false, SkillLevel::Beginner, 1.25f},
      {false, CharacterType::Ghost, true, SkillLevel::Beginner, 0.45f},
      {true, CharacterType::Circle, false, SkillLevel::Professional, 1.f},
      {true, CharacterType::Ghost, false, SkillLevel::Professional, 1.25f * 0.99f},
      {true, CharacterType::Ghost, false, SkillLevel::Normal, 1.25f * 0.97f},
      {true, CharacterType::Ghost, false, SkillLevel::Beginner, 1.25f * 0.94f},
      {true, CharacterType::Ghost, true, SkillLevel::Beginner, 0.45f},  // the slow has no skill factor
  };
  StartLife(player());
  StartLife(bot(1));
  for (const Case& c : cases) {
    PlayerController& m = c.bot ? bot(1) : player();
    gm.currentPlayerSkill = c.skill;
    m.currentCharacterType = c.type;
    m.isSlowMove = c.slowed;
    m.currentMovementSpeed = 100;
    float v = VelocityAfterMove(m, {1, 0, 0}, 0.02f).Length();
    EXPECT_NEAR(v, 100 * c.factor * 0.02f / m.rb->mass(), 1e-4f)
        << (c.bot ? "bot " : "player ") << static_cast<int>(c.type) << " slowed " << c.slowed;
  }
}

TEST_F(MovementTest, BoostSpeedGrowsWithMassUpToMaxMass) {
  PlayerController& m = bot(1);
  struct Case {
    int mass;
    int boostSpeed;
  } cases[] = {{0, 100}, {49, 100}, {50, 101}, {1000, 120}, {29999, 699}, {30000, 700}, {30050, 700}, {90000, 700}};
  ASSERT_EQ(m.config().maxMass, 30000);
  for (const Case& c : cases) {
    m.currentMass = c.mass;
    m.CheckBoostSpeed();
    EXPECT_EQ(m.boostSpeed, c.boostSpeed) << "mass " << c.mass;
  }
  // Every mass change refreshes it, also a mass the game manager sets before CheckInfo (start
  // bigger, the extra life), and with it the body's inertia.
  m.currentMass = 0;
  m.EatFood(500);
  EXPECT_EQ(m.boostSpeed, 110);
  float lightMass = m.rb->mass();
  m.currentMass = 5000;
  m.CheckInfo();
  EXPECT_EQ(m.boostSpeed, 200);
  EXPECT_GT(m.rb->mass(), lightMass);
}

TEST_F(MovementTest, BoostCostsFivePercentTruncatedAndStartsTheCoolDown) {
  PlayerController& m = player();
  StartLife(m);
  struct Case {
    int mass;
    int after;
  } cases[] = {{19, 19}, {20, 19}, {39, 38}, {40, 38}, {1000, 950}, {0, 0}};
  for (const Case& c : cases) {
    m.isCanBoost = true;
    m.currentMass = c.mass;
    m.CheckBoostSpeed();
    m.Boost();
    EXPECT_EQ(m.currentMass, c.after) << "mass " << c.mass;
    EXPECT_FALSE(m.isCanBoost);
    EXPECT_FLOAT_EQ(m.boostTimer, 2.5f);
  }
  // The player's boost is heard and counted for the quests, once per boost.
  EXPECT_EQ(Sounds(SoundType::Boost), 6);
  EXPECT_EQ(Quests(QuestType::UseBoost), 6);
  // During the cool-down nothing happens.
  m.currentMass = 1000;
  m.Boost();
  EXPECT_EQ(m.currentMass, 1000);
  EXPECT_EQ(Sounds(SoundType::Boost), 6);
}

TEST_F(MovementTest, BoostPushesAlongTheJoystickOrARandomDirectionAndLeavesATrail) {
  PlayerController& m = player();
  StartLife(m);
  VirtualJoystick joystick;
  hud.moveJoystick = &joystick;
  joystick.InputDirection = {0, 0, -0.5f};
  m.rb->SetVelocity({});
  // The push comes before the price, so at the boost speed and inertia of the mass before it.
  float kick = m.boostSpeed / m.rb->mass();
  m.Boost();
  Vec2 v = m.rb->velocity();
  EXPECT_NEAR(v.x, 0, 1e-3f);
  EXPECT_NEAR(v.y, -kick, 1e-3f);
  EXPECT_TRUE(m.thisTrailRenderer->enabled && m.thisTrailRenderer->emitting());
  EXPECT_FLOAT_EQ(m.thisTrailRenderer->startWidth, 8 * m.characterTransform->localScale().x);
  float off = engine.scheduler().TimeLeft(&m, "DisableTrail");
  EXPECT_FLOAT_EQ(off, 3 * m.thisTrailRenderer->time);

  // No joystick direction: a random one, still at full strength.
  joystick.InputDirection = {};
  m.isCanBoost = true;
  m.rb->SetVelocity({});
  kick = m.boostSpeed / m.rb->mass();
  m.Boost();
  EXPECT_NEAR(m.rb->velocity().Length(), kick, 1e-3f);

  StepSeconds(off + 0.05);
  EXPECT_FALSE(m.thisTrailRenderer->enabled || m.thisTrailRenderer->emitting());
  hud.moveJoystick = nullptr;
}

TEST_F(MovementTest, BotBoostFollowsItsBrainAttackingAndFleesOtherwise) {
  PlayerController& b = bot(1);
  StartLife(b);
  ASSERT_NE(b.aiController, nullptr);
  b.aiController->moveVector = {1, 0, 0};
  b.rb->SetVelocity({});
  float kick = b.boostSpeed / b.rb->mass();
  b.Boost();
  // Not attacking (a new life patrols): away from where the brain was heading.
  EXPECT_NEAR(b.rb->velocity().x, -kick, 1e-3f);
  // Attacking: straight along it.
  b.aiController->currentState = b.aiController->attackState;
  b.aiController->moveVector = {0, 0, 1};
  b.isCanBoost = true;
  b.rb->SetVelocity({});
  kick = b.boostSpeed / b.rb->mass();
  b.Boost();
  EXPECT_NEAR(b.rb->velocity().y, kick, 1e-3f);
  EXPECT_NEAR(b.rb->velocity().x, 0, 1e-3f);
  EXPECT_EQ(Sounds(SoundType::Boost), 0);  // only the player's boost is heard
  EXPECT_EQ(Quests(QuestType::UseBoost), 0);
  // A frozen bot does not boost.
  gm.isFreezeAI = true;
  b.isCanBoost = true;
  b.Boost();
  EXPECT_TRUE(b.isCanBoost);
}

TEST_F(MovementTest, CoolDownsRunDownFillTheHudAndEnd) {
  PlayerController& m = player();
  StartLife(m);
  m.currentMass = 1000;
  m.Boost();
  m.ThrowBomb();
  SetFrameTime(0.5f);
  m.CheckBoostTimer();
  m.CheckBombTimer();
  EXPECT_FLOAT_EQ(m.boostTimer, 2.f);
  EXPECT_FLOAT_EQ(hud.boostRemaining, 2.f);
  EXPECT_FLOAT_EQ(hud.bombRemaining, 4.5f);
  // The last frame may overshoot: the HUD hears the overshoot and the timer ends at 0 next call.
  SetFrameTime(2.1f);
  m.CheckBoostTimer();
  EXPECT_LT(m.boostTimer, 0);
  EXPECT_FLOAT_EQ(hud.boostRemaining, m.boostTimer);
  EXPECT_FALSE(m.isCanBoost);
  m.CheckBoostTimer();
  EXPECT_EQ(m.boostTimer, 0);
  EXPECT_TRUE(m.isCanBoost);

  // A bot's cool-downs do not touch the HUD.
  int fills = hud.boostFillCalls;
  PlayerController& b = bot(1);
  StartLife(b);
  b.Boost();
  b.CheckBoostTimer();
  EXPECT_EQ(hud.boostFillCalls, fills);
}

TEST_F(MovementTest, AGhostCannotBoostOrThrowAndItsCoolDownsPause) {
  MatchEvents events(&engine.time);
  events.Install();
  PlayerController& m = player();
  StartLife(m);
  DriveEveryFrame(m);
  m.currentMass = 1000;
  m.Boost();
  m.ThrowBomb();
  StepFrames(30);  // half a second as a monster
  float boostLeft = m.boostTimer, bombLeft = m.bombTimer;
  EXPECT_NEAR(boostLeft, 2.f, 0.02f);
  EXPECT_NEAR(bombLeft, 4.5f, 0.02f);

  m.ChangeCharacterType(CharacterType::Ghost);
  StepFrames(90);
  EXPECT_EQ(m.boostTimer, boostLeft);
  EXPECT_EQ(m.bombTimer, bombLeft);
  // Even with the cool-downs over, a ghost neither boosts nor throws.
  m.isCanBoost = m.isCanThrowBomb = true;
  int mass = m.currentMass, bombsLeft = m.bombCount;
  m.Boost();
  m.ThrowBomb();
  EXPECT_EQ(m.currentMass, mass);
  EXPECT_EQ(m.bombCount, bombsLeft);
  EXPECT_TRUE(m.isCanBoost && m.isCanThrowBomb);
  EXPECT_EQ(Sounds(SoundType::Boost), 1);
  EXPECT_EQ(Sounds(SoundType::Bomb), 1);
  EXPECT_EQ(events.counts.boosts, 1);  // the refused ones are no events either
  EXPECT_EQ(events.counts.bombs, 1);

  // Back to a monster, the cool-downs resume where they stopped.
  m.isCanBoost = m.isCanThrowBomb = false;
  m.ChangeCharacterType(CharacterType::Circle);
  StepFrames(30);
  EXPECT_NEAR(m.boostTimer, boostLeft - 0.5f, 0.02f);
  EXPECT_NEAR(m.bombTimer, bombLeft - 0.5f, 0.02f);
}

TEST_F(MovementTest, ThrownBombStaysBehindGrowsWithBackOutAndComesHome) {
  PlayerController& m = player();
  StartLife(m);
  m.currentMass = 1500;  // cell size 1.5: the bomb grows to 2.07 x 1.5
  m.transform.SetPosition({10, 20, 0});
  m.ThrowBomb();
  Bomb& bomb = *m.myBomb;
  EXPECT_TRUE(bomb.activeInHierarchy());
  EXPECT_EQ(bomb.player, &m);
  EXPECT_EQ(bomb.parent(), &bombs);
  EXPECT_EQ(bomb.transform.position(), (Vec3{10, 20, 0}));
  EXPECT_FALSE(m.isCanThrowBomb);
  EXPECT_EQ(m.bombCount, 2);
  EXPECT_FLOAT_EQ(m.bombTimer, 5.f);
  EXPECT_EQ(Sounds(SoundType::Bomb), 1);
  EXPECT_EQ(Quests(QuestType::UseBomb), 1);

  // The monster moves on; the bomb stays where it was left, its trigger there too.
  m.transform.SetPosition({60, 20, 0});
  StepSeconds(0.1);
  EXPECT_EQ(bomb.transform.position(), (Vec3{10, 20, 0}));
  EXPECT_EQ(bomb.transform.localScale().x, 0);  // still waiting out the 0.17 s
  EXPECT_NEAR(bomb.collider->WorldCenter().x, 10, 1e-4f);

  // Growing: past the target (the back-out overshoot), then settling on it.
  float target = 2.07f * 1.5f, biggest = 0;
  float radiusAtBiggest = 0;
  for (int f = 0; f < 60; ++f) {
    StepFrames(1);
    float s = bomb.transform.localScale().x;
    if (s > biggest) biggest = s, radiusAtBiggest = bomb.collider->radius();
  }
  EXPECT_GT(biggest, target * 1.05f);
  EXPECT_NEAR(radiusAtBiggest, m.config().bombRadius * biggest, 1e-4f);

  // After 1.17 s: back under the owner, at its centre, shrunk and idle.
  StepSeconds(0.1);
  EXPECT_FALSE(bomb.activeSelf());
  EXPECT_EQ(bomb.parent(), &m);
  EXPECT_EQ(bomb.transform.localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(bomb.transform.localScale(), (Vec3{0, 0, 0}));
}

TEST_F(MovementTest, TopSpeedFollowsTheSpeedRuleAndHeavyMonstersRespondSlower) {
  PlayerController& light = player();
  PlayerController& heavy = bot(1);
  StartLife(light);
  StartLife(heavy);
  for (PlayerController* m : {&light, &heavy}) m->transform.SetPosition({m == &light ? -100.f : 100.f, 0, 0});
  heavy.EatFood(30000 - heavy.currentMass);
  light.currentMovementSpeed = heavy.currentMovementSpeed = 60;  // the same push for both
  EXPECT_GT(heavy.rb->mass(), light.rb->mass());

  // Time to 90 % of the top speed, then the top speed itself.
  auto run = [&](PlayerController& m, float& t90, float& top) {
    float expectedTop = m.currentMovementSpeed / (m.rb->mass() * m.rb->linearDamping());
    t90 = -1;
    for (int i = 0; i < 250; ++i) {
      SteerFor(m, engine.time.fixedDeltaTime);
      if (t90 < 0 && m.rb->velocity().x >= 0.9f * expectedTop) t90 = (i + 1) * engine.time.fixedDeltaTime;
    }
    top = m.rb->velocity().x;
    EXPECT_NEAR(top, expectedTop, 0.02f * expectedTop);
  };
  float lightT90, lightTop, heavyT90, heavyTop;
  run(light, lightT90, lightTop);
  run(heavy, heavyT90, heavyTop);
  EXPECT_NEAR(lightTop, heavyTop, 0.03f * lightTop);  // inertia does not change the top speed
  EXPECT_GT(lightT90, 0);
  EXPECT_LT(lightT90, 0.5f);                           // responsive
  EXPECT_GT(heavyT90, 2.f * lightT90);                  // the heavy one takes longer
}

class JoystickTest : public MovementTest {
 protected:
  JoystickTest() {
    canvas.SetScreenSize(1920, 1080);
    area = canvas.Add<UIInputRegion>("JoystickArea");
    area->Stretch();
    joystick = area->Add<VirtualJoystick>("MoveJoystick");
    joystick->Place(0.5f, 0.5f, {0, 0}, {300, 300});
    area->onPress = [this](Vec2 p) {
      joystick->ShowAt(p);
      hud.isClickedMoveJoystick = true;
    };
    joystick->TakeDragsOf(*area);
    hud.moveJoystick = joystick;
    canvas.Layout();
    StartLife(player());
  }
  ~JoystickTest() override { hud.moveJoystick = nullptr; }

  UICanvas canvas;
  UIInputRegion* area = nullptr;
  VirtualJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, StartsReleasedAndInvisible) {
  EXPECT_EQ(joystick->InputDirection, (Vec3{0, 0, 0}));
  EXPECT_FALSE(joystick->isClicked);
  for (UIImage* img : {joystick->bgImg, joystick->jsImg}) {
    EXPECT_EQ(img->color.a, joystick->invisible.a);
    EXPECT_FALSE(img->raycastTarget);
  }
}

TEST_F(JoystickTest, DragSetsTheDirectionAndKnobEvenBeyondTheEdge) {
  canvas.PointerDown(1, {500, 400});
  EXPECT_TRUE(joystick->isClicked && hud.isClickedMoveJoystick);
  EXPECT_EQ(joystick->bgImg->color.a, joystick->bgVisible.a);
  EXPECT_TRUE(joystick->bgImg->raycastTarget);
  struct Case {
    Vec2 offset;  // from the press, in canvas units (the background is 300 wide)
    Vec3 direction;
  } cases[] = {
      {{60, 0}, {1.75f * 0.2f, 0, 0}},
      {{0, -90}, {0, 0, -1.75f * 0.3f}},
      {{150, 0}, {0.875f, 0, 0}},      // at the edge: 1.75 x 0.5
      {{600, 0}, {1, 0, 0}},           // far beyond the edge: still length 1
      {{-400, 400}, {-0.70710678f, 0, 0.70710678f}},
  };
  for (const Case& c : cases) {
    canvas.PointerMove(1, Vec2{500, 400} + c.offset);
    Vec3 d = joystick->InputDirection;
    EXPECT_NEAR(d.x, c.direction.x, 1e-5f) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(d.z, c.direction.z, 1e-5f) << c.offset.x << ", " << c.offset.y;
    EXPECT_EQ(d.y, 0);
    EXPECT_LE(d.Length(), 1 + 1e-6f);
    EXPECT_NEAR(joystick->jsImg->anchoredPosition.x, d.x * 300 / 4.5f, 1e-3f);
    EXPECT_NEAR(joystick->jsImg->anchoredPosition.y, d.z * 300 / 4.5f, 1e-3f);
  }
  canvas.PointerUp(1, {100, 800});
  EXPECT_FALSE(joystick->isClicked || hud.isClickedMoveJoystick);
  EXPECT_EQ(joystick->InputDirection, (Vec3{0, 0, 0}));
  EXPECT_EQ(joystick->jsImg->anchoredPosition, (Vec2{0, 0}));
  EXPECT_EQ(joystick->bgImg->color.a, joystick->invisible.a);
  EXPECT_FALSE(joystick->bgImg->raycastTarget || joystick->jsImg->raycastTarget);
}

TEST_F(JoystickTest, HeldJoystickSteersEveryPhysicsStepButNotInBreakTime) {
  PlayerController& m = player();
  m.transform.SetPosition({0, 0, 0});
  canvas.PointerDown(1, {900, 500});
  canvas.PointerMove(1, {900, 700});  // straight up: +z, the arena's +y
  StepFrames(2);                      // the first physics step finds the player's monster
  EXPECT_EQ(joystick->playerScript, &m);
  StepSeconds(0.5);
  EXPECT_GT(m.transform.position().y, 1.f);
  EXPECT_NEAR(m.transform.position().x, 0, 1e-3f);

  // Break time: held, but the monster only coasts to a stop.
  gm.isBreakTime = true;
  StepSeconds(2);
  Vec3 stopped = m.transform.position();
  StepSeconds(0.5);
  EXPECT_NEAR(m.transform.position().y, stopped.y, 0.01f);
  EXPECT_TRUE(joystick->isClicked);

  // Released: no more steering.
  gm.isBreakTime = false;
  canvas.PointerUp(1, {900, 700});
  StepSeconds(2);
  stopped = m.transform.position();
  StepSeconds(0.5);
  EXPECT_NEAR(m.transform.position().y, stopped.y, 0.01f);
}

// The canvas's own layout allocates while it walks its tree, so the joystick is laid out once by
// hand here and driven directly: what is measured is steering, boosting and bombing.
TEST_F(MovementTest, SteeringBoostingAndBombingDoNotAllocateAfterWarmUp) {
  if (!testing::HeapCounting()) GTEST_SKIP() << "allocation counting is not active in this build";

  PlayerController& m = player();
  StartLife(m);
  DriveEveryFrame(m);
  VirtualJoystick joystick;
  joystick.LayoutFromParent(UIBox{0, 0, 1920, 1080}, {960, 540}, {1, 1});
  hud.moveJoystick = &joystick;
  m.currentMass = 5000;
  // One round: hold and steer, boost, bomb, cool-downs to the end, release.
  auto round = [&] {
    Vec2 c = joystick.bgImg->canvasPivot();
    for (int f = 0; f < 20; ++f) {
      joystick.Drag(c + Vec2{5.f * f, 3.f * f - 30});
      StepFrames(1);
    }
    m.Boost();
    m.ThrowBomb();
    StepSeconds(5.5);
    joystick.OnDeath();
    StepFrames(5);
    m.bombCount = 3;
  };
  round();
  round();
  Vec2 from = m.Position2D();
  long start = testing::HeapAllocations();
  round();
  EXPECT_EQ(testing::HeapAllocations() - start, 0);
  EXPECT_GT(Vec2::Distance(m.Position2D(), from), 1.f);  // the round did steer and boost
  hud.moveJoystick = nullptr;
}

}  // namespace
}  // namespace mu::testing
