// The skins and fonts catalogue on the whole game: cards, colours, prices, the ways of paying and
// the pages of both menus (headless: the menus' state without widgets).
#include <gtest/gtest.h>

#include <set>

#include "flows/game_flow.h"
#include "platform/device/fake_ads_sdk.h"
#include "meta/item_in_shop.h"
#include "platform/device/fake_links.h"

namespace mu::testing {
namespace {

using Menu = MenuUIManager::MenuType;
using Purchase = ItemData::PurchaseType;

// Drives the skin and font menus headless by calling their click handlers directly, then reads the
// outcome from the cards' display fields, the menu state, the preview and the stored preferences.
// Each test starts from a freshly booted game with a rewarded video marked as ready. The usual
// path is to set a level or a balance in the preferences, open a menu, pick a tab, select a card
// and press the big buy button. The buy button acts on the selected card, so the card click has to
// come before it. Skins and fonts go through parallel handlers with separate state and separate
// purchase counters.
class ItemsTest : public GameFlow {
 protected:
  // The base set-up and Boot come first because the lines after them reach into the running game.
  // The fake links object records each opened address, which lets a test count pages without a
  // browser.
  void SetUp() override {
    GameFlow::SetUp();
    Boot();
    menus().links = fakes.links;
    fakes.ads->SetLoaded(AdUnit::RewardedVideo, true);  // each video ends when the test says
  }
  MenuUIManager& menus() { return *world.menus; }
  // Returns the menus' own card and not a snapshot, so a test can hold the reference and see what
  // later clicks change on it.
  ItemInShop& Skin(const std::string& name) {
    ItemInShop* c = menus().FindSkinCard(name);
    EXPECT_TRUE(c) << name;
    return *c;
  }
  ItemInShop& Font(const std::string& name) {
    ItemInShop* c = menus().FindFontCard(name);
    EXPECT_TRUE(c) << name;
    return *c;
  }
  // Sets the stored XP so that the displayed level (stored level + 1) is `displayed`.
  void SetDisplayedLevel(int displayed) { prefs.SetInt("XP", gm().levelXPValues.at(static_cast<size_t>(displayed - 1))); }
  // Converts the palette entry to Color so that it compares directly with what the preferences and
  // the preview hold. An index outside the palette throws instead of reading past its end.
  Color Palette(int i) { return gm().playerColors.at(static_cast<size_t>(i)).ToColor(); }
};

TEST_F(ItemsTest, EveryCatalogueEntryHasOneCardInCatalogueOrder) {
  size_t skins = 0;
  // Skins are spread over several catalogue groups, so the expected card count is the sum over the
  // groups. Fonts all sit in group 0.
  for (const ItemDatas& g : world.catalogue.skinItems.items) skins += g.itemDatas.size();
  ASSERT_EQ(menus().spawnedSkinItems.size(), skins);
  ASSERT_EQ(menus().spawnedFontItems.size(), world.catalogue.fontItems.items.at(0).itemDatas.size());
  ASSERT_EQ(menus().panelTypeContentsSkinsMenu.size(), 8u);
  // The same k indexes the menu panel, the catalogue group and the SkinType value. A reordering of
  // any one of the three without the others fails here.
  for (size_t k = 0; k < 8; ++k)
    for (size_t i = 0; i < menus().panelTypeContentsSkinsMenu[k].size(); ++i) {
      const ItemInShop* c = menus().panelTypeContentsSkinsMenu[k][i];
      EXPECT_EQ(c->name(), world.catalogue.skinItems.items[k].itemDatas[i].itemName);
      EXPECT_EQ(static_cast<size_t>(c->skinType), k);
    }
  // On a fresh profile the two defaults are already owned, which gives the player something to
  // wear before any purchase.
  EXPECT_FALSE(Skin("Skin0").isLocked) << "the default skin is owned from the start";
  EXPECT_FALSE(Font("Font0").isLocked);
  EXPECT_TRUE(Skin("Skin1").isLocked);
}

TEST_F(ItemsTest, ANeverChosenColourBecomesOneRandomRegularColourAndStays) {
  // Every skin got a stored colour when the cards were built; each is a regular palette entry.
  std::set<int> seen;
  for (const auto& c : menus().spawnedSkinItems) {
    // Elite skins take their colour from another palette, so comparing them with the regular one
    // would be wrong. They have their own test below.
    if (c->skinType == SkinType::Elite) continue;
    const Color stored = prefs.GetColor(c->name() + "Color");
    ASSERT_NE(stored, Color::Clear()) << c->name();
    // The stored colour and the card's index describe the same choice and must agree, since the
    // colour arrows move the index and the preference keeps the colour.
    EXPECT_EQ(stored, Palette(c->currentColorIndex)) << c->name();
    seen.insert(c->currentColorIndex);
  }
  // If all cards fell back to one default, the set would hold a single index. More than three
  // different indices shows a draw for each card.
  EXPECT_GT(seen.size(), 3u) << "the first colours are drawn at random";
  // A colour cleared again is drawn again once; later initialisations keep it.
  ItemInShop& skin = Skin("Skin3");
  // The clear colour marks "never chosen", so writing it back makes the next Initialize draw
  // again.
  prefs.SetColor("Skin3Color", Color::Clear());
  skin.Initialize();
  const Color drawn = prefs.GetColor("Skin3Color");
  ASSERT_NE(drawn, Color::Clear());
  // A redraw could repeat the same colour once by luck, but hardly twenty times in a row, so the
  // loop exposes an Initialize that draws every time.
  for (int i = 0; i < 20; ++i) {
    skin.Initialize();
    ASSERT_EQ(prefs.GetColor("Skin3Color"), drawn);
    ASSERT_EQ(skin.display.bodyColor, drawn);
  }
}

TEST_F(ItemsTest, EliteSkinsKeepTheirFixedEliteColour) {
  for (const auto& c : menus().spawnedSkinItems) {
    if (c->skinType != SkinType::Elite) continue;
    // For elite skins itemColorIndex from the catalogue points into playerEliteColors, not into
    // the regular palette.
    const Color elite = gm().playerEliteColors.at(static_cast<size_t>(c->itemData.itemColorIndex)).ToColor();
    // Clearing the stored colour first forces Initialize to write it again, so a value left from
    // building the cards cannot satisfy the checks.
    prefs.SetColor(c->name() + "Color", Color::Clear());
    c->Initialize();
    EXPECT_EQ(c->currentColorIndex, c->itemData.itemColorIndex) << c->name();
    EXPECT_EQ(c->display.bodyColor, elite) << c->name();
    EXPECT_EQ(prefs.GetColor(c->name() + "Color"), elite) << c->name();
  }
}

TEST_F(ItemsTest, ColourArrowsStopAtThePaletteEnds) {
  const int last = static_cast<int>(gm().playerColors.size()) - 1;
  ItemInShop& skin = Skin("Skin0");
  menus().ClickSkinsButton();
  // The menu opens with the worn skin selected, and that is Skin0 on a fresh profile. The arrows
  // therefore act on it without a card click.
  ASSERT_EQ(menus().currentItemSkinsMenu, &skin);
  ASSERT_TRUE(menus().skinsMenuState.colorPanelShown);
  // The starting index is random, so the loop makes more clicks than any start needs. With 10
  // colours last is 9 and 14 clicks are made, while at most 9 can move the index; the rest must
  // leave it at 0.
  for (int i = 0; i < last + 5; ++i) menus().ClickSkinColorPanelArrow(-1);
  EXPECT_EQ(skin.currentColorIndex, 0);
  EXPECT_EQ(prefs.GetColor("Skin0Color"), Palette(0));
  EXPECT_FALSE(menus().skinsMenuState.colorLeftArrowShown);
  EXPECT_TRUE(menus().skinsMenuState.colorRightArrowShown);
  EXPECT_EQ(menus().preview.bodyColor, Palette(0)) << "the preview follows the colour";
  // One step away from the end is enough to bring the left arrow back, and both arrows show while
  // the index lies strictly between the ends.
  menus().ClickSkinColorPanelArrow(1);
  EXPECT_EQ(skin.currentColorIndex, 1);
  EXPECT_TRUE(menus().skinsMenuState.colorLeftArrowShown);
  EXPECT_TRUE(menus().skinsMenuState.colorRightArrowShown);
  // The same surplus of clicks towards the other end shows that the index stops at last and does
  // not wrap round to 0.
  for (int i = 0; i < last + 5; ++i) menus().ClickSkinColorPanelArrow(1);
  EXPECT_EQ(skin.currentColorIndex, last);
  EXPECT_EQ(prefs.GetColor("Skin0Color"), Palette(last));
  EXPECT_TRUE(menus().skinsMenuState.colorLeftArrowShown);
  EXPECT_FALSE(menus().skinsMenuState.colorRightArrowShown);
}

TEST_F(ItemsTest, AVideoItemPricedThreeNeedsThreeVideosAndTheSliderAdvances) {
  // The level is raised first so that the card shows its price and not a level lock.
  SetDisplayedLevel(10);
  menus().ClickSkinsButton();
  ItemInShop& item = Skin("MovingBlink2");
  ASSERT_EQ(item.itemData.itemPurchaseType, Purchase::VideoAds);
  ASSERT_EQ(item.itemData.itemPrice, 3);
  // The menu opened on the worn skin's tab, so the test switches to the tab that holds this card
  // before selecting it.
  menus().ClickSkinPanelType(static_cast<int>(SkinType::Moving));
  item.ClickItemButton();
  ASSERT_EQ(menus().currentItemSkinsMenu, &item);
  EXPECT_EQ(item.display.buyValueText, "0/3");
  // Stops one video short of the price. After each video the card reads 1/3 and then 2/3, and it
  // must stay locked.
  for (int watched = 1; watched <= 2; ++watched) {
    menus().ClickSkinBuyButton();
    ASSERT_TRUE(fakes.ads->IsShowing());
    FinishVideo(true);
    EXPECT_TRUE(item.isLocked);
    EXPECT_EQ(item.display.buyValueText, std::to_string(watched) + "/3");
    EXPECT_EQ(item.display.sliderValue, watched);
    EXPECT_EQ(item.display.sliderMax, 3);
    EXPECT_EQ(menus().skinsMenuState.buyButton.sliderValue, watched) << "the big button follows";
  }
  // A video closed early pays nothing.
  menus().ClickSkinBuyButton();
  // The closed video leaves the count at 2, so the next full one is the third: the count runs 0,
  // 1, 2, 2, 3 and the item unlocks on the last step.
  FinishVideo(false);
  EXPECT_EQ(prefs.GetInt("MovingBlink2VideoAdsCount"), 2);
  menus().ClickSkinBuyButton();
  FinishVideo(true);
  EXPECT_FALSE(item.isLocked);
  EXPECT_EQ(prefs.GetInt("MovingBlink2"), 1);
  // Unlocking also puts the skin on, with no further click on the card.
  EXPECT_EQ(prefs.GetString("UsedSkin"), "MovingBlink2");
  EXPECT_EQ(prefs.GetInt("GA_SkinCounter"), 1);
  EXPECT_FALSE(menus().skinsMenuState.buyButton.shown);
}

TEST_F(ItemsTest, WithoutAReadyVideoTheBigButtonIsDisabledAndTheTapDoesNothing) {
  SetDisplayedLevel(10);
  // Undoes the fixture's ready video before the menu opens, so the button is built in its
  // unavailable state.
  fakes.ads->SetLoaded(AdUnit::RewardedVideo, false);
  menus().ClickSkinsButton();
  menus().ClickSkinPanelType(static_cast<int>(SkinType::Moving));
  Skin("MovingBlink2").ClickItemButton();
  EXPECT_TRUE(menus().skinsMenuState.buyButton.unAvailable);
  EXPECT_FALSE(menus().skinsMenuState.buyButton.interactable);
  menus().ClickSkinBuyButton();
  EXPECT_FALSE(fakes.ads->IsShowing());
  fakes.ads->SetLoaded(AdUnit::RewardedVideo, true);
  // Nothing is clicked here. Only time passes, so the button can recover only through the menu's
  // own repeating check.
  StepSeconds(1.1);
  EXPECT_FALSE(menus().skinsMenuState.buyButton.unAvailable) << "the repeating check sees the video";
  EXPECT_TRUE(menus().skinsMenuState.buyButton.interactable);
}

TEST_F(ItemsTest, AFontUnlockedByVideosIsWornAndTheSkinStays) {
  SetDisplayedLevel(10);
  prefs.SetInt("Skin2", 1);
  // Skin2 is worn instead of the default, so an unlock that wrongly reset the worn skin would show
  // up in the last checks.
  prefs.SetString("UsedSkin", "Skin2");
  ItemInShop& font = Font("Font2");
  ASSERT_EQ(font.itemData.itemPurchaseType, Purchase::VideoAds);
  menus().ClickFontsButton();
  font.ClickItemButton();
  // One full video for each unit of the catalogue price, so the test still holds if the font's
  // price changes.
  for (int i = 0; i < font.itemData.itemPrice; ++i) {
    menus().ClickFontBuyButton();
    FinishVideo(true);
  }
  EXPECT_FALSE(font.isLocked);
  EXPECT_EQ(prefs.GetString("UsedFont"), "Font2");
  EXPECT_EQ(prefs.GetString("UsedSkin"), "Skin2");
  EXPECT_EQ(prefs.GetInt("Font2"), 1);
  EXPECT_EQ(prefs.GetInt("GA_FontCounter"), 1);
  // Font unlocks must not leak into the skins' purchase counter.
  EXPECT_EQ(prefs.GetInt("GA_SkinCounter"), 0);
  EXPECT_EQ(menus().preview.font, font.itemData.itemFontValue);
}

TEST_F(ItemsTest, SocialLinksUnlockAtOnceAndOpenTheirPage) {
  SetDisplayedLevel(20);
  menus().ClickSkinsButton();
  struct Case {
    const char* skin;
    std::string url;
  };
  // Each link comes from the menus' own fields, so the test checks which page belongs to which
  // skin and not the text of the address.
  for (const Case& c : {Case{"GlassesStar", menus().facebookUrl}, Case{"SpecialSpark", menus().instagramUrl},
                        Case{"SpecialLeaf", menus().youtubeURL}}) {
    ItemInShop& item = Skin(c.skin);
    EXPECT_TRUE(item.display.customBuyPanelShown) << c.skin;
    EXPECT_FALSE(item.display.buyPanelShown) << c.skin;
    menus().ClickSkinPanelType(static_cast<int>(item.skinType));
    item.ClickItemButton();
    // The number of opened pages is taken just before the click, so the check proves exactly one
    // new page for each item.
    const size_t opened = fakes.links->urls.size();
    menus().ClickSkinBuyButton();
    ASSERT_EQ(fakes.links->urls.size(), opened + 1) << c.skin;
    EXPECT_EQ(fakes.links->urls.back(), c.url);
    // The unlock happens on the click itself. No time is stepped and nothing reports back from the
    // opened page.
    EXPECT_FALSE(item.isLocked) << c.skin;
    EXPECT_EQ(prefs.GetString("UsedSkin"), c.skin);
  }
  EXPECT_EQ(prefs.GetInt("GA_SkinCounter"), 0) << "social items are not purchases";
}

TEST_F(ItemsTest, LevelLockAtDisplayedLevelFourAndPriceAtFive) {
  ItemInShop& item = Skin("Skin5");
  ASSERT_EQ(item.itemData.itemRequiredLevel, 5);
  // Displayed level 4 stores levelXPValues[3] as the XP, one level short of the required 5.
  SetDisplayedLevel(4);
  // The preference alone does not redraw the card, so Initialize runs again after each change of
  // level.
  item.Initialize();
  EXPECT_TRUE(item.display.levelLockShown);
  EXPECT_EQ(item.display.levelLockText, "LEVEL 5");
  EXPECT_FALSE(item.display.buyPanelShown);
  EXPECT_EQ(item.display.outlineColor, menus().levelBackgroundColorSkinsMenu);
  menus().ClickSkinsButton();
  item.ClickItemButton();
  // Selecting a level-locked card is allowed, but it offers neither a purchase nor a choice of
  // colour.
  EXPECT_FALSE(menus().skinsMenuState.buyButton.shown);
  EXPECT_FALSE(menus().skinsMenuState.colorPanelShown);
  SetDisplayedLevel(5);
  item.Initialize();
  EXPECT_FALSE(item.display.levelLockShown);
  EXPECT_TRUE(item.display.buyPanelShown);
  EXPECT_EQ(item.display.buyValueText, "3.000") << "prices group thousands with a dot";
  EXPECT_EQ(item.display.buyImageSprite, menus().coinSpriteSkinsMenu);
}

TEST_F(ItemsTest, CoinsAndGemsShortOpenTheNotEnoughPanelAndSpendNothing) {
  SetDisplayedLevel(20);
  // Both balances are set below the prices of the items tried later, and they are odd enough to
  // show at once if anything is spent.
  prefs.SetInt("Coin", 100);
  prefs.SetInt("Gem", 3);
  menus().ClickFontsButton();
  ItemInShop& font = Font("Font4");
  ASSERT_EQ(font.itemData.itemPurchaseType, Purchase::Gem);
  font.ClickItemButton();
  menus().ClickFontBuyButton();
  // The panel keeps which menu asked for it and which currency was short. Both are checked because
  // fonts and skins share the panel.
  EXPECT_EQ(menus().currentItemsMenuType, Menu::FontsMenu);
  EXPECT_EQ(menus().lastNotEnoughEarnType, MenuUIManager::EarnType::Gem);
  EXPECT_EQ(prefs.GetInt("Gem"), 3);
  EXPECT_TRUE(font.isLocked);
  // Enough gems: paid, worn, counted.
  prefs.SetInt("Gem", font.itemData.itemPrice + 2);
  // The font is still selected after the refusal, so the buy button can be pressed again directly.
  // Price plus 2 was stored, so exactly 2 gems must remain, whatever the price is.
  menus().ClickFontBuyButton();
  EXPECT_EQ(prefs.GetInt("Gem"), 2);
  EXPECT_FALSE(font.isLocked);
  EXPECT_EQ(prefs.GetString("UsedFont"), "Font4");
  EXPECT_EQ(prefs.GetInt("GA_FontCounter"), 1);
  // Coins short on a skin.
  menus().ClickSkinsButton();
  Skin("Skin1").ClickItemButton();
  menus().ClickSkinBuyButton();
  EXPECT_EQ(menus().currentItemsMenuType, Menu::SkinsMenu);
  EXPECT_EQ(menus().lastNotEnoughEarnType, MenuUIManager::EarnType::Coin);
  // The earlier font purchase was paid in gems and this one was refused, so the coins still stand
  // at their first value.
  EXPECT_EQ(prefs.GetInt("Coin"), 100);
}

TEST_F(ItemsTest, ShopOnASkinOpensTheShopAndOnAFontDoesNothing) {
  SetDisplayedLevel(20);
  menus().ClickSkinsButton();
  ItemInShop& skin = Skin("SpecialVoid");
  ASSERT_EQ(skin.itemData.itemPurchaseType, Purchase::Shop);
  menus().ClickSkinPanelType(static_cast<int>(SkinType::Special));
  skin.ClickItemButton();
  // A shop item has no price to show here, so the button carries the shop text instead.
  EXPECT_EQ(menus().skinsMenuState.buyButton.valueText, menus().shopTextFormat);
  menus().ClickSkinBuyButton();
  EXPECT_EQ(menus().lastRequestedMenu, Menu::ShopMenu);
  EXPECT_FALSE(menus().IsMenuShown(Menu::SkinsMenu));
  // Going to the shop is not a purchase, so the skin stays locked.
  EXPECT_TRUE(skin.isLocked);
  // A font sold in the shop (no such font ships; one is made so).
  ItemInShop& font = Font("Font5");
  font.itemData.itemPurchaseType = Purchase::Shop;
  menus().ClickFontsButton();
  font.ClickItemButton();
  EXPECT_FALSE(menus().fontsMenuState.buyButton.buyPanelShown) << "the fonts menu shows nothing for the shop";
  menus().ClickFontBuyButton();
  // Opening the fonts menu replaced the earlier ShopMenu request. If the buy click had asked for
  // the shop again, this value would have changed back.
  EXPECT_EQ(menus().lastRequestedMenu, Menu::FontsMenu);
  EXPECT_TRUE(menus().IsMenuShown(Menu::FontsMenu));
  EXPECT_TRUE(font.isLocked);
}

TEST_F(ItemsTest, PagesWithNAndNPlusOneCards) {
  MenuUIManager& m = menus();
  const int classic = static_cast<int>(m.panelTypeContentsSkinsMenu[0].size());
  // n = the classic panel's size: one page, no arrows.
  m.itemCountOnViewSkinsMenu = classic;
  m.ClickSkinsButton();
  m.ClickSkinPanelType(0);
  // GetMaxShowingIndex gives the number of pages, not the last page index. If the panel had 12
  // cards, 12 on a page would give 1 and 11 on a page would give 2.
  EXPECT_EQ(m.GetMaxShowingIndex(ItemType::Skin), 1);
  EXPECT_EQ(static_cast<int>(m.currentShowingItems.size()), classic);
  EXPECT_FALSE(m.skinsMenuState.leftArrowShown);
  EXPECT_FALSE(m.skinsMenuState.rightArrowShown);
  // n + 1 cards: page 0 holds n and the right arrow; page 1 one card and the left arrow.
  m.itemCountOnViewSkinsMenu = classic - 1;
  // Clicking the tab again lays the pages out anew with the smaller page size and returns to page
  // 0.
  m.ClickSkinPanelType(0);
  EXPECT_EQ(m.GetMaxShowingIndex(ItemType::Skin), 2);
  EXPECT_EQ(m.showingCurrentIndexSkinsMenu, 0);
  EXPECT_EQ(static_cast<int>(m.currentShowingItems.size()), classic - 1);
  EXPECT_FALSE(m.skinsMenuState.leftArrowShown);
  EXPECT_TRUE(m.skinsMenuState.rightArrowShown);
  m.ClickSkinsPanelArrow(1);
  ASSERT_EQ(m.currentShowingItems.size(), 1u);
  // Page 0 took all cards but one, so the single card left over has to be the last of the panel.
  EXPECT_EQ(m.currentShowingItems[0], m.panelTypeContentsSkinsMenu[0].back());
  EXPECT_TRUE(m.currentShowingItems[0]->active);
  // Cards of the same tab that are not on the shown page are switched off, not just left out of
  // the list.
  EXPECT_FALSE(m.panelTypeContentsSkinsMenu[0][0]->active);
  EXPECT_TRUE(m.skinsMenuState.leftArrowShown);
  EXPECT_FALSE(m.skinsMenuState.rightArrowShown);
  // The page index counts from 0, so the last card lies on page 1 although there are two pages.
  EXPECT_EQ(m.GetItemPanelShowingIndex(ItemType::Skin, m.panelTypeContentsSkinsMenu[0].back()->name()), 1);
  // The fonts menu: one page of all fonts still shows the right arrow; the second page is empty.
  m.itemCountOnViewFontsMenu = static_cast<int>(m.spawnedFontItems.size());
  m.ClickFontsButton();
  EXPECT_EQ(m.GetMaxShowingIndex(ItemType::Font), 1);
  EXPECT_FALSE(m.fontsMenuState.leftArrowShown);
  EXPECT_TRUE(m.fontsMenuState.rightArrowShown);
  m.ClickFontsPanelArrow(1);
  EXPECT_TRUE(m.currentShowingItems.empty());
  EXPECT_TRUE(m.fontsMenuState.leftArrowShown);
  EXPECT_FALSE(m.fontsMenuState.rightArrowShown);
}

TEST_F(ItemsTest, OpeningLandsOnTheWornSkinsTabAndPageSelectedAndGlowing) {
  MenuUIManager& m = menus();
  m.itemCountOnViewSkinsMenu = 4;
  prefs.SetInt("CountryIndia", 1);  // the 9th country skin: page 2 of 4 cards
  prefs.SetString("UsedSkin", "CountryIndia");
  m.ClickSkinsButton();
  ItemInShop& worn = Skin("CountryIndia");
  EXPECT_EQ(m.currentTypePanelSkinsMenu, static_cast<int>(SkinType::Country));
  // The ninth card has index 8, and 8 divided by 4 cards on a page gives page 2, counted from 0.
  EXPECT_EQ(m.showingCurrentIndexSkinsMenu, 2);
  EXPECT_EQ(m.currentItemSkinsMenu, &worn);
  EXPECT_TRUE(worn.active);
  EXPECT_TRUE(worn.display.selectedGlow);
  int glowing = 0;
  // The glow flag adds as 0 or 1, so the sum proves that no second card on the page glows along
  // with the worn one.
  for (ItemInShop* c : m.currentShowingItems) glowing += c->display.selectedGlow;
  EXPECT_EQ(glowing, 1);
  EXPECT_TRUE(m.preview.countryParticle) << "the preview wears the selected country skin";
  // A tab with neither the worn nor the selected skin: page 0, no glow, the selection kept.
  m.ClickSkinPanelType(static_cast<int>(SkinType::Mask));
  EXPECT_EQ(m.showingCurrentIndexSkinsMenu, 0);
  EXPECT_EQ(m.currentItemSkinsMenu, &worn);
  // Without this check an empty page would let the loop below pass without testing anything.
  ASSERT_FALSE(m.currentShowingItems.empty());
  for (ItemInShop* c : m.currentShowingItems) {
    EXPECT_EQ(c->skinType, SkinType::Mask);
    EXPECT_FALSE(c->display.selectedGlow) << c->name();
  }
  // The worn card is hidden with its tab, yet it is still the selected item, so being selected and
  // being shown are separate states.
  EXPECT_FALSE(worn.active);
}

TEST_F(ItemsTest, ThePreviewShowsTheSelectedSkinWhileBrowsingAndTheWornOneOutside) {
  SetDisplayedLevel(20);
  menus().ClickSkinsButton();
  ItemInShop& mask = Skin("MaskPanda");
  menus().ClickSkinPanelType(static_cast<int>(SkinType::Mask));
  mask.ClickItemButton();
  EXPECT_EQ(menus().preview.skinSprite, mask.itemData.itemSkinSprite.name);
  // A mask skin swaps the ordinary eyes for the eye mask, so exactly one of the two flags may be
  // on.
  EXPECT_TRUE(menus().preview.eyeMaskShown);
  EXPECT_FALSE(menus().preview.eyeShown);
  EXPECT_EQ(menus().preview.bodyColor, prefs.GetColor("MaskPandaColor"));
  ItemInShop& premium = Skin("PremiumStar1");
  menus().ClickSkinPanelType(static_cast<int>(SkinType::Premium));
  premium.ClickItemButton();
  EXPECT_TRUE(menus().preview.premiumParticle);
  // The particle colour is worked out from the skin's stored body colour, so it follows the colour
  // drawn for this card.
  EXPECT_EQ(menus().preview.particleColor, GameManager::GetPremiumParticleColor(prefs.GetColor("PremiumStar1Color")));
  EXPECT_EQ(prefs.GetString("UsedSkin"), "Skin0") << "browsing wears nothing";
  // Leaving the skins menu ends browsing. The preview must drop everything the premium skin added,
  // including its particles, and go back to Skin0.
  menus().HideMenu(Menu::SkinsMenu);
  menus().ShowMenu(Menu::MainMenu);
  const ItemInShop& worn = Skin("Skin0");
  EXPECT_EQ(menus().preview.skinSprite, worn.itemData.itemSkinSprite.name);
  EXPECT_TRUE(menus().preview.eyeShown);
  EXPECT_FALSE(menus().preview.premiumParticle);
  EXPECT_EQ(menus().preview.bodyColor, prefs.GetColor("Skin0Color"));
}

TEST_F(ItemsTest, TheLadderOpensSomethingAtEveryLevelAndCoinPricesClimb) {
  std::set<int> levels;
  // Skins and fonts go into one list, since either kind counts as something new at a level. The
  // pointers refer to the catalogue, which outlives the list.
  std::vector<const ItemDatas*> groups;
  for (const ItemDatas& g : world.catalogue.skinItems.items) groups.push_back(&g);
  for (const ItemDatas& g : world.catalogue.fontItems.items) groups.push_back(&g);
  for (const ItemDatas* g : groups) {
    // Reset for each group, so prices are compared only inside a group and never between, say,
    // skins and fonts.
    const ItemData* lastCoin = nullptr;
    for (const ItemData& d : g->itemDatas) {
      levels.insert(d.itemRequiredLevel);
      // Free items and items paid another way are skipped without clearing lastCoin, so the next
      // coin item is compared with the last priced one before them.
      if (d.itemPurchaseType != Purchase::Coin || d.itemPrice == 0) continue;
      // Only a higher level demands a higher price. After a level 3 item for 1000, a level 5 item
      // must cost more than 1000, while a second level 3 item may cost the same.
      if (lastCoin && d.itemRequiredLevel > lastCoin->itemRequiredLevel) {
        EXPECT_GT(d.itemPrice, lastCoin->itemPrice) << d.itemName << " is cheaper than " << lastCoin->itemName;
      }
      lastCoin = &d;
    }
  }
  for (int level = 1; level <= 15; ++level) EXPECT_TRUE(levels.count(level)) << "nothing new opens at level " << level;
  // The last items keep a goal near the end of the level table.
  EXPECT_GE(*levels.rbegin(), static_cast<int>(gm().levelXPValues.size()) * 3 / 4);
}

TEST_F(ItemsTest, UnlockedItemShowsTheSkinPictureAndItsStoredColour) {
  UnlockedItem u;
  u.itemType = ItemType::Skin;
  // Copies the catalogue entry into the popup's own data, so the expected values below are read
  // from the same entry that Initialize used.
  u.itemData = *gm().GetSkinData("MaskFox");
  u.Initialize(menus());
  EXPECT_EQ(u.skinImage, u.itemData.itemSkinSprite.name);
  EXPECT_FLOAT_EQ(u.skinImageScale, 0.16f);
  // No colour is chosen in this test; the value is the one stored when the cards were built, so
  // popup and card show the same colour.
  EXPECT_EQ(u.playerBodyColor, prefs.GetColor("MaskFoxColor"));
  UnlockedItem f;
  f.itemType = ItemType::Font;
  f.itemData = *gm().GetFontData("Font3");
  f.Initialize(menus());
  // A font has no picture, so the popup identifies it by the font's file.
  EXPECT_EQ(f.fontText, f.itemData.itemFontValue.file);
}

}  // namespace
}  // namespace mu::testing
