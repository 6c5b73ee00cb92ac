/*
 * Sends each log line first to an optional sink, then to a coloured stderr logger unless quiet is
 * set. The sink, the quiet flag and the logger are shared by the whole process without locking, so
 * calls must not overlap.
 */
#include "platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace mu {

namespace {
std::function<void(LogLevel, std::string_view, std::string_view)>& Sink() {
  static std::function<void(LogLevel, std::string_view, std::string_view)> s;
  return s;
}
bool g_quiet = false;

// Built on the first line that reaches the console, and only once, since spdlog refuses a second
// logger of the same name.
spdlog::logger& Logger() {
  // Log lines go to stderr so that stdout stays free for JSON output (summaries, dumps).
  static std::shared_ptr<spdlog::logger> l = [] {
    auto lg = spdlog::stderr_color_st("munchora");
    lg->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // spdlog's default level is info, which would drop debug lines.
    lg->set_level(spdlog::level::debug);
    return lg;
  }();
  return *l;
}
}  // namespace

void SetLogSink(std::function<void(LogLevel, std::string_view, std::string_view)> sink) { Sink() = std::move(sink); }
void SetLogQuiet(bool quiet) { g_quiet = quiet; }

void LogWrite(LogLevel level, std::string_view tag, std::string_view text) {
  if (Sink()) Sink()(level, tag, text);
  if (g_quiet) return;
  auto lvl = level == LogLevel::Debug  ? spdlog::level::debug
             : level == LogLevel::Info ? spdlog::level::info
             : level == LogLevel::Warn ? spdlog::level::warn
                                       : spdlog::level::err;
  Logger().log(lvl, "[{}] {}", tag, text);
}

}  // namespace mu
