/*
 * Records each SDK call as it comes and answers it through queue_, so the listener and the init
 * callback run only from Update. The loaded flag set by a load and the initialized flag change
 * inside those queued answers, while screen_ changes at once in Show and FinishAdvert. Holding a
 * load or an init leaves it open until the matching Complete call.
 */
#include "platform/device/fake_ads_sdk.h"

namespace mu {

namespace {
int Index(AdUnit unit) { return static_cast<int>(unit); }
bool ValidUnit(AdUnit unit) { return Index(unit) >= 0 && Index(unit) < kAdUnitCount; }
}  // namespace

void FakeAdsSdk::SetPrivacy(const AdPrivacy& privacy) {
  privacy_ = privacy;
  calls.push_back("SetPrivacy");
}

void FakeAdsSdk::Initialize(InitDone done) {
  calls.push_back("Initialize");
  if (holdInit) {
    heldInit_ = std::move(done);
    return;
  }
  // Read now, so changing initSucceeds before the update does not alter this answer.
  const bool ok = initSucceeds;
  queue_.Post([this, ok, done = std::move(done)] {
    initialized_ = ok;
    if (done) done(ok, ok ? "" : "scripted failure");
  });
}

void FakeAdsSdk::CompleteInit(bool ok) {
  InitDone done = std::move(heldInit_);
  heldInit_ = {};
  queue_.Post([this, ok, done = std::move(done)] {
    initialized_ = ok;
    if (done) done(ok, ok ? "" : "scripted failure");
  });
}

void FakeAdsSdk::Emit(const AdEvent& event) {
  queue_.Post([this, event] {
    delivered.push_back(event);
    if (listener_) listener_(event);
  });
}

void FakeAdsSdk::Load(AdUnit unit) {
  if (!ValidUnit(unit)) return;
  const int i = Index(unit);
  calls.push_back(std::string("Load:") + AdUnitName(unit));
  ++loadCalls[i];
  switch (loadMode[i]) {
    case LoadMode::Succeed: CompleteLoad(unit, true); break;
    case LoadMode::Fail: CompleteLoad(unit, false); break;
    case LoadMode::Hold: pendingLoad_[i] = true; break;
  }
}

void FakeAdsSdk::CompleteLoad(AdUnit unit, bool ok, const std::string& error) {
  const int i = Index(unit);
  // The pending mark clears at once, but loaded_ changes only with the event, so IsLoaded agrees
  // with what the listener is told.
  pendingLoad_[i] = false;
  queue_.Post([this, unit, ok, error, i] {
    loaded_[i] = ok;
    AdEvent e = MakeAdEvent(ok ? AdEventType::Loaded : AdEventType::LoadFailed, unit, ok ? "" : error);
    delivered.push_back(e);
    if (listener_) listener_(e);
  });
}

void FakeAdsSdk::SetLoaded(AdUnit unit, bool loaded) { loaded_[Index(unit)] = loaded; }

bool FakeAdsSdk::IsLoaded(AdUnit unit) const { return ValidUnit(unit) && loaded_[Index(unit)]; }

void FakeAdsSdk::Show(AdUnit unit) {
  if (!ValidUnit(unit)) return;
  const int i = Index(unit);
  calls.push_back(std::string("Show:") + AdUnitName(unit));
  ++showCalls[i];
  if (holdShow) return;
  // Loaded but already showing also ends here, with the "no advert loaded" text.
  if (failShow || !loaded_[i] || screen_.visible) {
    Emit(MakeAdEvent(AdEventType::OpenFailed, unit, failShow ? "scripted failure" : "no advert loaded"));
    return;
  }
  // Showing uses up the load: another Show of this unit fails until it is loaded again.
  loaded_[i] = false;
  screen_ = {};
  screen_.visible = true;
  screen_.unit = unit;
  Emit(MakeAdEvent(AdEventType::Opened, unit));
  if (autoFinish) FinishAdvert(true);
}

bool FakeAdsSdk::FinishAdvert(bool watchedToEnd) {
  if (!screen_.visible) return false;
  // Copied before screen_ is reset, because Closed must still name the unit.
  const AdUnit unit = screen_.unit;
  if (watchedToEnd && unit == AdUnit::RewardedVideo) Emit(MakeRewardEvent(unit, "reward", 1));
  screen_ = {};
  Emit(MakeAdEvent(AdEventType::Closed, unit));
  return true;
}

bool FakeAdsSdk::CloseAdvert() {
  calls.push_back("Close");
  return FinishAdvert(false);
}

void FakeAdsSdk::Update(double realDt) { queue_.Update(realDt); }

}  // namespace mu
