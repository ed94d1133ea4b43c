// Sound channels over SDL_mixer: the effect channels decode their sound while it plays, the music
// channel is streamed by the mixer, and SDL's sound and the device run from the first sound on.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include "toolkit/error.h"

namespace kl {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
bool subsystemUp = false;  // SDL's audio, with the driver chosen
bool deviceOpen = false;   // the mixer's device, running

[[noreturn]] void RaiseMixerError() {
  std::string text = Mix_GetError();
  if (text.empty()) text = "Unknown error code";
  throw GameError(text);
}

bool StartAudio(std::string& reason) {
  if (subsystemUp) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  subsystemUp = true;
  return true;
}

bool OpenDevice(std::string& reason) {
  if (!StartAudio(reason)) return false;
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp = false;
    return false;
  }
  deviceOpen = true;
  return true;
}

// SDL's silent "dummy" device in place of the system's: the game plays silently but still checks
// and opens every sound.
void UseSilentDriver() {
  if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemUp = false;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

MixerAudio::MixerAudio(std::ostream& log) : log_(log) {}

MixerAudio::~MixerAudio() {
  MixerAudio::CloseAll();
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
}

bool MixerAudio::StartDevice() {
  if (started_) return true;
  if (silent_) return false;
  std::string reason;
  if (!OpenDevice(reason)) {
    std::string fallbackReason;
    UseSilentDriver();
    if (!OpenDevice(fallbackReason)) {
      log_ << "kladivo: no sound device (" << reason << "; " << fallbackReason << "); the game plays silently"
           << std::endl;
      silent_ = true;
      return false;
    }
    log_ << "kladivo: no sound device (" << reason << "); the game plays silently" << std::endl;
  }
  started_ = true;
  // The device opens with the mixer's defaults: eight channels at full volume.
  Mix_AllocateChannels(kChannels);
  for (int c = 0; c < kChannels; ++c) Mix_Volume(c, kChannelVolumes[c]);
  Mix_VolumeMusic(kChannelVolumes[kStreamedChannel]);
  // The silence every streamed effect is written over: a second of it, looped by the mixer. One
  // chunk serves all the effect channels, since nothing ever writes into it. Where the device's
  // layout is one we do not decode to, the mixer decodes the effects itself.
  int channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate_, &format, &channels) && format == AUDIO_S16SYS && channels >= 1 && channels <= 2) {
    channels_ = channels;
    silence_.assign(static_cast<size_t>(rate_) * static_cast<size_t>(channels) * 2, 0);
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  }
  return true;
}

namespace {

// Runs on the mixer's thread, under its lock, as the channel's silent chunk is mixed.
void FillEffect(int, void* stream, int len, void* effect) {
  static_cast<EffectStream*>(effect)->Fill(static_cast<unsigned char*>(stream), static_cast<size_t>(len));
}

}  // namespace

void MixerAudio::Open(int channel, const std::string& path) {
  if (channel < 0 || channel >= kChannels) return;
  Close(channel);
  if (!StartDevice()) return;
  Mix_SetError("%s", "");
  if (channel == kStreamedChannel) {
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) RaiseMixerError();
    return;
  }
  if (silentChunk_) effects_[channel] = EffectStream::Open(path, rate_, channels_);
  if (!effects_[channel]) {
    chunks_[channel] = Mix_LoadWAV(path.c_str());
    if (!chunks_[channel]) RaiseMixerError();
  }
}

void MixerAudio::Close(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  if (channel == kStreamedChannel) {
    if (music_) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
      music_ = nullptr;
    }
    return;
  }
  // Both calls take the mixer's lock: once they return, the mixer's thread no longer reaches the
  // decoder, and it can go.
  if (effects_[channel]) {
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    effects_[channel].reset();
  }
  if (chunks_[channel]) {
    Mix_HaltChannel(channel);
    Mix_FreeChunk(chunks_[channel]);
    chunks_[channel] = nullptr;
  }
}

void MixerAudio::Play(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  if (channel == kStreamedChannel) {
    if (music_) Mix_PlayMusic(music_, 0);  // once, no loop
    return;
  }
  if (EffectStream* s = effects_[channel].get()) {
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    s->Rewind();
    // The silence loops until the channel is closed: after the sound's end the channel stays open
    // and silent, as a player's device does.
    if (Mix_RegisterEffect(channel, &FillEffect, nullptr, s)) Mix_PlayChannel(channel, silentChunk_, -1);
    return;
  }
  if (chunks_[channel]) Mix_PlayChannel(channel, chunks_[channel], 0);
}

void MixerAudio::CloseAll() {
  for (int c = 0; c < kChannels; ++c) Close(c);
}

std::unique_ptr<AudioOutput> OpenSoundOutput(std::ostream& log, SoundStart start) {
  Mix_Init(MIX_INIT_MP3);
  auto audio = std::make_unique<MixerAudio>(log);
  if (start == SoundStart::AtOnce) audio->StartDevice();
  return audio;
}

void CloseSoundDevice() {
  if (deviceOpen) Mix_CloseAudio();
  deviceOpen = false;
  if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemUp = false;
  Mix_Quit();
}

}  // namespace kl
