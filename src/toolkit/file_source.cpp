// Reading the game's files from the disk or from memory, with the one text for a file that cannot be read.
#include "toolkit/file_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "toolkit/error.h"

namespace kl {

std::string FullPath(const std::string& path) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(std::filesystem::path(path), ec);
  return ec ? path : abs.lexically_normal().string();
}

namespace {

[[noreturn]] void CannotOpen(const std::string& path, int err) {
  throw GameError("Cannot open file \"" + FullPath(path) + "\". " + std::strerror(err));
}

std::vector<uint8_t> ReadFromDisk(const std::string& path, size_t limit, bool raiseOnReadFailure) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) CannotOpen(path, errno);
  // No buffer of the stream's own: a pose picture is read at every step, and this keeps its read
  // to one call to the system (and one more that finds the end).
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  while (bytes.size() < limit) {
    const size_t want = std::min(sizeof buf, limit - bytes.size());
    const size_t n = std::fread(buf, 1, want, f);
    bytes.insert(bytes.end(), buf, buf + n);
    if (n < want) break;
  }
  bool failed = std::ferror(f);
  int err = errno;
  std::fclose(f);
  // A folder or an unreadable file opens on some systems and fails on the first read.
  if (failed && raiseOnReadFailure) CannotOpen(path, err);
  return bytes;
}

}  // namespace

std::vector<uint8_t> DiskFiles::Read(const std::string& path) const { return ReadFromDisk(path, SIZE_MAX, true); }

std::vector<uint8_t> DiskFiles::ReadHead(const std::string& path, size_t limit) const {
  return ReadFromDisk(path, limit, false);
}

std::vector<uint8_t> HeldDiskFiles::Read(const std::string& path) const { return *ReadShared(path); }

std::shared_ptr<const std::vector<uint8_t>> HeldDiskFiles::ReadShared(const std::string& path) const {
  auto it = held_.find(path);
  if (it == held_.end() || !it->second.whole) {
    it = held_.insert_or_assign(path, Held{std::make_shared<const std::vector<uint8_t>>(disk_.Read(path)), true, true})
             .first;
  }
  return it->second.bytes;
}

std::vector<uint8_t> HeldDiskFiles::ReadHead(const std::string& path, size_t limit) const {
  auto it = held_.find(path);
  if (it == held_.end() || (!it->second.ended && it->second.bytes->size() < limit)) {
    std::vector<uint8_t> head = disk_.ReadHead(path, limit);
    const bool ended = head.size() < limit;  // the file's end, or a folder that gives nothing
    it = held_.insert_or_assign(path, Held{std::make_shared<const std::vector<uint8_t>>(std::move(head)), false, ended})
             .first;
  }
  const std::vector<uint8_t>& all = *it->second.bytes;
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(limit, all.size()))};
}

std::vector<uint8_t> MemoryFiles::Read(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) CannotOpen(path, ENOENT);
  return it->second;
}

std::vector<uint8_t> MemoryFiles::ReadHead(const std::string& path, size_t limit) const {
  auto it = files_.find(path);
  if (it == files_.end()) CannotOpen(path, ENOENT);
  const std::vector<uint8_t>& all = it->second;
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(limit, all.size()))};
}

}  // namespace kl
