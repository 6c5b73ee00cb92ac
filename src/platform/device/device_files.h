#pragma once
// Small file and clock helpers shared by the local device services. Everything they keep lives in
// the data directory; writes of whole files go through a temporary file and a rename so that a
// crash leaves either the old or the new file, never half of one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace mu {

// Seconds since the Unix epoch (UTC), with a fractional part.
using WallClock = std::function<double()>;

// The system clock as a WallClock.
double SystemWallClock();

// The largest user file read (the biggest the game writes is a few hundred kB).
inline constexpr size_t kMaxUserFileBytes = 16u << 20;

// The whole content of a regular file, or nullopt when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes = kMaxUserFileBytes);
// Replaces the file with `text` (temporary file, flushed to the disk, then a rename); false with a
// warning on failure, when the temporary file is removed again and the old file stays as it was.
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
