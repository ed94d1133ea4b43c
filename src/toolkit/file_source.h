// Where the game's files are read from: the disk, rooted at the working directory, or files held in
// memory for tests. The form is given one beside its sound output; every picture and sound check
// reads through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kl {

class FileSource {
 public:
  virtual ~FileSource() = default;
  // The whole file. A file that cannot be read raises GameError
  //   Cannot open file "<full path>". <system reason>
  virtual std::vector<uint8_t> Read(const std::string& path) const = 0;
  // The same, shared: a source that holds its files hands out the same bytes at every read, so a
  // reader that kept them from an earlier read knows them unchanged without comparing.
  virtual std::shared_ptr<const std::vector<uint8_t>> ReadShared(const std::string& path) const {
    return std::make_shared<const std::vector<uint8_t>>(Read(path));
  }
  // At most `limit` bytes from the file's start, fewer for a shorter file. Only a file that cannot be
  // opened raises; one that opens but fails to read (a folder) gives the bytes read before, so none.
  virtual std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const = 0;
};

// The real files, named relative to the working directory.
class DiskFiles final : public FileSource {
 public:
  std::vector<uint8_t> Read(const std::string& path) const override;
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override;
};

// The real files, each read from the disk once and then held, for the replay: nothing changes the
// game's folder while a script plays, and a pose picture is read at every step. A file that cannot
// be opened is tried again at every read, with the disk's text.
class HeldDiskFiles final : public FileSource {
 public:
  std::vector<uint8_t> Read(const std::string& path) const override;
  std::shared_ptr<const std::vector<uint8_t>> ReadShared(const std::string& path) const override;
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override;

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
// same text the disk gives for a missing file.
class MemoryFiles final : public FileSource {
 public:
  void Put(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }
  bool Remove(const std::string& path) { return files_.erase(path) > 0; }
  bool Has(const std::string& path) const { return files_.count(path) > 0; }
  std::vector<uint8_t> Read(const std::string& path) const override;
  std::vector<uint8_t> ReadHead(const std::string& path, size_t limit) const override;

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
};

// The full path the system would open for a relative name, as the error text shows it.
std::string FullPath(const std::string& path);

}  // namespace kl
