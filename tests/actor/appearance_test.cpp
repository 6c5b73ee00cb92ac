// How a monster looks and what the player's checks mark: body colours from the prepared tables,
// the skin's renderer, eat particles, the camera distance and the follow, see-through bodies and
// warning outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "actor/monster_art.h"
#include "core/camera.h"
#include "core/follow_camera.h"
#include "core/material.h"
#include "monster_fixture.h"
#include "platform/physics.h"
#include "platform/physics_body.h"
#include "platform/physics_collider.h"
#include "platform/render_components.h"
#include "platform/render_particles.h"

namespace mu::testing {
namespace {

// Runs monsters through their look and visibility code on a real game manager and compares the
// outcome with materials, meshes and offsets held here. The fixture hands the manager the
// addresses of its own materials and camera rig, so a test can tell which material a body wears by
// comparing pointers. Tests set up masses, colours and positions by hand, call the check under
// test directly, and read the result without running a match. The see-through material is a single
// shared object whose alpha changes during a fade, so its value carries over between steps of a
// test.
class AppearanceTest : public MonsterWorld {
 protected:
  // The materials and the rig are declared further down but are already constructed when this body
  // runs, so their addresses are valid. They are assigned before the meshes are created and the
  // colour tables prepared.
  AppearanceTest() {
    gm.playerVertexMaterial = &plain;
    gm.playerVertexTransparentMaterial = &seeThrough;
    gm.playerVertexOutlineYellowMaterial = &yellow;
    gm.playerVertexOutlineRedMaterial = &red;
    gm.playerVertexOutlineBlueMaterial = &blue;
    gm.followCamera = &rig;
    gm.CreatePlayerMeshes();
    gm.InitPlayerVertexColors();
  }

  // A living monster of this mass at p, already grown to its size.
  PlayerController& Place(PlayerController& m, int mass, Vec2 p) {
    // StartLife runs only for an inactive monster, so placing a living one again changes just its
    // mass, scale and position. The mass has to be set before GetCellSize, which supplies the
    // scale; writing that scale directly avoids waiting for the monster to grow.
    if (!m.activeSelf()) StartLife(m);
    m.currentMass = mass;
    float c = m.GetCellSize();
    m.characterTransform->SetLocalScale({c, c, c});
    m.transform.SetPosition({p.x, p.y, 0});
    return m;
  }
  // Everyone else far away, so only the monsters a test places take part.
  void ParkTheRest(std::initializer_list<PlayerController*> keep) {
    // Parked monsters stand in a row at y = 350, 60 units apart, going left from x = 300: 300,
    // 240, 180 and so on. That keeps them off the tested monsters near the origin and off one
    // another.
    float x = 300;
    for (PlayerController* m : gm.playerList)
      if (std::find(keep.begin(), keep.end(), m) == keep.end()) {
        if (!m->activeSelf()) StartLife(*m);
        m->transform.SetPosition({x, 350, 0});
        x -= 60;
      }
  }
  // Gives the material of the renderer currently in use, for comparison by address with the
  // fixture's materials. During a fade it can differ from the type last asked for.
  Material* BodyMaterial(PlayerController& m) { return m.GetCurrentBodyRenderer()->material; }

  Material plain = Material::Plain("PlayerVertex");
  Material seeThrough = Material::Transparent("PlayerVertexTransparent", Color::White());
  Material yellow = Material::Outlined("Yellow", Material::kYellowOutline);
  Material red = Material::Outlined("Red", Material::kRedOutline);
  Material blue = Material::Outlined("Blue", Material::kBlueOutline);
  FollowCamera rig;
};

TEST_F(AppearanceTest, BodiesArePaintedFromTheColourTablesAndEliteTeamsTakeTheTeamColour) {
  gm.playerEliteColors = {kElite};
  // The constructor has already prepared the colours with the earlier elite table, so they must be
  // prepared again for kElite to count.
  gm.InitPlayerVertexColors();
  PlayerController& b = bot(1);
  struct Case {
    GameMode mode;
    SkinType skin;
    Color32 colour;
    Color32 painted;
  };
  const Case cases[] = {
      {GameMode::FFA, SkinType::Classic, kGreen, kGreen},
      {GameMode::FFA, SkinType::Elite, kElite, kElite},  // the elite table in the free modes
      {GameMode::Teams, SkinType::Elite, kRed, kRed},    // the team colour from the monster table
      {GameMode::Tag, SkinType::Elite, kPurple, kPurple},
      {GameMode::FFA, SkinType::Classic, Color32{1, 2, 3, 255}, kYellow},  // in no table: the first entry
  };
  // The same bot is repainted for each row, so a row also has to overwrite the colour left by the
  // one before. The body is checked vertex by vertex, the ghost mesh by its last vertex.
  for (const Case& c : cases) {
    gm.currentGameMode = c.mode;
    b.currentSkinType = c.skin;
    b.currentColor = c.colour;
    b.InitMeshColors();
    const Mesh& body = *b.monsterRenderer->mesh;
    const Mesh& ghost = *b.ghostRenderer->mesh;
    EXPECT_TRUE(std::all_of(body.colors.begin(), body.colors.end(), [&](Color32 v) { return v == c.painted; }))
        << static_cast<int>(c.mode) << " " << static_cast<int>(c.skin);
    EXPECT_EQ(ghost.colors.back(), c.painted);
  }
  // Painting one monster never repaints another.
  gm.currentGameMode = GameMode::FFA;
  // Both colours are set before either bot is painted, and bot 2 is painted last. If the two
  // shared a mesh, its green would replace the blue expected on the first bot.
  b.currentSkinType = SkinType::Classic;
  b.currentColor = kBlue;
  bot(2).currentColor = kGreen;
  b.InitMeshColors();
  bot(2).InitMeshColors();
  EXPECT_EQ(b.monsterRenderer->mesh->colors.front(), kBlue);
  EXPECT_EQ(bot(2).monsterRenderer->mesh->colors.front(), kGreen);
}

TEST_F(AppearanceTest, CountrySkinsWearTheEyeSpriteUnlessTheyAreEyeMasks) {
  PlayerController& b = bot(1);
  Sprite germany{"CountryGermany"}, france{"CountryFrance"}, panda{"MaskPanda"};
  // The last argument chooses the renderer for a Country skin: false puts the sprite on the eye,
  // true puts it on the eye mask as a texture. The two objects exclude each other, so both active
  // flags are checked.
  b.ChangeSkin(germany, SkinType::Country, false);
  StartLife(b);
  EXPECT_EQ(b.currentSkinRenderer, PlayerController::SkinRenderer::Eye);
  EXPECT_TRUE(b.eyeGO->activeSelf());
  EXPECT_FALSE(b.eyeMaskGO->activeSelf());
  EXPECT_EQ(b.eyeRenderer->sprite, "CountryGermany");
  b.ChangeSkin(france, SkinType::Country, true);
  StartLife(b);
  EXPECT_EQ(b.currentSkinRenderer, PlayerController::SkinRenderer::EyeMask);
  EXPECT_FALSE(b.eyeGO->activeSelf());
  EXPECT_TRUE(b.eyeMaskGO->activeSelf());
  EXPECT_EQ(b.eyeMaskRenderer->texture, "CountryFrance");
  EXPECT_EQ(b.GetSkinName(), "CountryFrance");
  // The flag is false here, yet the Mask type still selects the eye mask. No StartLife follows, so
  // the change has to reach a living monster at once.
  b.ChangeSkin(panda, SkinType::Mask, false);  // masks always wear the mask
  EXPECT_EQ(b.eyeMaskRenderer->texture, "MaskPanda");
  EXPECT_EQ(b.currentSkinRenderer, PlayerController::SkinRenderer::EyeMask);
}

// The menus' front particles switch between premium stars and country confetti on one system: a
// kind set up over another must come out as it does on a fresh system, in the arena and the menus.
TEST_F(AppearanceTest, SkinParticlesSetUpOverAnotherKindComeOutAsFresh) {
  // Flattens the settings into one string, so a single comparison covers them and a failure prints
  // both versions. A setting that is not streamed here is not compared, so a new one has to be
  // added to the list.
  auto settings = [](const ParticleSystem& ps) {
    std::ostringstream out;
    out << ps.renderer.sprite << " colour " << ps.startColor.r << ',' << ps.startColor.g << ',' << ps.startColor.b << ','
        << ps.startColor.a << " life " << ps.startLifetime << " speed " << ps.startSpeed << " size " << ps.startSize
        << " gravity " << ps.gravity << " duration " << ps.duration << " looping " << ps.looping << " rate "
        << ps.rateOverTime << " burst " << ps.burstCount << " spread " << ps.spread << " world " << ps.worldSpace
        << " shrink " << ps.shrink << " fade " << ps.fadeOut;
    return out.str();
  };
  const SkinParticleKind kinds[] = {SkinParticleKind::Premium, SkinParticleKind::Special, SkinParticleKind::Country};
  SceneObject owner("Owner");
  for (auto view : {monster_art::SkinParticleView::Arena, monster_art::SkinParticleView::Menu})
    for (SkinParticleKind kind : kinds) {
      ParticleSystem fresh(&owner, 4);
      monster_art::SetUpSkinParticle(fresh, kind, view);
      EXPECT_FALSE(fresh.worldSpace);  // it moves, turns and scales with its owner
      // Premium is a burst with no steady rate, while the other two kinds emit at a steady rate
      // with no burst. A leftover burst or rate is therefore what a switch between them could
      // easily carry over.
      EXPECT_EQ(fresh.burstCount > 0, kind == SkinParticleKind::Premium) << settings(fresh);
      EXPECT_EQ(fresh.rateOverTime > 0, kind != SkinParticleKind::Premium) << settings(fresh);
      // The earlier kind also runs over the kind itself, so setting up the same kind twice is
      // covered: 3 x 3 pairs in each of the two views.
      for (SkinParticleKind before : kinds) {
        ParticleSystem reused(&owner, 4);
        monster_art::SetUpSkinParticle(reused, before, view);
        // Stands in for a tint applied between the two set-ups. The second set-up must write the
        // start colour again, or the nearly invisible alpha of 0.05 would remain and the strings
        // would differ.
        reused.startColor = Color{0.2f, 0.9f, 0.3f, 0.05f};  // a skin's particle colour
        monster_art::SetUpSkinParticle(reused, kind, view);
        EXPECT_EQ(settings(reused), settings(fresh)) << static_cast<int>(view) << " " << static_cast<int>(before);
      }
    }
}

TEST_F(AppearanceTest, EatParticlesStopAtHalfOfMaxMassAndComeAtMostEveryTenthOfASecond) {
  PlayerController& p = player();
  StartLife(p);
  auto active = [&] {
    return std::count_if(p.eatParticleGOs.begin(), p.eatParticleGOs.end(),
                         [](SceneObject* o) { return o->activeSelf(); });
  };
  // Eating goes through the contacts: the particle only below half of maxMass.
  p.currentMass = p.config().maxMass / 2 - 1;
  // A zero timer lets the next particle through at once. The first call raises it to 0.1, and no
  // time passes before the second call, which is why that one adds nothing.
  p.eatParticleTimer = 0;
  p.CheckEatParticle(kRed);
  EXPECT_EQ(active(), 1);
  p.CheckEatParticle(kRed);  // within 0.1 s of the last: none
  EXPECT_EQ(active(), 1);
  EXPECT_FLOAT_EQ(p.eatParticleTimer, 0.1f);
  EXPECT_EQ(p.eatParticles[0]->startColor, kRed.ToColor());
  // The particle plays, then goes back to the pool.
  StepSeconds(1.5);
  EXPECT_EQ(active(), 0);
  EXPECT_EQ(p.eatParticleGOs[0]->parent(), p.eatParticlesParent->owner());
}

TEST_F(AppearanceTest, EatenFoodPopsOnlyBelowHalfOfMaxMass) {
  PlayerController& p = player();
  StartLife(p);
  SceneObject food("AppleFood");
  food.tag = "Food";
  food.transform.SetPosition({300, 300, 0});
  Collider& trigger = engine.physics().AddBody(food, Rigidbody::Type::Static).AddCircle(0.5f);
  trigger.SetTrigger(true);
  // Undoes what the previous bite left behind: active particles would be counted again, a running
  // timer would hold back the new one, and eaten food is inactive. The contact is delivered by
  // calling the handler directly, so no physics step is needed. The food must vanish at any of the
  // tested masses, even where no particle appears.
  auto eatAt = [&](int mass) {
    for (SceneObject* o : p.eatParticleGOs) o->SetActive(false);
    p.eatParticleTimer = 0;
    p.currentMass = mass;
    food.SetActive(true);
    p.OnTriggerEnter(*p.thisCollider, trigger);
    EXPECT_FALSE(food.activeSelf()) << "eaten at " << mass;
    return std::count_if(p.eatParticleGOs.begin(), p.eatParticleGOs.end(),
                         [](SceneObject* o) { return o->activeSelf(); });
  };
  EXPECT_EQ(eatAt(p.config().maxMass / 2 - 100), 1);
  // The limit is exclusive: exactly half of maxMass already gives no particle.
  EXPECT_EQ(eatAt(p.config().maxMass / 2), 0);
  EXPECT_EQ(eatAt(p.config().maxMass), 0);
}

TEST_F(AppearanceTest, CameraDistanceGrowsWithMassUpToMaxMass) {
  PlayerController& p = player();
  StartLife(p);
  struct Case {
    int mass;
    float z, y;
  };
  const Case cases[] = {{0, 62, 31}, {10000, 217, 100}};
  for (const Case& c : cases) {
    p.currentMass = c.mass;
    p.CheckCameraSize();
    EXPECT_NEAR(rig.zOffset, c.z, 0.01f) << c.mass;
    EXPECT_NEAR(rig.yOffset, c.y, 0.01f) << c.mass;
  }
  // The offsets at maxMass serve as the reference, so the test holds whatever they are; three
  // times that mass must give the same distance.
  p.currentMass = p.config().maxMass;
  p.CheckCameraSize();
  float z = rig.zOffset, y = rig.yOffset;
  p.currentMass = p.config().maxMass * 3;
  p.CheckCameraSize();
  EXPECT_FLOAT_EQ(rig.zOffset, z);
  EXPECT_FLOAT_EQ(rig.yOffset, y);
}

TEST_F(AppearanceTest, FollowCameraEasesTowardsItsGoalAndJumpsWhenTheStepIsWhole) {
  Camera cam;
  rig.cameraTransform = &cam.transform;
  PlayerController& p = player();
  StartLife(p);
  p.transform.SetPosition({40, 20, 0});
  rig.target = &p;
  // With the target at (40, 20), these offsets put the goal at x = 40, y = 20 - 31 = -11 and z =
  // -62.
  rig.yOffset = 31, rig.zOffset = 62;
  rig.followSpeed = 5;
  gm.currentGameState = GameManager::GameState::Menu;
  cam.transform.SetPosition({0, 0, -10});
  rig.Follow(0.1f);
  EXPECT_EQ(cam.transform.position(), (Vec3{0, 0, -10})) << "the menus keep the camera where it is";
  gm.currentGameState = GameManager::GameState::Game;
  // The share of the way covered is speed times time, 5 x 0.1 = 0.5. From (0, 0, -10) that gives x
  // = 20, y = -5.5 and z = -10 + 0.5 x (-52) = -36.
  rig.Follow(0.1f);  // half of the way
  Vec3 c = cam.transform.position();
  EXPECT_NEAR(c.x, 20, 1e-4f);
  EXPECT_NEAR(c.y, -5.5f, 1e-4f);
  EXPECT_NEAR(c.z, -36, 1e-4f);
  rig.Follow(0.2f);  // 5 x 0.2 = 1: straight to the goal
  EXPECT_EQ(cam.transform.position(), (Vec3{40, -11, -62}));
  // Here 5 x 1 = 5, which has to be capped at 1 for the camera to stay on its goal.
  rig.Follow(1.f);  // more than a whole step does not overshoot
  EXPECT_EQ(cam.transform.position(), (Vec3{40, -11, -62}));
  rig.target = nullptr;
  rig.Follow(0.1f);
  EXPECT_EQ(cam.transform.position(), (Vec3{40, -11, -62}));
}

TEST_F(AppearanceTest, ABigBotBelowThePlayerTurnsSeeThroughFromAboutOneAndAHalfTimesItsMass) {
  PlayerController& p = Place(player(), 1000, {0, 0});
  PlayerController& b = bot(1);
  ParkTheRest({&p, &b});
  struct Case {
    GameMode mode;
    float times;
    bool seeThrough;
  };
  const Case cases[] = {{GameMode::FFA, 1.5f, false}, {GameMode::FFA, 1.7f, true}, {GameMode::Teams, 1.7f, true}};
  for (const Case& c : cases) {
    gm.currentGameMode = c.mode;
    b.currentTeamModeColor = p.currentTeamModeColor;  // a team mate in Teams: still see-through
    // The bot stands 3 units below the player with a mass of 1500 or 1700 against 1000. The first
    // must leave both bodies plain; the second turns the bot see-through and gives the player the
    // blue outline.
    Place(b, static_cast<int>(c.times * 1000), {0, -3});
    p.CheckBehindObjects();
    EXPECT_EQ(b.currentMaterialType == PlayerVertexMaterialType::PlayerVertexTransparent, c.seeThrough) << c.times;
    EXPECT_EQ(BodyMaterial(b), c.seeThrough ? &seeThrough : &plain) << c.times;
    EXPECT_EQ(BodyMaterial(p), c.seeThrough ? &blue : &plain) << c.times;
    // The fade back to opaque once it no longer stands there.
    b.transform.SetPosition({200, 200, 0});
    p.CheckBehindObjects();
    // Moving away only starts the return to opaque; the plain material comes back when the fade
    // ends, so frames are stepped until then. The limit of 200 makes a fade that never ends fail
    // the test instead of hanging it.
    for (int i = 0; i < 200 && BodyMaterial(b) == &seeThrough; ++i) {
      SetFrameTime();
      b.CheckPlayerVertexTransparentMaterial();
    }
    EXPECT_EQ(BodyMaterial(b), &plain);
    EXPECT_FLOAT_EQ(seeThrough.color.a, 1.f);
  }
}

TEST_F(AppearanceTest, SeeThroughFadeMovesByFrameTimeAndSnapsNearItsGoal) {
  PlayerController& b = Place(bot(1), 1000, {0, 0});
  b.ChangeMeshMaterial(&seeThrough, PlayerVertexMaterialType::PlayerVertexTransparent);
  seeThrough.color.a = 1;
  SetFrameTime(0.1f);
  b.CheckPlayerVertexTransparentMaterial();
  // The goal is 0.5 and a frame of 0.1 s covers 0.26 of the remaining distance: 1 - 0.5 x 0.26 =
  // 0.87. The eyes must take the same alpha as the body.
  EXPECT_NEAR(seeThrough.color.a, 1 + (0.5f - 1) * 0.26f, 1e-5f);
  EXPECT_FLOAT_EQ(b.eyeRenderer->color.a, seeThrough.color.a);
  b.ChangeMeshMaterial(&plain, PlayerVertexMaterialType::PlayerVertex);
  EXPECT_EQ(BodyMaterial(b), &seeThrough) << "it fades back before it switches";
  // So close to 1, a frame of one millisecond adds almost nothing by easing, so only the snap can
  // finish the fade and allow the switch to plain.
  seeThrough.color.a = 0.985f;
  SetFrameTime(0.001f);
  b.CheckPlayerVertexTransparentMaterial();
  EXPECT_EQ(BodyMaterial(b), &plain);
  EXPECT_FLOAT_EQ(b.eyeRenderer->color.a, 1.f);
}

TEST_F(AppearanceTest, SmallRivalsNearThePlayerGetTheYellowOutlineAndThePlayerFades) {
  PlayerController& p = Place(player(), 10000, {0, 0});
  PlayerController& b = bot(1);
  ParkTheRest({&p, &b});
  struct Case {
    GameMode mode;
    float times;
    bool sameTeam;
    bool outlined;
  };
  // Against a player of 10000 the bot weighs 3000, 4000 or 1500, and only 3000 earns the outline,
  // so there is a lower bound as well as an upper one. At 3000, sharing the player's team colour
  // in Teams or tag colour in Tag prevents it.
  const Case cases[] = {{GameMode::FFA, 0.3f, false, true},   {GameMode::FFA, 0.4f, false, false},
                        {GameMode::FFA, 0.15f, false, false}, {GameMode::Teams, 0.3f, true, false},
                        {GameMode::Teams, 0.3f, false, true}, {GameMode::Tag, 0.3f, true, false}};
  for (const Case& c : cases) {
    gm.currentGameMode = c.mode;
    // The bot copies the player's colour before the next line sets that to Blue. This works
    // because the first row with sameTeam comes after others that have already made the player
    // Blue; moved to the top, it would copy the colour the player started with.
    b.currentTeamModeColor = c.sameTeam ? p.currentTeamModeColor : TeamModeColor::Red;
    p.currentTeamModeColor = TeamModeColor::Blue;
    b.currentTagModeColor = c.sameTeam ? p.currentTagModeColor : TagModeColor::Green;
    Place(b, static_cast<int>(c.times * 10000), {2, 1});
    p.CheckBehindObjects();
    EXPECT_EQ(BodyMaterial(b), c.outlined ? &yellow : &plain) << c.times << " mode " << static_cast<int>(c.mode);
    // The type is compared rather than the material, because a body returning to opaque keeps the
    // see-through material until its fade is over.
    EXPECT_EQ(p.currentMaterialType,
              c.outlined ? PlayerVertexMaterialType::PlayerVertexTransparent : PlayerVertexMaterialType::PlayerVertex);
  }
}

TEST_F(AppearanceTest, BigPlayersMarkSmallEnemyGhostsNearbyForHalfASecond) {
  PlayerController& p = player();
  PlayerController& g = bot(1);
  PlayerController& mate = bot(2);
  ParkTheRest({&p, &g, &mate});
  gm.currentGameMode = GameMode::Teams;
  p.currentTeamModeColor = TeamModeColor::Blue;
  Place(g, 1000, {30, 0}).currentTeamModeColor = TeamModeColor::Red;
  Place(mate, 1000, {-30, 0}).currentTeamModeColor = TeamModeColor::Blue;
  g.ChangeCharacterType(CharacterType::Ghost);
  mate.ChangeCharacterType(CharacterType::Ghost);
  // A very short step lets physics take in the new positions and shapes before the overlap check,
  // with hardly any time passing. It is repeated whenever the player is placed again.
  engine.physics().Step(0.001f);
  // Both sides of the limit are tried: one below half of maxMass, and exactly half, which still
  // marks nothing. Three quarters then does.
  for (int mass : {p.config().maxMass / 2 - 1, p.config().maxMass / 2}) {
    Place(p, mass, {0, 0});
    engine.physics().Step(0.001f);
    p.CheckGhostOverlap();
    EXPECT_FALSE(g.isGhostOutline) << "no outline at " << mass;
  }
  Place(p, p.config().maxMass * 3 / 4, {0, 0});
  engine.physics().Step(0.001f);
  p.CheckGhostOverlap();
  EXPECT_TRUE(g.isGhostOutline);
  EXPECT_EQ(BodyMaterial(g), &red);
  EXPECT_FLOAT_EQ(g.ghostOutlineTimer, 0.5f);
  EXPECT_FALSE(mate.isGhostOutline) << "team mates never get outlines";
  EXPECT_EQ(BodyMaterial(mate), &plain);
}

// A bot out of the camera's view leaves its shadow and crown as they were; the frame it comes
// into view they show as for a bot that was seen all along.
TEST_F(AppearanceTest, ABotComingIntoViewShowsItsShadowAndCrownInThatFrame) {
  // The orthographic size is half the height of the view, so this camera sees 20 units above and
  // below its centre. The bot at the origin is inside; with the camera at (300, 300) it is far
  // outside.
  Camera cam;
  cam.orthographic = true;
  cam.orthographicSize = 20;
  cam.transform.SetPosition({0, 0, -50});
  gm.mainCamera = &cam;
  PlayerController& b = bot(1);
  StartLife(b);
  b.transform.SetPosition({0, 0, 0});
  SetFrameTime();
  b.UpdateMe();
  ASSERT_TRUE(b.isRendererVisible);
  ASSERT_TRUE(b.shadowRenderer->enabled);

  struct Case {
    const char* what;
    float eyeAlpha;
    bool first;
  } cases[] = {{"faded, not first", 0.5f, false}, {"opaque leader", 1.f, true}, {"faded leader", 0.4f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam.transform.SetPosition({300, 300, -50});  // far away
    b.UpdateMe();
    EXPECT_FALSE(b.isRendererVisible);
    b.eyeRenderer->color.a = c.eyeAlpha;
    // The alpha is written to both the eye and the eye mask, so the case does not depend on which
    // of them the bot's skin wears.
    b.eyeMaskMaterialPropertyBlock.color.a = c.eyeAlpha;
    b.isFirst = c.first;
    // The update before this one registers that the bot is out of view; this one runs with the
    // changed alpha and rank while it stays hidden. The single update after the camera returns
    // must then catch up on both.
    b.UpdateMe();  // out of view: nothing to see
    cam.transform.SetPosition({0, 0, -50});
    b.UpdateMe();
    EXPECT_TRUE(b.isRendererVisible);
    // The shadow needs fully opaque eyes, and the crown needs that and first place. The faded
    // leader at 0.4 therefore shows neither, although it is first.
    EXPECT_EQ(b.shadowRenderer->enabled, c.eyeAlpha == 1.f);
    EXPECT_EQ(b.crownGO->activeSelf(), c.first && c.eyeAlpha == 1.f);
  }
  // The camera is local to this test while the game manager belongs to the fixture and outlives
  // it, so the pointer is cleared before the camera is destroyed.
  gm.mainCamera = nullptr;
}

}  // namespace
}  // namespace mu::testing
