/*
 * Builds and drives one bundle of device services, either local or fake. Each service is owned
 * through its interface pointer, and a second, typed pointer to the same object goes into local or
 * fakes for code that needs the concrete class. Both factories fill a new bundle through Own;
 * Update then passes real time to services in a fixed order.
 */
#include "platform/device/device_services.h"

#include "platform/device/fake_ads_sdk.h"
#include "platform/device/fake_app_analytics.h"
#include "platform/device/fake_game_analytics.h"
#include "platform/device/fake_game_services.h"
#include "platform/device/fake_haptics.h"
#include "platform/device/fake_links.h"
#include "platform/device/fake_network_reachability.h"
#include "platform/device/fake_notifications.h"
#include "platform/device/fake_push_service.h"
#include "platform/device/fake_remote_config.h"
#include "platform/device/fake_review_prompt.h"
#include "platform/device/fake_social_kit.h"
#include "platform/device/fake_video_player.h"
#include "platform/device/fake_web_request.h"
#include "platform/device/local_ads_sdk.h"
#include "platform/device/local_app_analytics.h"
#include "platform/device/local_game_analytics.h"
#include "platform/device/local_game_services.h"
#include "platform/device/local_haptics.h"
#include "platform/device/local_links.h"
#include "platform/device/local_network_reachability.h"
#include "platform/device/local_notifications.h"
#include "platform/device/local_push_service.h"
#include "platform/device/local_remote_config.h"
#include "platform/device/local_review_prompt.h"
#include "platform/device/local_social_kit.h"
#include "platform/device/local_video_player.h"
#include "platform/device/local_web_request.h"

namespace mu {

DeviceServices::DeviceServices() = default;
DeviceServices::~DeviceServices() = default;

// A service left null is skipped, and the others get the same realDt, ads first. gameAnalytics,
// haptics and network get no call here.
void DeviceServices::Update(double realDt) {
  if (ads) ads->Update(realDt);
  if (appAnalytics) appAnalytics->Update(realDt);
  if (remoteConfig) remoteConfig->Update(realDt);
  if (gameServices) gameServices->Update(realDt);
  if (notifications) notifications->Update(realDt);
  if (links) links->Update(realDt);
  if (web) web->Update(realDt);
  if (video) video->Update(realDt);
  if (review) review->Update(realDt);
  if (push) push->Update(realDt);
  if (social) social->Update(realDt);
}

namespace {
// Moves `p` into `slot` and returns the typed pointer.
template <typename T, typename I>
T* Own(std::unique_ptr<I>& slot, std::unique_ptr<T> p) {
  // Read before the move, which leaves p null. The raw pointer does not own: it is good only while
  // slot keeps this object.
  T* raw = p.get();
  slot = std::move(p);
  return raw;
}
}  // namespace

std::unique_ptr<DeviceServices> MakeLocalServices(const std::string& dataDir, const DeviceServicesOptions& o) {
  auto s = std::make_unique<DeviceServices>();
  // Made first because services below are given its time. Constructing it also makes it
  // DeviceClock::instance.
  s->clock = std::make_unique<DeviceClock>(o.clock);
  s->clock->offsetSeconds = o.clockOffsetSeconds;
  // This function reads the clock through a pointer, so a later change of offsetSeconds shows in
  // the time it returns. The clock lives on the heap, so handing the bundle to the caller does not
  // change its address.
  const WallClock clock = s->clock->AsWallClock();

  LocalAdsConfig ads;
  ads.seed = o.seed;
  // The option counts only in a headless run: with adAutoCloseAfterEnd at 5, headless passes 5 and
  // otherwise -1 is passed.
  ads.autoCloseAfterEnd = o.headless ? o.adAutoCloseAfterEnd : -1;
  s->local.ads = Own(s->ads, std::make_unique<LocalAdsSdk>(ads));
  // Set through the typed pointer because the AdsSdk interface has no debugEnabled.
  s->local.ads->debugEnabled = o.debugEnabled;

  s->local.gameAnalytics = Own(s->gameAnalytics, std::make_unique<LocalGameAnalytics>(dataDir, clock));
  s->local.gameAnalytics->debugEnabled = o.debugEnabled;
  s->local.appAnalytics = Own(s->appAnalytics, std::make_unique<LocalAppAnalytics>(dataDir, clock));
  s->local.appAnalytics->debugEnabled = o.debugEnabled;
  s->local.remoteConfig = Own(s->remoteConfig, std::make_unique<LocalRemoteConfig>(dataDir));

  LocalGameServicesConfig gs;
  // The same seed as the adverts get, so one option governs both.
  gs.seed = o.seed;
  gs.boardScales = o.boardScales;
  s->local.gameServices = Own(s->gameServices, std::make_unique<LocalGameServices>(dataDir, gs));
  s->local.gameServices->debugEnabled = o.debugEnabled;

  s->local.notifications = Own(s->notifications, std::make_unique<LocalNotifications>(dataDir, clock));
  s->local.notifications->debugEnabled = o.debugEnabled;
  s->local.haptics = Own(s->haptics, std::make_unique<LocalHaptics>());
  s->local.haptics->debugEnabled = o.debugEnabled;
  s->local.links = Own(s->links, std::make_unique<LocalLinks>());
  // True only when headless without openLinks; openLinks turns it off in a headless run and
  // changes nothing otherwise.
  s->local.links->recordOnly = o.headless && !o.openLinks;
  s->local.links->debugEnabled = o.debugEnabled;
  s->local.web = Own(s->web, std::make_unique<LocalWebRequest>());
  s->local.video = Own(s->video, std::make_unique<LocalVideoPlayer>(o.videoClips));
  s->local.network = Own(s->network, std::make_unique<LocalNetworkReachability>(o.reachable));
  s->local.review = Own(s->review, std::make_unique<LocalReviewPrompt>());
  s->local.push = Own(s->push, std::make_unique<LocalPushService>());
  s->local.social = Own(s->social, std::make_unique<LocalSocialKit>());
  return s;
}

// Needs no directory or options. The clock starts on the system time with offset 0, and becomes
// DeviceClock::instance here too.
std::unique_ptr<DeviceServices> MakeFakeServices() {
  auto s = std::make_unique<DeviceServices>();
  s->clock = std::make_unique<DeviceClock>();
  // A reference into the bundle, so filling f fills s->fakes; a copy would be lost on return.
  FakeDevices& f = s->fakes;
  f.ads = Own(s->ads, std::make_unique<FakeAdsSdk>());
  f.gameAnalytics = Own(s->gameAnalytics, std::make_unique<FakeGameAnalytics>());
  f.appAnalytics = Own(s->appAnalytics, std::make_unique<FakeAppAnalytics>());
  f.remoteConfig = Own(s->remoteConfig, std::make_unique<FakeRemoteConfig>());
  f.gameServices = Own(s->gameServices, std::make_unique<FakeGameServices>());
  f.notifications = Own(s->notifications, std::make_unique<FakeNotifications>());
  f.haptics = Own(s->haptics, std::make_unique<FakeHaptics>());
  f.links = Own(s->links, std::make_unique<FakeLinks>());
  f.web = Own(s->web, std::make_unique<FakeWebRequest>());
  f.video = Own(s->video, std::make_unique<FakeVideoPlayer>());
  f.network = Own(s->network, std::make_unique<FakeNetworkReachability>());
  f.review = Own(s->review, std::make_unique<FakeReviewPrompt>());
  f.push = Own(s->push, std::make_unique<FakePushService>());
  f.social = Own(s->social, std::make_unique<FakeSocialKit>());
  return s;
}

}  // namespace mu
