/*
 * Simulates an advertising kit with a slot per unit that goes from Idle through Loading to Loaded,
 * and a single shared screen. Load queues an answer, Show uses up a loaded slot and opens the
 * screen, and Update advances the countdown before running queued callbacks. Events reach the
 * listener from those callbacks, not from inside Load, Show or a close call. Initialize must have
 * succeeded before a load can start.
 */
#include "platform/device/local_ads_sdk.h"

#include <algorithm>

#include "platform/log.h"

namespace mu {

namespace {
int Index(AdUnit unit) { return static_cast<int>(unit); }
bool ValidUnit(AdUnit unit) { return Index(unit) >= 0 && Index(unit) < kAdUnitCount; }
}  // namespace

// The seed is used only here; other settings are read from `config` when needed, so changing them
// later takes effect.
LocalAdsSdk::LocalAdsSdk(const LocalAdsConfig& c) : config(c), random_(c.seed) {}

void LocalAdsSdk::SetPrivacy(const AdPrivacy& privacy) {
  privacy_ = privacy;
  if (debugEnabled)
    LogDebug("Ads", "privacy: consent {} do-not-sell {} child-directed {}", privacy.userConsent, privacy.doNotSell,
             privacy.childDirected);
}

void LocalAdsSdk::Initialize(InitDone done) {
  queue_.Post(
      [this, done = std::move(done)] {
        // The outcome is read when the callback runs, so a change to config.initSucceeds during
        // the delay counts.
        initialized_ = config.initSucceeds;
        if (debugEnabled) LogDebug("Ads", "initialised: {}", config.initSucceeds);
        if (done) done(config.initSucceeds, config.initSucceeds ? "" : "advertising kit unavailable");
      },
      initialized_ ? 0 : config.initDelay);
}

void LocalAdsSdk::Post(AdEvent event) {
  queue_.Post([this, event = std::move(event)] {
    if (debugEnabled) LogDebug("Ads", "{} {} {}", AdUnitName(event.unit), AdEventName(event.type), event.error);
    // The listener is looked up at delivery, so one set after the event was queued still receives
    // it.
    if (listener_) listener_(event);
  });
}

void LocalAdsSdk::Load(AdUnit unit) {
  if (!ValidUnit(unit)) return;
  const int i = Index(unit);
  if (!initialized_) {
    Post(MakeAdEvent(AdEventType::LoadFailed, unit, "not initialised"));
    return;
  }
  // One request at a time per unit: the answer of the request in flight serves this one too.
  if (slots_[i] == Slot::Loading) return;
  // An advert already waiting is announced again without a new fill draw.
  if (slots_[i] == Slot::Loaded) {
    Post(MakeAdEvent(AdEventType::Loaded, unit));
    return;
  }
  slots_[i] = Slot::Loading;
  const uint64_t token = ++loadTokens_[i];
  queue_.Post([this, unit, token] { FinishLoad(unit, token); }, config.loadDelay[i]);
}

void LocalAdsSdk::FinishLoad(AdUnit unit, uint64_t token) {
  const int i = Index(unit);
  if (token != loadTokens_[i] || slots_[i] != Slot::Loading) return;
  const float rate = config.fillRate[i];
  // Rates of 1 or more and of 0 or less skip the draw, so only fractional rates advance the random
  // sequence. At 0.25 a draw of 0.1 fills and 0.6 does not.
  const bool filled = rate >= 1 || (rate > 0 && random_.Value() < rate);
  // The slot changes before the listener is called, so a listener that calls Show or Load at once
  // sees the new state.
  slots_[i] = filled ? Slot::Loaded : Slot::Idle;
  AdEvent e = MakeAdEvent(filled ? AdEventType::Loaded : AdEventType::LoadFailed, unit, filled ? "" : "no fill");
  if (debugEnabled) LogDebug("Ads", "{} {}", AdUnitName(unit), AdEventName(e.type));
  if (listener_) listener_(e);
}

bool LocalAdsSdk::IsLoaded(AdUnit unit) const { return ValidUnit(unit) && slots_[Index(unit)] == Slot::Loaded; }

void LocalAdsSdk::Show(AdUnit unit) {
  if (!ValidUnit(unit)) return;
  if (screen_.visible) {
    Post(MakeAdEvent(AdEventType::OpenFailed, unit, "another advert is on screen"));
    return;
  }
  if (!IsLoaded(unit)) {
    Post(MakeAdEvent(AdEventType::OpenFailed, unit, "no advert loaded"));
    return;
  }
  const int i = Index(unit);
  slots_[i] = Slot::Idle;  // a shown advert is used up
  screen_ = {};
  screen_.visible = true;
  screen_.unit = unit;
  screen_.duration = std::max(0.0, config.duration[i]);
  screen_.secondsLeft = screen_.duration;
  screen_.canClose = config.closeAfter[i] <= 0;
  screen_.closeLosesReward = unit == AdUnit::RewardedVideo;
  // Holds the countdown until the queued Opened callback has run.
  screenOpened_ = false;
  queue_.Post([this, unit] {
    // The advert may have been closed before this callback runs; the check keeps the flag off
    // then, though Opened is still sent.
    if (screen_.visible && screen_.unit == unit) screenOpened_ = true;
    AdEvent e = MakeAdEvent(AdEventType::Opened, unit);
    if (debugEnabled) LogDebug("Ads", "{} opened", AdUnitName(unit));
    if (listener_) listener_(e);
  });
}

bool LocalAdsSdk::CloseAdvert() {
  if (!screen_.visible || !screen_.canClose) return false;
  CloseScreen();
  return true;
}

bool LocalAdsSdk::FinishAdvert() {
  if (!screen_.visible) return false;
  screen_.elapsed = std::max(screen_.elapsed, screen_.duration);
  screen_.secondsLeft = 0;
  // The reward is queued before CloseScreen queues Closed, and rewardEarned prevents a second
  // payment if the countdown already paid.
  if (screen_.unit == AdUnit::RewardedVideo && !screen_.rewardEarned) {
    screen_.rewardEarned = true;
    Post(MakeRewardEvent(screen_.unit, config.rewardType, config.rewardAmount));
  }
  CloseScreen();
  return true;
}

void LocalAdsSdk::CloseScreen() {
  // The unit is copied first because resetting the screen wipes it, and the Closed event needs it.
  const AdUnit unit = screen_.unit;
  screen_ = {};
  screenOpened_ = false;
  Post(MakeAdEvent(AdEventType::Closed, unit));
}

void LocalAdsSdk::AdvanceScreen(double realDt) {
  if (!screen_.visible || !screenOpened_) return;
  const int i = Index(screen_.unit);
  screen_.elapsed += std::max(0.0, realDt);
  screen_.secondsLeft = std::max(0.0, screen_.duration - screen_.elapsed);
  const bool ended = screen_.elapsed >= screen_.duration;
  // Reaching the end allows closing even if closeAfter is longer: duration 4 with closeAfter 10
  // can be closed at 4 seconds.
  screen_.canClose = ended || screen_.elapsed >= config.closeAfter[i];
  if (ended && screen_.unit == AdUnit::RewardedVideo && !screen_.rewardEarned) {
    screen_.rewardEarned = true;
    Post(MakeRewardEvent(screen_.unit, config.rewardType, config.rewardAmount));
  }
  screen_.closeLosesReward = screen_.unit == AdUnit::RewardedVideo && !screen_.rewardEarned;
  // Counted from the end: duration 15 with autoCloseAfterEnd 2 closes at 17 seconds. With 0 it
  // closes in the step that ends the advert, after the reward is queued.
  if (ended && config.autoCloseAfterEnd >= 0 && screen_.elapsed >= screen_.duration + config.autoCloseAfterEnd)
    CloseScreen();
}

void LocalAdsSdk::Update(double realDt) {
  // The screen first, so that its earned and closed events go out in this same update.
  AdvanceScreen(realDt);
  queue_.Update(realDt);
}

}  // namespace mu
