#pragma once
// Small file and clock helpers shared by the local device services. Everything they keep lives in
// the data directory; writes of whole files go through a temporary file and a rename so that a
// crash leaves either the old or the new file, never half of one.
#include <functional>
#include <optional>
#include <string>

namespace mu {

// Seconds since the Unix epoch (UTC), with a fractional part.
using WallClock = std::function<double()>;

// The system clock as a WallClock.
double SystemWallClock();

// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);
// Replaces the file with `text` (temporary file + rename); false with a warning on failure.
bool WriteTextFileAtomic(const std::string& path, const std::string& text);
// dataDir/name, creating dataDir if needed.
std::string DataFilePath(const std::string& dataDir, const std::string& name);
// A random identifier of this installation (32 hex digits), kept in dataDir/install_id. It says
// nothing about the user; it only lets analytics lines of one device be grouped.
std::string InstallId(const std::string& dataDir);
// 2026-12-22T22:44:40.123Z for a WallClock value.
std::string IsoUtcTimestamp(double unixSeconds);
// `bytes` random bytes from the system's entropy source, as lower-case hex.
std::string RandomHex(int bytes);

}  // namespace mu
