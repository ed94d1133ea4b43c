// PlaySound and the check that every sound file passes before it is opened.
#include "toolkit/sound_channel.h"

#include <mpg123.h>

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/file_source.h"

namespace kl {

namespace {

// libmpg123, the decoder the mixer plays MP3 with, skips an ID3v2 tag at a file's start whatever
// its length, then looks for the first frame through at most 64 KiB of anything else (padding,
// another tag, junk) before it gives up on the file. The check reads that far past the tag, and
// the first frames behind it: a long sound is never read whole, and a large tag is passed over
// unread.
constexpr size_t kMostBeforeFirstFrame = 64 * 1024;
constexpr size_t kSoundRead = kMostBeforeFirstFrame + 64 * 1024;

// Whether the file says it is MPEG audio at its very start: an ID3 tag, or a frame header of
// any layer. One that says so and yields no sound is damaged; any other is not MP3 data.
bool StartsLikeMpegAudio(const std::vector<uint8_t>& h) {
  if (h.size() >= 3 && std::memcmp(h.data(), "ID3", 3) == 0) return true;
  return h.size() >= 2 && h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 && (h[1] & 0x06) != 0;
}

// Where the data after an ID3v2 tag (and its footer) starts: 0 without one.
uint64_t TagEnd(const std::vector<uint8_t>& h) {
  if (h.size() < 10 || std::memcmp(h.data(), "ID3", 3) != 0) return 0;
  const uint64_t size = (uint64_t(h[6] & 0x7F) << 21) | (uint64_t(h[7] & 0x7F) << 14) | (uint64_t(h[8] & 0x7F) << 7) |
                        uint64_t(h[9] & 0x7F);
  return 10 + size + ((h[5] & 0x10) ? 10 : 0);
}

enum class Verdict { Sound, NoSound };

struct Decoder {
  mpg123_handle* handle = nullptr;
  Decoder() {
    static const bool ready = mpg123_init() == MPG123_OK;
    if (ready) handle = mpg123_new(nullptr, nullptr);
    if (!handle) throw std::bad_alloc();
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  }
  ~Decoder() {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
};

// A frame of free format names no bitrate: the decoder takes the distance to the next
// header-like bytes for its length. A picture's bytes can look like a run of such frames, of a few
// bytes each, that decode to silence; no sound is made so, and no file counts as one on them.
bool StandardBitrate(mpg123_handle* handle) {
  mpg123_frameinfo2 frame{};
  return mpg123_info2(handle, &frame) == MPG123_OK && frame.bitrate > 0;
}

// Decodes the start of the bytes with libmpg123 as the mixer does: a sound is there once its first
// samples come out. The bytes are all the decoder would look at, so one that wants more has found
// no sound.
Verdict DecodeStart(const std::vector<uint8_t>& bytes) {
  Decoder d;
  if (mpg123_open_feed(d.handle) != MPG123_OK) return Verdict::NoSound;
  if (mpg123_feed(d.handle, bytes.data(), bytes.size()) != MPG123_OK) return Verdict::NoSound;
  long rate = 0;
  int channels = 0, encoding = 0;
  int rc = mpg123_getformat(d.handle, &rate, &channels, &encoding);
  if (rc != MPG123_OK) return Verdict::NoSound;
  unsigned char samples[16384];
  for (int frames = 0; frames < 64; ++frames) {
    size_t done = 0;
    rc = mpg123_read(d.handle, samples, sizeof samples, &done);
    if (done > 0) return StandardBitrate(d.handle) ? Verdict::Sound : Verdict::NoSound;
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) return Verdict::NoSound;
  }
  return Verdict::NoSound;
}

// The heads last found to be sound, by file: a shot's sound is checked at every shot, and the same
// bytes always give the same verdict, so a head read again unchanged is not decoded again.
std::unordered_map<std::string, std::vector<uint8_t>>& SoundHeads() {
  static std::unordered_map<std::string, std::vector<uint8_t>> heads;
  return heads;
}

}  // namespace

void CheckSoundFile(const FileSource& files, const std::string& path) {
  const std::vector<uint8_t> head = files.ReadHead(path, kSoundRead);
  if (head.empty()) throw GameError("The sound file \"" + path + "\" is empty");
  const uint64_t tagEnd = TagEnd(head);
  std::vector<uint8_t> sound = tagEnd == 0 ? head : files.ReadPart(path, tagEnd, kSoundRead);
  auto known = SoundHeads().find(path);
  if (known != SoundHeads().end() && known->second == sound) return;
  if (DecodeStart(sound) == Verdict::Sound) {
    SoundHeads()[path] = std::move(sound);
    return;
  }
  if (!StartsLikeMpegAudio(head)) throw GameError("The sound file \"" + path + "\" is not MP3 data");
  throw GameError("The sound file \"" + path + "\" is damaged");
}

void PlaySound(SoundChannel& channel, AudioOutput& audio, const FileSource& files, const std::string& path) {
  channel.FileName = path;
  if (channel.deviceOpen) {
    audio.Close(channel.index);
    channel.deviceOpen = false;
  }
  CheckSoundFile(files, channel.FileName);
  audio.Open(channel.index, channel.FileName);
  channel.deviceOpen = true;
  audio.Play(channel.index);
}

}  // namespace kl
