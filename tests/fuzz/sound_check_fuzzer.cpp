// Random files through the sound check: each is a sound, or gets one of the check's own texts, and
// the same bytes get the same verdict from the disk and from memory. Anything else (a crash, a
// sanitizer report, another exception, a read that holds on) is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/error.h"
#include "toolkit/file_source.h"
#include "toolkit/sound_channel.h"

namespace {

// One scratch folder for the whole run, removed at exit.
char folder[] = "/tmp/kladivo-fuzz-sound-XXXXXX";

const std::string& Folder() {
  static const std::string name = [] {
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] { rmdir(folder); });
    return std::string(folder);
  }();
  return name;
}

// The check's verdict: "" for a sound, else the text it raised.
std::string Verdict(const kl::FileSource& files, const std::string& path) {
  try {
    kl::CheckSoundFile(files, path);
  } catch (const kl::GameError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/sound.mp3";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  static const kl::DiskFiles disk;
  kl::MemoryFiles memory;
  memory.Put(path, std::vector<uint8_t>(data, data + size));
  const std::string fromDisk = Verdict(disk, path), fromMemory = Verdict(memory, path);
  const std::string name = "The sound file \"" + path + "\" is ";
  if (fromDisk != fromMemory) std::abort();
  if (!fromDisk.empty() && fromDisk != name + "empty" && fromDisk != name + "not MP3 data" &&
      fromDisk != name + "damaged") {
    std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
