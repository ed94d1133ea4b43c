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
  // MP6 plays the level music, five minutes long: decoding it whole on open would stall the game,
  // so the mixer streams that channel's file. The effect channels decode their sound while it
  // plays, for the same reason: a player's long file must not stall either.
  static constexpr int kStreamedChannel = 5;
  // Each channel's volume (of MIX_MAX_VOLUME), MP1..MP6, from the loudness of the files it plays
  // (RMS, sox): the music (-16.6 to -19.4 dBFS) a little under full, so that play with music and
  // effects sits near -20 dBFS; the effects a few dB under the music, the loud ones (the coin,
  // the enemies' voices and cries, -9 to -14 dBFS) more. bench/run.sh measures the mix.
  static constexpr int kChannelVolumes[kChannels] = {72, 40, 48, 48, 72, 112};

  // SDL's sound starts and the device opens with the first sound, not before: the device's
  // thread would wake the game some 43 times a second to mix silence while it rests on the map,
  // and SDL's ALSA driver starts a thread of its own that looks for new devices 10 times a
  // second. Both take a few milliseconds then (bench-sound-open). Where the system's driver or
  // device does not start, SDL's silent one stands in, and the game says so once on `log`.
  explicit MixerAudio(std::ostream& log);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void Open(int channel, const std::string& path) override;
  void Close(int channel) override;
  void Play(int channel) override;
  void CloseAll() override;
  bool StartDevice();  // false when no device opens now: the game goes on silently

 private:
  std::ostream& log_;
  bool started_ = false, silent_ = false;
  int rate_ = 0, channels_ = 0;
  std::vector<Uint8> silence_;
  Mix_Chunk* silentChunk_ = nullptr;  // null where the device's layout is one we do not decode to
  std::unique_ptr<EffectStream> effects_[kChannels];
  Mix_Chunk* chunks_[kChannels] = {};  // where the mixer decodes an effect whole instead
  Mix_Music* music_ = nullptr;
};

// When SDL's sound starts: with the first sound (the desktop), or at once (a browser page, whose
// sound may start only inside a gesture of the player's: SDL's page audio, made at start, waits
// suspended for the first click or key and resumes there).
enum class SoundStart { WithTheFirstSound, AtOnce };

// The game's sound output. Nothing of SDL's sound runs until the first sound (or `start` says at
// once), which starts it with the system's driver, else with SDL's silent "dummy" one (the game
// then plays silently but still checks and opens every sound file), else with none.
std::unique_ptr<AudioOutput> OpenSoundOutput(std::ostream& log, SoundStart start = SoundStart::WithTheFirstSound);

// Closes the sound device and SDL's sound (after the output itself is gone).
void CloseSoundDevice();

}  // namespace kl
