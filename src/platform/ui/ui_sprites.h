#pragma once
// Names of the sprites the renderer generates at start-up (procedural art), shared by the game's
// UI code and the renderer. Sliced sprites have a fixed border and stretch in the middle.
namespace mu::sprites {
inline constexpr const char* kPanel = "ui/panel";            // rounded rect, radius 32 (sliced)
inline constexpr const char* kPanelSmall = "ui/panel_small"; // rounded rect, radius 16 (sliced)
inline constexpr const char* kPill = "ui/pill";              // fully rounded ends (sliced)
inline constexpr const char* kOutline = "ui/outline";        // rounded rect border only (sliced)
inline constexpr const char* kShadow = "ui/shadow";          // soft blurred rounded rect (sliced)
inline constexpr const char* kGloss = "ui/gloss";            // white top highlight for buttons (sliced)
inline constexpr const char* kGradient = "ui/gradient";      // vertical white->transparent
inline constexpr const char* kCircle = "ui/circle";
inline constexpr const char* kRing = "ui/ring";
inline constexpr const char* kSoftDot = "fx/soft_dot";       // particles
inline constexpr const char* kCoin = "icon/coin";
inline constexpr const char* kGem = "icon/gem";
inline constexpr const char* kStar = "icon/star";            // XP
inline constexpr const char* kTrophy = "icon/trophy";
inline constexpr const char* kGear = "icon/gear";
inline constexpr const char* kArrowLeft = "icon/arrow_left";
inline constexpr const char* kArrowRight = "icon/arrow_right";
inline constexpr const char* kArrowUp = "icon/arrow_up";
inline constexpr const char* kArrowDown = "icon/arrow_down";
inline constexpr const char* kLock = "icon/lock";
inline constexpr const char* kPlay = "icon/play";
inline constexpr const char* kCheck = "icon/check";
inline constexpr const char* kClose = "icon/close";
inline constexpr const char* kHeart = "icon/heart";
inline constexpr const char* kBolt = "icon/bolt";    // boost (white, tinted)
inline constexpr const char* kBomb = "icon/bomb";    // bomb with a lit fuse (coloured)
inline constexpr const char* kPause = "icon/pause";  // two bars (white, tinted)
inline constexpr const char* kVideo = "icon/video";  // a film camera (white, tinted)
// The menus' icons (render/menu_icons.cpp).
inline constexpr const char* kCart = "icon/cart";            // shop
inline constexpr const char* kGift = "icon/gift";            // daily bonus
inline constexpr const char* kWheel = "icon/wheel";          // spin wheel
inline constexpr const char* kCrown = "icon/crown";
inline constexpr const char* kPointer = "icon/pointer";       // the spin wheel's pin
inline constexpr const char* kPalette = "icon/palette";      // skins
inline constexpr const char* kLetters = "icon/letters";      // nickname fonts
inline constexpr const char* kScroll = "icon/scroll";        // quests
inline constexpr const char* kBack = "icon/back";            // back button arrow
inline constexpr const char* kNoSignal = "icon/no_signal";   // network error
inline constexpr const char* kPencil = "icon/pencil";        // edit the nickname
inline constexpr const char* kSwords = "icon/swords";        // game modes
inline constexpr const char* kTeams = "icon/teams";
inline constexpr const char* kTarget = "icon/target";
inline constexpr const char* kStorm = "icon/storm";          // battle royale's shrinking circle
inline constexpr const char* kGhost = "icon/ghost";          // the ghost form (white, tinted)
inline constexpr const char* kSparkle = "fx/sparkle";        // the rays behind a reward
inline constexpr const char* kMenuBackdrop = "ui/menu_backdrop";  // the menus' background pattern
}  // namespace mu::sprites
