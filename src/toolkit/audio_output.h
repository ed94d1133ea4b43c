// What the sound channels need from the platform: a player per channel that opens a file and plays it.
#pragma once

#include <string>

namespace kl {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the file as the channel's new device, synchronously. Raises GameError with the sound
  // system's text when it cannot.
  virtual void Open(int channel, const std::string& path) = 0;
  // Closes the channel's device, stopping its sound. Never fails.
  virtual void Close(int channel) = 0;
  // Starts the open device from its beginning and returns at once; a failure is silent.
  virtual void Play(int channel) = 0;
  // Stops every sound and frees what the channels hold (the program's end). Never fails.
  virtual void CloseAll() {}
};

// Plays nothing; used where no sound device exists.
class SilentAudio : public AudioOutput {
 public:
  void Open(int, const std::string&) override {}
  void Close(int) override {}
  void Play(int) override {}
};

}  // namespace kl
