// Sound channels over SDL_mixer: the effect channels decode their sound while it plays, the music
// channel is streamed by the mixer.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include "toolkit/error.h"

namespace kl {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
bool deviceOpen = false;

[[noreturn]] void RaiseMixerError() {
  std::string text = Mix_GetError();
  if (text.empty()) text = "Unknown error code";
  throw GameError(text);
}

bool TryOpenDevice(std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

MixerAudio::MixerAudio() {
  Mix_AllocateChannels(kChannels);
  Mix_Volume(-1, kChannelVolume);
  Mix_VolumeMusic(kChannelVolume);
  // The silence every streamed effect is written over: a second of it, looped by the mixer. One
  // chunk serves all the effect channels, since nothing ever writes into it.
  int channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate_, &format, &channels) && format == AUDIO_S16SYS && channels >= 1 && channels <= 2) {
    channels_ = channels;
    silence_.assign(static_cast<size_t>(rate_) * static_cast<size_t>(channels) * 2, 0);
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  }
}

MixerAudio::~MixerAudio() {
  MixerAudio::CloseAll();
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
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

std::unique_ptr<AudioOutput> OpenSoundOutput(std::ostream& log) {
  Mix_Init(MIX_INIT_MP3);
  std::string reason;
  if (TryOpenDevice(reason)) {
    deviceOpen = true;
    return std::make_unique<MixerAudio>();
  }
  std::string fallbackReason;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (TryOpenDevice(fallbackReason)) {
    deviceOpen = true;
    log << "kladivo: no sound device (" << reason << "); the game plays silently" << std::endl;
    return std::make_unique<MixerAudio>();
  }
  log << "kladivo: no sound device (" << reason << "; " << fallbackReason << "); the game plays silently" << std::endl;
  return std::make_unique<SilentAudio>();
}

void CloseSoundDevice() {
  if (deviceOpen) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
  }
  Mix_Quit();
}

}  // namespace kl
