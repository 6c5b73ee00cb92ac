#pragma once
// The advertising SDK as the game sees it: three advert units, privacy flags, load / is-loaded /
// show, and the events of each advert delivered to one listener on the main thread, during
// Update(realDt). Real time is passed in because the game's time scale is 0 while an advert shows.
#include <functional>
#include <string>

namespace mu {

enum class AdUnit { Interstitial = 0, RewardedVideo = 1, AppOpen = 2 };
inline constexpr int kAdUnitCount = 3;
// "interstitial", "rewardedvideo", "appopen": the names the analytics events use.
const char* AdUnitName(AdUnit unit);

enum class AdEventType { Loaded, LoadFailed, Opened, OpenFailed, Closed, EarnedReward };
const char* AdEventName(AdEventType type);

struct AdEvent {
  AdEventType type = AdEventType::Loaded;
  AdUnit unit = AdUnit::Interstitial;
  std::string error;        // LoadFailed and OpenFailed
  std::string rewardType;   // EarnedReward
  int rewardAmount = 0;     // EarnedReward
};

// An event without reward fields (error only for the failures).
inline AdEvent MakeAdEvent(AdEventType type, AdUnit unit, std::string error = {}) {
  AdEvent e;
  e.type = type;
  e.unit = unit;
  e.error = std::move(error);
  return e;
}
// The earned-reward event.
inline AdEvent MakeRewardEvent(AdUnit unit, std::string rewardType, int amount) {
  AdEvent e = MakeAdEvent(AdEventType::EarnedReward, unit);
  e.rewardType = std::move(rewardType);
  e.rewardAmount = amount;
  return e;
}

// What the game tells the SDK about the user.
struct AdPrivacy {
  bool userConsent = false;     // personalised adverts allowed
  bool doNotSell = false;       // opted out of the sale of data
  bool childDirected = false;   // age-restricted audience
};

// The full-screen advert the game draws itself (local adverts). A real SDK draws its own screen and
// reports `visible` = false.
struct AdScreenState {
  bool visible = false;
  AdUnit unit = AdUnit::Interstitial;
  double elapsed = 0;          // real seconds on screen
  double duration = 0;         // length of the advert
  double secondsLeft = 0;      // of the countdown, 0 at its end
  bool canClose = false;       // the close (or skip) button is offered
  bool rewardEarned = false;   // a rewarded video ran to its end
  bool closeLosesReward = false;  // closing now is a skip: the rewarded video pays nothing
};

class AdsSdk {
 public:
  using Listener = std::function<void(const AdEvent&)>;
  using InitDone = std::function<void(bool ok, const std::string& error)>;
  virtual ~AdsSdk() = default;

  // Privacy flags; set them before Initialize.
  virtual void SetPrivacy(const AdPrivacy& privacy) = 0;
  virtual AdPrivacy privacy() const = 0;
  // Whether the SDK pauses the game itself while an advert shows (the game does it, so: off).
  virtual void SetPauseGameOnShow(bool pause) = 0;
  // Starts the SDK; `done` runs on the main thread once it has answered.
  virtual void Initialize(InitDone done) = 0;
  virtual bool IsInitialized() const = 0;
  // The one receiver of advert events (replaces the previous one).
  virtual void SetListener(Listener listener) = 0;

  // Asks for one advert of the unit; answered by Loaded or LoadFailed.
  virtual void Load(AdUnit unit) = 0;
  virtual bool IsLoaded(AdUnit unit) const = 0;
  // Shows the loaded advert of the unit; answered by Opened (then Closed, and EarnedReward before
  // Closed for a rewarded video watched to its end) or by OpenFailed.
  virtual void Show(AdUnit unit) = 0;
  virtual bool IsShowing() const = 0;

  // The advert on screen, for the renderer.
  virtual AdScreenState ScreenState() const = 0;
  // The player pressed close (or skip); false when no closable advert is on screen.
  virtual bool CloseAdvert() = 0;

  // Delivers due events; realDt is real seconds since the last call.
  virtual void Update(double realDt) = 0;
};

}  // namespace mu
