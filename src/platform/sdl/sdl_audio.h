// The six sound channels over SDL_mixer, and opening the sound device with its fallbacks.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/effect_stream.h"
#include "toolkit/audio_output.h"

namespace kl {

class MixerAudio : public AudioOutput {
 public:
  static constexpr int kChannels = 6;
  // MP6 plays the level music, 45-60 s long: decoding it whole on open stalls the game for a
  // quarter of a second, so the mixer streams that channel's file. The effect channels decode
  // their sound while it plays, for the same reason: a player's long file must not stall either.
  static constexpr int kStreamedChannel = 5;
  // Six sounds at full scale would clip; at a sixth each their sum never can.
  static constexpr int kChannelVolume = MIX_MAX_VOLUME / kChannels;

  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void Open(int channel, const std::string& path) override;
  void Close(int channel) override;
  void Play(int channel) override;
  void CloseAll() override;

 private:
  int rate_ = 0, channels_ = 0;
  std::vector<Uint8> silence_;
  Mix_Chunk* silentChunk_ = nullptr;  // null where the device's layout is one we do not decode to
  std::unique_ptr<EffectStream> effects_[kChannels];
  Mix_Chunk* chunks_[kChannels] = {};  // where the mixer decodes an effect whole instead
  Mix_Music* music_ = nullptr;
};

// Opens the sound device: the system's own, else SDL's silent "dummy" device, else no device at
// all. Without a real device the game plays silently but still checks every sound file it opens.
// Says so once on `log`.
std::unique_ptr<AudioOutput> OpenSoundOutput(std::ostream& log);

// Closes the device that OpenSoundOutput opened (after the output itself is gone).
void CloseSoundDevice();

}  // namespace kl
