#pragma once
// Logging. Each manager writes its debug lines only when its own debugEnabled flag is set:
//   if (debugEnabled) LogDebug("GameManager", "...");
// Warnings and errors always go out. Tests can capture the lines.
#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace mu {

enum class LogLevel { Debug, Info, Warn, Error };

void LogWrite(LogLevel level, std::string_view tag, std::string_view text);
// Lines also go to this sink (used by tests); pass an empty function to remove it.
void SetLogSink(std::function<void(LogLevel, std::string_view tag, std::string_view text)> sink);
// Silences the console (the sink still receives every line).
void SetLogQuiet(bool quiet);

template <typename... A>
void LogDebug(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::Debug, tag, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void LogInfo(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::Info, tag, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void LogWarn(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::Warn, tag, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void LogError(std::string_view tag, fmt::format_string<A...> f, A&&... a) {
  LogWrite(LogLevel::Error, tag, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace mu
