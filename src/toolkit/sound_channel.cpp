// PlaySound and the check that every sound file passes before it is opened.
#include "toolkit/sound_channel.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/file_source.h"

namespace kl {

namespace {

// The head read first; a sound whose first frame lies further in (behind a large tag) is read
// further, up to kMostHead. A long sound is never read whole: opening it must not stall the game.
constexpr size_t kFirstHead = 64 * 1024;
constexpr size_t kMostHead = 16 * 1024 * 1024;

// How the mixer tells an MP3 from the other kinds it plays: an ID3 tag, or a layer III frame
// header, at the very start.
bool StartsLikeMp3(const std::vector<uint8_t>& h) {
  if (h.size() >= 3 && std::memcmp(h.data(), "ID3", 3) == 0) return true;
  return h.size() >= 2 && h[0] == 0xFF && (h[1] & 0xE6) == 0xE2;
}

// Where the first frame can start at the earliest: after an ID3v2 tag (and its footer).
size_t TagEnd(const std::vector<uint8_t>& h) {
  if (h.size() < 10 || std::memcmp(h.data(), "ID3", 3) != 0) return 0;
  const size_t size =
      (size_t(h[6] & 0x7F) << 21) | (size_t(h[7] & 0x7F) << 14) | (size_t(h[8] & 0x7F) << 7) | size_t(h[9] & 0x7F);
  return 10 + size + ((h[5] & 0x10) ? 10 : 0);
}

enum class Verdict { Sound, Damaged, NeedMore };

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

// Decodes the start of the bytes with libmpg123, the decoder the mixer plays MP3 with: a sound
// is there once its first samples come out.
Verdict DecodeStart(const std::vector<uint8_t>& head) {
  Decoder d;
  if (mpg123_open_feed(d.handle) != MPG123_OK) return Verdict::Damaged;
  if (mpg123_feed(d.handle, head.data(), head.size()) != MPG123_OK) return Verdict::Damaged;
  long rate = 0;
  int channels = 0, encoding = 0;
  int rc = mpg123_getformat(d.handle, &rate, &channels, &encoding);
  if (rc == MPG123_NEED_MORE) return Verdict::NeedMore;
  if (rc != MPG123_OK) return Verdict::Damaged;
  unsigned char samples[16384];
  for (int frames = 0; frames < 64; ++frames) {
    size_t done = 0;
    rc = mpg123_read(d.handle, samples, sizeof samples, &done);
    if (done > 0) return Verdict::Sound;
    if (rc == MPG123_NEED_MORE) return Verdict::NeedMore;
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) return Verdict::Damaged;
  }
  return Verdict::Damaged;
}

// The heads last found to be sound, by file: a shot's sound is checked at every shot, and the same
// bytes always give the same verdict, so a head read again unchanged is not decoded again.
std::unordered_map<std::string, std::vector<uint8_t>>& SoundHeads() {
  static std::unordered_map<std::string, std::vector<uint8_t>> heads;
  return heads;
}

}  // namespace

void CheckSoundFile(const FileSource& files, const std::string& path) {
  size_t limit = kFirstHead;
  for (;;) {
    std::vector<uint8_t> head = files.ReadHead(path, limit);
    auto known = SoundHeads().find(path);
    if (known != SoundHeads().end() && known->second == head) return;
    if (head.empty()) throw GameError("The sound file \"" + path + "\" is empty");
    if (!StartsLikeMp3(head)) throw GameError("The sound file \"" + path + "\" is not MP3 data");
    const Verdict v = DecodeStart(head);
    if (v == Verdict::Sound) {
      SoundHeads()[path] = std::move(head);
      return;
    }
    const bool wholeFile = head.size() < limit;
    if (v == Verdict::Damaged || wholeFile || limit == kMostHead) {
      throw GameError("The sound file \"" + path + "\" is damaged");
    }
    limit = std::min(kMostHead, std::max(limit * 4, TagEnd(head) + kFirstHead));
  }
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
