// Random reads of a random path through the disk's file sources: what the path names comes from
// the first byte (a file, a folder, a FIFO with no writer, a link to a device, a link to the file,
// nothing, a sparse file longer than any game file), the reads from the next bytes, the file's
// bytes from the rest. A file reads alike from the disk, the disk held, and memory; every other
// path is refused by every read with its one text, at once. Anything else is a fault, and so is a
// read that waits (libFuzzer's timeout).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/error.h"
#include "toolkit/file_source.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder for the whole run, removed at exit.
char folder[] = "/tmp/kladivo-fuzz-files-XXXXXX";

const std::string& Folder() {
  static const std::string name = [] {
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] { fs::remove_all(folder); });
    return std::string(folder);
  }();
  return name;
}

enum Kind { kFile, kFolder, kFifo, kDevice, kLinkToFile, kMissing, kTooLong, kKinds };

// What a read gave: its bytes, or the text it raised.
struct Outcome {
  std::vector<uint8_t> bytes;
  std::string error;
  bool operator==(const Outcome& o) const { return bytes == o.bytes && error == o.error; }
};

struct Read {
  uint8_t op;  // 0 whole, 1 head, 2 part, 3 part by part
  size_t limit;
  uint64_t offset;
};

Outcome Run(const kl::FileSource& files, const std::string& path, const Read& r) {
  Outcome o;
  try {
    switch (r.op % 4) {
      case 0:
        o.bytes = files.Read(path);
        break;
      case 1:
        o.bytes = files.ReadHead(path, r.limit);
        break;
      case 2:
        o.bytes = files.ReadPart(path, r.offset, r.limit);
        break;
      default:
        files.ForEachPart(path, r.limit + 1, [&](const uint8_t* data, size_t size) {
          if (size == 0 || size > r.limit + 1) std::abort();
          o.bytes.insert(o.bytes.end(), data, data + size);
        });
        break;
    }
  } catch (const kl::GameError& e) {
    o.error = e.what();
  }
  return o;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const Kind kind = static_cast<Kind>(data[0] % kKinds);
  const size_t count = data[1] % 8;
  std::vector<Read> reads;
  size_t at = 2;
  for (size_t i = 0; i < count && at + 5 <= size; ++i, at += 5) {
    reads.push_back({data[at], size_t(data[at + 1]) << 8 | data[at + 2],
                     (uint64_t(data[at + 3]) << 8 | data[at + 4]) * (data[at] & 0x80 ? 1031 : 1)});
  }
  const uint8_t* content = data + at;
  const size_t length = size - at;

  const std::string path = Folder() + "/file.bmp", target = Folder() + "/target.bmp";
  std::error_code ec;
  fs::remove_all(path, ec);
  fs::remove(target, ec);
  std::string refusal;  // the reason every read gives, for a path that is not a file to read
  switch (kind) {
    case kFile:
      Write(path, content, length);
      break;
    case kFolder:
      fs::create_directory(path);
      refusal = "Is a directory";
      break;
    case kFifo:
      if (mkfifo(path.c_str(), 0600) != 0) std::abort();
      refusal = "Is not a regular file";
      break;
    case kDevice:
      fs::create_symlink("/dev/zero", path);
      refusal = "Is not a regular file";
      break;
    case kLinkToFile:
      Write(target, content, length);
      fs::create_symlink(target, path);
      break;
    case kMissing:
      refusal = "No such file or directory";
      break;
    default:  // kTooLong
      Write(path, content, length);
      fs::resize_file(path, kl::kMostGameFileBytes + 1 + length);
      refusal = "File too large";
      break;
  }

  static const kl::DiskFiles disk;
  const kl::HeldDiskFiles held;
  kl::MemoryFiles memory;
  const bool readable = refusal.empty();
  if (readable) memory.Put(path, std::vector<uint8_t>(content, content + length));
  const std::string refused = "Cannot open file \"" + path + "\". " + refusal;
  for (const Read& r : reads) {
    const Outcome fromDisk = Run(disk, path, r);
    if (!(Run(held, path, r) == fromDisk)) std::abort();
    if (!readable) {
      if (fromDisk.error != refused) std::abort();
      if (kind == kMissing && !(Run(memory, path, r) == fromDisk)) std::abort();
      continue;
    }
    if (!(Run(memory, path, r) == fromDisk) || !fromDisk.error.empty()) std::abort();
  }
  fs::remove_all(path, ec);
  fs::remove(target, ec);
  return 0;
}
