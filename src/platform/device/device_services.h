#pragma once
// The device services the game runs on, one of each, behind their interfaces: the local ones of
// desktop builds (MakeLocalServices) or the scriptable test doubles (MakeFakeServices, which also
// hands out typed pointers to the doubles). Update(realDt) must be called once a frame with real
// (unscaled) seconds: every service answers the game only from inside it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/device/device_clock.h"
#include "platform/device/device_files.h"

namespace mu {

class AdsSdk;
class GameAnalytics;
class AppAnalytics;
class RemoteConfig;
class GameServices;
class Notifications;
class Haptics;
class Links;
class WebRequest;
class VideoPlayer;
class NetworkReachability;
class ReviewPrompt;
class PushService;
class SocialKit;

class LocalAdsSdk;
class LocalGameAnalytics;
class LocalAppAnalytics;
class LocalRemoteConfig;
class LocalGameServices;
class LocalNotifications;
class LocalHaptics;
class LocalLinks;
class LocalWebRequest;
class LocalVideoPlayer;
class LocalNetworkReachability;
class LocalReviewPrompt;
class LocalPushService;
class LocalSocialKit;

class FakeAdsSdk;
class FakeGameAnalytics;
class FakeAppAnalytics;
class FakeRemoteConfig;
class FakeGameServices;
class FakeNotifications;
class FakeHaptics;
class FakeLinks;
class FakeWebRequest;
class FakeVideoPlayer;
class FakeNetworkReachability;
class FakeReviewPrompt;
class FakePushService;
class FakeSocialKit;

struct DeviceServicesOptions {
  uint64_t seed = 1;            // fill rate of adverts, generated leaderboard players
  bool headless = true;         // adverts close themselves; links are recorded, not opened
  bool reachable = true;        // network reachability
  bool openLinks = false;       // open links with xdg-open even when headless
  double adAutoCloseAfterEnd = 0.5;   // headless: seconds after an advert's end before it closes
  std::map<std::string, double> videoClips;      // tutorial clip name → seconds
  std::map<std::string, int64_t> boardScales;    // leaderboard id → typical best score of others
  WallClock clock;              // source of the device clock; empty = the system clock
  double clockOffsetSeconds = 0;  // the device clock runs this far ahead (negative: behind)
  bool debugEnabled = false;
};

// Typed pointers to the local services (null in a fake bundle), for the client: the renderer
// draws the advert screen, the input layer closes it, the client plays rumble through haptics.
// Their configuration is public: tweak it here after MakeLocalServices (fill rates, delays...).
struct LocalDevices {
  LocalAdsSdk* ads = nullptr;
  LocalGameAnalytics* gameAnalytics = nullptr;
  LocalAppAnalytics* appAnalytics = nullptr;
  LocalRemoteConfig* remoteConfig = nullptr;
  LocalGameServices* gameServices = nullptr;
  LocalNotifications* notifications = nullptr;
  LocalHaptics* haptics = nullptr;
  LocalLinks* links = nullptr;
  LocalWebRequest* web = nullptr;
  LocalVideoPlayer* video = nullptr;
  LocalNetworkReachability* network = nullptr;
  LocalReviewPrompt* review = nullptr;
  LocalPushService* push = nullptr;
  LocalSocialKit* social = nullptr;
};

// Typed pointers to the test doubles (null in a local bundle).
struct FakeDevices {
  FakeAdsSdk* ads = nullptr;
  FakeGameAnalytics* gameAnalytics = nullptr;
  FakeAppAnalytics* appAnalytics = nullptr;
  FakeRemoteConfig* remoteConfig = nullptr;
  FakeGameServices* gameServices = nullptr;
  FakeNotifications* notifications = nullptr;
  FakeHaptics* haptics = nullptr;
  FakeLinks* links = nullptr;
  FakeWebRequest* web = nullptr;
  FakeVideoPlayer* video = nullptr;
  FakeNetworkReachability* network = nullptr;
  FakeReviewPrompt* review = nullptr;
  FakePushService* push = nullptr;
  FakeSocialKit* social = nullptr;
};

struct DeviceServices {
  DeviceServices();
  ~DeviceServices();
  DeviceServices(const DeviceServices&) = delete;
  DeviceServices& operator=(const DeviceServices&) = delete;

  // The device's time of day (DateTime::Now reads it while this bundle lives); first, so the
  // services that stamp times with it go before it.
  std::unique_ptr<DeviceClock> clock;
  std::unique_ptr<AdsSdk> ads;
  std::unique_ptr<GameAnalytics> gameAnalytics;   // progression, design and resource events
  std::unique_ptr<AppAnalytics> appAnalytics;     // named events (adverts)
  std::unique_ptr<RemoteConfig> remoteConfig;
  std::unique_ptr<GameServices> gameServices;     // leaderboards and sign-in
  std::unique_ptr<Notifications> notifications;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<Links> links;
  std::unique_ptr<WebRequest> web;
  std::unique_ptr<VideoPlayer> video;
  std::unique_ptr<NetworkReachability> network;
  std::unique_ptr<ReviewPrompt> review;
  std::unique_ptr<PushService> push;
  std::unique_ptr<SocialKit> social;

  LocalDevices local;
  FakeDevices fakes;

  // Ticks every service with real seconds; their callbacks run from here.
  void Update(double realDt);
};

// The services of desktop builds, keeping their files in dataDir.
std::unique_ptr<DeviceServices> MakeLocalServices(const std::string& dataDir, const DeviceServicesOptions& options = {});
// The test doubles, with `fakes` filled in.
std::unique_ptr<DeviceServices> MakeFakeServices();

}  // namespace mu
