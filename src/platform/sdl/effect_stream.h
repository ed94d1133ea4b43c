// An effect channel's sound decoded while it plays: opening reads only the file's start, so a
// long file does not stall the game the way decoding it whole would.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

struct mpg123_handle_struct;

namespace kl {

class EffectStream {
 public:
  // Opens the file for decoding into signed 16-bit samples at the device's rate and channel count
  // (1 or 2). Null when libmpg123 cannot open it that way: the caller then lets the mixer load the
  // file whole, which gives the mixer's own text for a file it cannot read either.
  static std::unique_ptr<EffectStream> Open(const std::string& path, int rate, int channels);
  ~EffectStream();
  EffectStream(const EffectStream&) = delete;
  EffectStream& operator=(const EffectStream&) = delete;

  // Back to the sound's beginning, as freshly opened: a stream that has been read is opened anew,
  // since seeking back leaves a decoder that met a change of rate or garbage in another state.
  // Not while the mixer's thread may be filling. Where the file cannot be opened again, the stream
  // stays silent.
  void Rewind();
  // Writes the next `len` bytes of the sound to `out`, then silence once the sound has ended: at
  // its end, or where its data cannot be decoded further (a damaged or cut tail).
  void Fill(unsigned char* out, size_t len);
  bool Ended() const { return ended_; }

 private:
  EffectStream(mpg123_handle_struct* decoder, std::string path) : decoder_(decoder), path_(std::move(path)) {}
  bool OpenFile();

  mpg123_handle_struct* decoder_;
  std::string path_;
  bool read_ = false;
  bool ended_ = false;
};

}  // namespace kl
