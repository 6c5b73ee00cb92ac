// The extra-life offer: the no-thanks button after 2 s, the automatic decline after 12 s into the
// end menu, and a tap on the video button that stops the automatic decline.
#include <gtest/gtest.h>

#include "meta/extra_life_menu.h"
#include "meta/menu_ui_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "support/test_world.h"

namespace mu::testing {
namespace {

using Menu = MenuUIManager::MenuType;

// The offer runs on a real canvas and menu manager while the world's stepped clock drives its
// timers, so each test controls the delays exactly.
class ExtraLifeMenuTest : public TestWorld {
 protected:
  ExtraLifeMenuTest() : view(canvas, menus) {
    canvas.SetScreenSize(1920, 1080);
    menus.extraLifeMenu = &view;
  }
  // The advertising flow over the device double, with a rewarded video loaded or not.
  void SetRewardedVideoReady(bool ready) {
    // The empty sdk pointer doubles as the "not set up yet" mark: the first call initializes the
    // flow and steps two frames, and later calls in the same test only flip the loaded flag.
    if (!ads.sdk) {
      ads.sdk = services->ads.get();
      ads.Initialize();
      StepFrames(2);
    }
    fakes.ads->SetLoaded(AdUnit::RewardedVideo, ready);
  }

  // Members are built in declaration order and view takes canvas and menus in its initializer, so
  // both must stay declared above it.
  UICanvas canvas{"Canvas"};
  AdsManager ads;
  MenuUIManager menus;
  ExtraLifeMenu view;
};

TEST_F(ExtraLifeMenuTest, NoThanksShowsAfterTwoSecondsAndTwelveSecondsWithoutATapOpenTheEndMenu) {
  menus.ShowExtraLifeMenu();
  ASSERT_TRUE(view.IsShown());
  EXPECT_TRUE(menus.IsMenuShown(Menu::ExtraLifeMenu));
  EXPECT_FALSE(view.noThanksButtonExtraLifeMenu->activeSelf());
  StepSeconds(1.9);
  EXPECT_FALSE(view.noThanksButtonExtraLifeMenu->activeSelf());
  // The steps add up: 1.9 + 0.2 = 2.1 s brackets the 2 s mark, then 9.8 gives 11.9 s and another
  // 0.2 gives 12.1 s, bracketing the 12 s mark.
  StepSeconds(0.2);
  EXPECT_TRUE(view.noThanksButtonExtraLifeMenu->activeSelf());
  StepSeconds(9.8);
  EXPECT_TRUE(view.IsShown()) << "still waiting at 11.9 s";
  EXPECT_FALSE(menus.IsMenuShown(Menu::EndMenu));
  StepSeconds(0.2);
  EXPECT_FALSE(view.IsShown());
  EXPECT_FALSE(menus.IsMenuShown(Menu::ExtraLifeMenu));
  EXPECT_TRUE(menus.IsMenuShown(Menu::EndMenu)) << "declined: the end menu";
}

TEST_F(ExtraLifeMenuTest, NoThanksDeclinesOnceAndCancelsTheTimer) {
  menus.ShowExtraLifeMenu();
  StepSeconds(2.1);
  auto* button = dynamic_cast<UIButton*>(canvas.Find("ExtraLifeMenu/Window/NoThanksButton"));
  ASSERT_NE(button, nullptr);
  button->Click();
  EXPECT_TRUE(menus.IsMenuShown(Menu::EndMenu));
  // Hiding the end menu first is what makes a second decline visible; by then 2.1 + 12 = 14.1 s
  // have passed, beyond the 12 s limit.
  menus.HideMenu(Menu::EndMenu);
  StepSeconds(12);
  EXPECT_FALSE(menus.IsMenuShown(Menu::EndMenu)) << "the pending decline was cancelled";
}

TEST_F(ExtraLifeMenuTest, AVideoTapStopsTheAutomaticDeclineAndWithoutAVideoTheOfferStays) {
  SetRewardedVideoReady(false);
  menus.ShowExtraLifeMenu();
  StepSeconds(1);
  view.extraLifeButton->Click();
  EXPECT_EQ(view.videoRequests, 0) << "no video ready: nothing happens";
  // 1 + 13 = 14 s, so an automatic decline still pending would have fired.
  StepSeconds(13);
  EXPECT_TRUE(view.IsShown()) << "the tap cancelled the automatic decline";
  EXPECT_TRUE(view.noThanksButtonExtraLifeMenu->activeSelf()) << "the player can still decline";
  EXPECT_FALSE(menus.IsMenuShown(Menu::EndMenu));

  SetRewardedVideoReady(true);
  view.extraLifeButton->Click();
  EXPECT_EQ(view.videoRequests, 1);
  EXPECT_TRUE(view.IsShown()) << "the offer waits for the video";
  ASSERT_TRUE(fakes.ads->FinishAdvert(true));
  // The reward is checked a few frames after the advert ends, not in the same call.
  StepFrames(3);
  EXPECT_FALSE(view.IsShown()) << "the paid video closes the offer";
  EXPECT_FALSE(menus.IsMenuShown(Menu::ExtraLifeMenu));
}

}  // namespace
}  // namespace mu::testing
