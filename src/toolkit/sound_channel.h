// The six sound channels MP1..MP6 and PlaySound, which opens a file anew and plays it.
#pragma once

#include <string>

#include "toolkit/audio_output.h"
#include "toolkit/file_source.h"

namespace kl {

struct SoundChannel {
  int index = 0;  // 0 .. 5 for MP1 .. MP6
  std::string FileName;
  bool deviceOpen = false;
};

// Checks that a file is a sound the game can play, as every open does, even with no sound device:
// raises GameError for a missing, unreadable, empty or non-MP3 file.
void CheckSoundFile(const FileSource& files, const std::string& path);

// Sets the file name, closes the channel's device (stopping its sound), opens the file
// synchronously (raising the sound system's error, leaving the channel closed), then starts it.
void PlaySound(SoundChannel& channel, AudioOutput& audio, const FileSource& files, const std::string& path);

}  // namespace kl
