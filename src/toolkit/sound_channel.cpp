// PlaySound and the check that every sound file passes before it is opened.
#include "toolkit/sound_channel.h"

#include <cstring>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/file_source.h"

namespace kl {

namespace {

// An MPEG audio frame header: 11 sync bits, a version other than "reserved", layer I-III,
// a bitrate index other than 15 and a sample-rate index other than 3.
bool IsMpegFrameHeader(const uint8_t* h) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  if (((h[1] >> 3) & 3) == 1) return false;
  if (((h[1] >> 1) & 3) == 0) return false;
  if ((h[2] >> 4) == 15) return false;
  if (((h[2] >> 2) & 3) == 3) return false;
  return true;
}

}  // namespace

void CheckSoundFile(const std::string& path) {
  const std::vector<uint8_t> head = Files().ReadHead(path, 4096);
  const size_t n = head.size();
  if (n == 0) throw GameError("The sound file \"" + path + "\" is empty");
  size_t pos = 0;
  if (n >= 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
    // Skip the ID3v2 tag: its size is a 28-bit syncsafe number after the 10-byte header.
    size_t tag = (size_t(head[6] & 0x7F) << 21) | (size_t(head[7] & 0x7F) << 14) |
                 (size_t(head[8] & 0x7F) << 7) | size_t(head[9] & 0x7F);
    pos = 10 + tag;
    if (pos + 4 > n) return;  // a long tag: leave the frames to the player
  }
  for (; pos + 4 <= n; ++pos) {
    if (IsMpegFrameHeader(&head[pos])) return;
  }
  throw GameError("The sound file \"" + path + "\" is not in a format the sound system can play");
}

void PlaySound(SoundChannel& channel, AudioOutput& audio, const std::string& path) {
  channel.FileName = path;
  if (channel.deviceOpen) {
    audio.Close(channel.index);
    channel.deviceOpen = false;
  }
  CheckSoundFile(channel.FileName);
  audio.Open(channel.index, channel.FileName);
  channel.deviceOpen = true;
  audio.Play(channel.index);
}

}  // namespace kl
