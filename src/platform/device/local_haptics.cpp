/*
 * Counts, optionally logs and passes on each pattern, dropping values outside the range before
 * they could index beyond counts_.
 */
#include "platform/device/local_haptics.h"

#include "platform/log.h"

namespace mu {

void LocalHaptics::Play(HapticPattern pattern) {
  const int i = static_cast<int>(pattern);
  if (i < 0 || i >= kHapticPatternCount) return;
  ++counts_[i];
  if (debugEnabled) LogDebug("Haptics", "{}", HapticPatternName(pattern));
  if (player) player(pattern);
}

}  // namespace mu
