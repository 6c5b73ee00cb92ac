#include "platform/app_context.h"

#include <chrono>

#include "platform/config.h"
#include "platform/data_dir_lock.h"
#include "platform/device/device_services.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace mu {

AppContext::AppContext() = default;
AppContext::~AppContext() {
  // The game objects are gone by now; the engine goes last among the runtime parts.
  services.reset();
  localization.reset();
  prefs.reset();
  engine.reset();
}

namespace {

struct EngineSettings {
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
  float maximumDeltaTime = 1.f / 3.f;
  int targetFrameRate = 60;
};

bool LoadEngineSettings(const std::string& dataPath, EngineSettings& s, std::string& error) {
  ConfigReader r = ConfigReader::Load(DataPath(dataPath, "engine.json"));
  s.fixedDeltaTime = r.Float("fixedDeltaTime", {.min = 0.001, .max = 0.1});
  s.maxFixedStepsPerFrame = r.Int("maxFixedStepsPerFrame", {.min = 1, .max = 64});
  s.maximumDeltaTime = r.Float("maximumDeltaTime", {.min = 0.01, .max = 1});
  s.targetFrameRate = r.Int("targetFrameRate", {.min = 1, .max = 1000});
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  return true;
}

}  // namespace

bool BootRuntime(const BootOptions& options, AppContext& ctx, std::string& error) {
  ctx.dataPath = options.dataPath.empty() ? DefaultDataDir() : options.dataPath;
  ctx.dataDir = options.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : options.dataDir;
  ctx.headless = options.headless;
  ctx.seed = options.seed != 0
                 ? options.seed
                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;

  if (!options.memoryProfile) {
    auto lock = std::make_unique<DataDirLock>();
    std::string message;
    switch (lock->Acquire(ctx.dataDir, options.holder, options.lockWaitSeconds, &message)) {
      case DataDirLock::Result::Locked:
        ctx.lock = std::move(lock);
        break;
      case DataDirLock::Result::Busy:
        error = message + "; close it first, or give this one another --data-dir";
        return false;
      case DataDirLock::Result::Unavailable:
        // Most likely nothing can be written there at all: the profile warns about that when it
        // opens, which is what the player needs to hear.
        LogInfo("Boot", "{}; running without the one-copy check", message);
        break;
    }
  }

  EngineSettings settings;
  if (!LoadEngineSettings(ctx.dataPath, settings, error)) return false;
  EngineConfig ec;
  ec.seed = ctx.seed;
  ec.fixedDeltaTime = settings.fixedDeltaTime;
  ec.maxFixedStepsPerFrame = settings.maxFixedStepsPerFrame;
  ctx.engine = std::make_unique<Engine>(ec);
  ctx.engine->time.maximumDeltaTime = settings.maximumDeltaTime;
  ctx.targetFrameRate = settings.targetFrameRate;

  ctx.prefs = options.memoryProfile ? std::make_unique<PlayerPrefs>() : std::make_unique<PlayerPrefs>(ctx.dataDir);

  ctx.localization = std::make_unique<Localization>(ctx.dataPath);
  // --language, else the one the player chose in the settings, else the system's.
  std::string language = options.language;
  if (language.empty()) {
    const std::string chosen = ctx.prefs->GetString(Localization::kChosenLanguageKey);
    language = Localization::IsLanguage(chosen) ? chosen : Localization::LanguageFromEnvironment();
  }
  if (!options.language.empty() && !Localization::IsLanguage(options.language)) {
    error = "unknown language '" + options.language + "' (expected one of English, Chinese, Spanish, German, "
            "Korean, French, Russian, Japanese, Italian, Turkish, Portuguese)";
    return false;
  }
  if (!ctx.localization->SetLanguage(language)) {
    error = ctx.localization->error();
    return false;
  }

  if (options.fakeServices) {
    ctx.services = MakeFakeServices();
    ctx.services->clock->offsetSeconds = options.clockOffsetHours * 3600.0;
  } else {
    DeviceServicesOptions so;
    so.seed = ctx.seed;
    so.headless = options.headless;
    so.clockOffsetSeconds = options.clockOffsetHours * 3600.0;
    ctx.services = MakeLocalServices(ctx.dataDir, so);
  }
  // The services deliver their callbacks on the main thread, at the start of each frame update,
  // and count real time so that adverts finish while the game's time scale is 0.
  DeviceServices* services = ctx.services.get();
  Engine* engine = ctx.engine.get();
  engine->AddHook(Phase::Update, nullptr, [services, engine] { services->Update(engine->time.unscaledDeltaTime); },
                  -1000);
  return true;
}

}  // namespace mu
