#pragma once
// Reads data/services.json: the sound voices and in-match tracks, the advertising cadence, and the
// desktop advertising provider's fill rates, load delays and advert lengths (applied when the
// flow's SDK is the local one). On failure returns false with one line naming the file, the key
// and what was expected.
#include <string>

namespace mu {

class AudioManager;
class AdsManager;

bool LoadServicesConfig(const std::string& path, AudioManager& audio, AdsManager& ads, std::string& error);

}  // namespace mu
