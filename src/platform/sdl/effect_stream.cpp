// An effect channel's sound, decoded with libmpg123 as the mixer plays it.
#include "platform/sdl/effect_stream.h"

#include <mpg123.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace kl {

std::unique_ptr<EffectStream> EffectStream::Open(const std::string& path, int rate, int channels) {
  if (channels < 1 || channels > 2) return nullptr;
  static const bool ready = mpg123_init() == MPG123_OK;
  mpg123_handle* decoder = ready ? mpg123_new(nullptr, nullptr) : nullptr;
  if (!decoder) throw std::bad_alloc();
  std::unique_ptr<EffectStream> s(new (std::nothrow) EffectStream(decoder, path));
  if (!s) {
    mpg123_delete(decoder);
    throw std::bad_alloc();
  }
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(decoder);
  if (mpg123_format(decoder, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
      !s->OpenFile()) {
    return nullptr;
  }
  return s;
}

// Opens the file and reads its first frame's header: the sound's rate and layout, which the
// decoder converts to the device's.
bool EffectStream::OpenFile() {
  long fileRate = 0;
  int fileChannels = 0, encoding = 0;
  return mpg123_open(decoder_, path_.c_str()) == MPG123_OK &&
         mpg123_getformat(decoder_, &fileRate, &fileChannels, &encoding) == MPG123_OK;
}

EffectStream::~EffectStream() {
  mpg123_close(decoder_);
  mpg123_delete(decoder_);
}

void EffectStream::Rewind() {
  if (!read_) {
    ended_ = false;
    return;
  }
  mpg123_close(decoder_);
  read_ = false;
  ended_ = !OpenFile();
}

void EffectStream::Fill(unsigned char* out, size_t len) {
  read_ = true;
  size_t filled = 0;
  // A change of format inside the file (another rate or layout) yields no samples once; the
  // decoder goes on in the format it was told. Bounded, so that a file of nothing but such
  // changes cannot hold the mixer's thread.
  int formatChanges = 0;
  while (filled < len && !ended_) {
    size_t done = 0;
    const int rc = mpg123_read(decoder_, out + filled, len - filled, &done);
    filled += done;
    if (rc == MPG123_NEW_FORMAT) {
      if (++formatChanges == 16) ended_ = true;
    } else if (rc != MPG123_OK || done == 0) {
      ended_ = true;
    }
  }
  std::memset(out + filled, 0, len - filled);
}

}  // namespace kl
