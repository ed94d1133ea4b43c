// Sound channels over SDL_mixer: the effect channels decode their sound while it plays, the music
// channel is streamed by the mixer.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <mpg123.h>

#include <cstdlib>
#include <cstring>
#include <new>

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

// An effect's decoder and the silent chunk that carries it through the mixer: the mixer plays the
// chunk in a loop, and the channel's effect writes the decoded sound over it, then silence.
struct MixerAudio::EffectStream {
  mpg123_handle* decoder = nullptr;
  void* silence = nullptr;  // a second of zeros, never written
  Mix_Chunk* chunk = nullptr;
  bool ended = false;

  ~EffectStream() {
    if (chunk) Mix_FreeChunk(chunk);
    std::free(silence);
    if (decoder) {
      mpg123_close(decoder);
      mpg123_delete(decoder);
    }
  }

  // Runs on the mixer's thread while the chunk plays.
  static void Fill(int, void* stream, int len, void* self) {
    auto* s = static_cast<EffectStream*>(self);
    auto* out = static_cast<unsigned char*>(stream);
    size_t filled = 0, want = static_cast<size_t>(len);
    while (filled < want && !s->ended) {
      size_t done = 0;
      const int rc = mpg123_read(s->decoder, out + filled, want - filled, &done);
      filled += done;
      if ((rc != MPG123_OK && rc != MPG123_NEW_FORMAT) || done == 0) s->ended = true;
    }
    std::memset(out + filled, 0, want - filled);
  }
};

MixerAudio::MixerAudio() {
  Mix_AllocateChannels(kChannels);
  Mix_Volume(-1, kChannelVolume);
  Mix_VolumeMusic(kChannelVolume);
}

MixerAudio::~MixerAudio() { CloseAll(); }

// Opens an effect for streaming; null where the device's layout is one the decoder does not write
// (more than two channels), so that the mixer decodes the file itself.
std::unique_ptr<MixerAudio::EffectStream> MixerAudio::OpenEffectStream(const std::string& path) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels < 1 || channels > 2) {
    return nullptr;
  }
  static const bool ready = mpg123_init() == MPG123_OK;
  auto s = std::make_unique<EffectStream>();
  int err = MPG123_OK;
  if (ready) s->decoder = mpg123_new(nullptr, &err);
  if (!s->decoder) throw std::bad_alloc();
  mpg123_param(s->decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(s->decoder);
  mpg123_format(s->decoder, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
  long fileRate = 0;
  int fileChannels = 0, encoding = 0;
  if (mpg123_open(s->decoder, path.c_str()) != MPG123_OK ||
      mpg123_getformat(s->decoder, &fileRate, &fileChannels, &encoding) != MPG123_OK) {
    throw GameError(mpg123_strerror(s->decoder));
  }
  // Neither the sound's length nor its samples are known here: finding them means reading the whole
  // file. The chunk is a second of silence played over and over until the channel is closed.
  const uint32_t bytes = static_cast<uint32_t>(rate) * static_cast<uint32_t>(channels) * 2;
  s->silence = std::calloc(bytes, 1);
  if (!s->silence) throw std::bad_alloc();
  s->chunk = Mix_QuickLoad_RAW(static_cast<Uint8*>(s->silence), bytes);
  if (!s->chunk) throw std::bad_alloc();
  return s;
}

void MixerAudio::Open(int channel, const std::string& path) {
  if (channel < 0 || channel >= kChannels) return;
  Close(channel);
  Mix_SetError("%s", "");
  if (channel == kStreamedChannel) {
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) RaiseMixerError();
    return;
  }
  effects_[channel] = OpenEffectStream(path);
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
  // Halting takes the channel's effect away under the mixer's lock: the decoder is then free.
  if (effects_[channel]) {
    Mix_HaltChannel(channel);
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
    mpg123_seek(s->decoder, 0, SEEK_SET);
    s->ended = false;
    Mix_RegisterEffect(channel, &EffectStream::Fill, nullptr, s);
    Mix_PlayChannel(channel, s->chunk, -1);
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
  log << "kladivo: no sound device (" << reason << "; " << fallbackReason
      << "); the game plays silently" << std::endl;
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
