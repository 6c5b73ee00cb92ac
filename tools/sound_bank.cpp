// Makes the game's sound bank at build time: every synthesized clip (and the eating sound at each
// step of its pitch climb) as a WAV file in the folder given, plus a stamp file once all are there.
//   munchora_sound_bank OUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "services/audio_manager.h"
#include "services/sound_synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: munchora_sound_bank OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  auto write = [&](const std::string& name, float pitch) {
    const std::string id = mu::SynthClipId(name, pitch);
    const std::string path = (out / (id + ".wav")).string();
    if (!mu::WriteWav(path, mu::SynthesizeClip(name, pitch))) {
      std::fprintf(stderr, "munchora_sound_bank: cannot write %s\n", path.c_str());
      return false;
    }
    return true;
  };
  for (const std::string& name : mu::SynthClipNames())
    if (!write(name, 1.f)) return 1;
  for (int k = 1; k < mu::AudioManager::kEatPitchSteps; ++k)
    if (!write("eat_food", mu::AudioManager::EatPitch(k))) return 1;
  std::FILE* stamp = std::fopen((out / "stamp").string().c_str(), "w");
  if (!stamp) return 1;
  std::fputs("made by munchora_sound_bank\n", stamp);
  std::fclose(stamp);
  return 0;
}
