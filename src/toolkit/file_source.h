// Where the game's files are read from: the disk, rooted at the working directory, or files held in
// memory for tests. The form is given one beside its sound output; every picture and sound check
// reads through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kl {

// No game file is longer than this: the largest picture the game draws (4096 x 4096 pixels at 32
// bits, 64 MiB, picture_limit.h) and an hour of music fit within it. A longer file is refused
// before any of it is read, whatever part of it is asked for.
constexpr uint64_t kMostGameFileBytes = uint64_t{80} * 1024 * 1024;

// Every read raises GameError
//   Cannot open file "<full path>". <system reason>
// for a file that is missing or cannot be read, for a path that is not a regular file ("Is a
// directory"; "Is not a regular file" for a device, a FIFO or a socket, which are never opened, so
// that none can hold the game), and for a file longer than kMostGameFileBytes ("File too large").
class FileSource {
 public:
  virtual ~FileSource() = default;
  // The whole file.
  virtual std::vector<uint8_t> Read(const std::string& path) const = 0;
  // The same, shared: a source that holds its files hands out the same bytes at every read, so a
  // reader that kept them from an earlier read knows them unchanged without comparing.
  virtual std::shared_ptr<const std::vector<uint8_t>> ReadShared(const std::string& path) const {
    return std::make_shared<const std::vector<uint8_t>>(Read(path));
  }
  // At most `limit` bytes from the file's start, fewer for a shorter file.
  virtual std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const = 0;
  // At most `limit` bytes from `offset` on; none from past the file's end.
  virtual std::vector<uint8_t> ReadPart(const std::string& path, uint64_t offset, size_t limit) const = 0;

  // The whole file handed to `take` in order, part by part, each of at most `part` bytes: a long file
  // is never held whole. An empty file gives no part.
  void ForEachPart(const std::string& path, size_t part,
                   const std::function<void(const uint8_t* data, size_t size)>& take) const;
};

// The real files, named relative to the working directory.
class DiskFiles final : public FileSource {
 public:
  std::vector<uint8_t> Read(const std::string& path) const override;
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override;
  std::vector<uint8_t> ReadPart(const std::string& path, uint64_t offset, size_t limit) const override;
};

// The real files, each read from the disk once and then held, for the replay: nothing changes the
// game's folder while a script plays, and a pose picture is read at every step. A file that cannot
// be opened is tried again at every read, with the disk's text.
class HeldDiskFiles final : public FileSource {
 public:
  std::vector<uint8_t> Read(const std::string& path) const override;
  std::shared_ptr<const std::vector<uint8_t>> ReadShared(const std::string& path) const override;
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override;
  // From the held copy where the whole file is held, else from the disk.
  std::vector<uint8_t> ReadPart(const std::string& path, uint64_t offset, size_t limit) const override;

 private:
  struct Held {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    bool whole = false;  // read by Read; else a head, which
    bool ended = false;  // came short of its limit: no more can be had
  };
  DiskFiles disk_;
  mutable std::map<std::string, Held> held_;
};

// Files held in memory under the names the game asks for. A name that is not held raises the
// same text the disk gives for a missing file, and one held longer than kMostGameFileBytes the
// disk's text for a file too large.
class MemoryFiles final : public FileSource {
 public:
  void Put(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }
  bool Remove(const std::string& path) { return files_.erase(path) > 0; }
  bool Has(const std::string& path) const { return files_.count(path) > 0; }
  std::vector<uint8_t> Read(const std::string& path) const override;
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override;
  std::vector<uint8_t> ReadPart(const std::string& path, uint64_t offset, size_t limit) const override;

 private:
  const std::vector<uint8_t>& Held(const std::string& path) const;
  std::map<std::string, std::vector<uint8_t>> files_;
};

// The full path the system would open for a relative name, as the error text shows it.
std::string FullPath(const std::string& path);

}  // namespace kl
