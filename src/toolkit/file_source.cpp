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

void FileSource::ForEachPart(const std::string& path, size_t part,
                             const std::function<void(const uint8_t* data, size_t size)>& take) const {
  for (uint64_t at = 0;;) {
    const std::vector<uint8_t> bytes = ReadPart(path, at, part);
    if (!bytes.empty()) take(bytes.data(), bytes.size());
    if (bytes.size() < part) return;
    at += bytes.size();
  }
}

namespace {

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
  throw GameError("Cannot open file \"" + FullPath(path) + "\". " + reason);
}
[[noreturn]] void CannotOpen(const std::string& path, int err) { CannotOpen(path, std::strerror(err)); }

// What the path names, asked of the system before the file is opened: only a regular file of at most
// the longest game file's length is opened at all. A FIFO would hold the game in the open until a
// writer came, and a device (a link to /dev/zero) never ends. Returns the file's length.
uint64_t CheckedLength(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) CannotOpen(path, ec.value());
  if (fs::is_directory(status)) CannotOpen(path, EISDIR);
  if (!fs::is_regular_file(status)) CannotOpen(path, "Is not a regular file");
  const uintmax_t length = fs::file_size(path, ec);
  if (ec) CannotOpen(path, ec.value());
  if (length > kMostGameFileBytes) CannotOpen(path, EFBIG);
  return length;
}

// At most `limit` bytes from `offset` on. A file may say it is shorter than it reads (the system's
// own files under /proc say 0), so the read itself stops past the longest game file too.
std::vector<uint8_t> ReadFromDisk(const std::string& path, uint64_t offset, size_t limit) {
  const uint64_t length = CheckedLength(path);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) CannotOpen(path, errno);
  // No buffer of the stream's own: a pose picture is read at every step, and this keeps its read
  // to one call to the system (and one more that finds the end).
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::vector<uint8_t> bytes;
  if (offset > 0 && (offset > length || std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0)) {
    std::fclose(f);
    return bytes;
  }
  const uint64_t most = kMostGameFileBytes + 1 - std::min(offset, kMostGameFileBytes);
  const size_t want = static_cast<size_t>(std::min<uint64_t>(limit, most));
  uint8_t buf[65536];
  while (bytes.size() < want) {
    const size_t chunk = std::min(sizeof buf, want - bytes.size());
    const size_t n = std::fread(buf, 1, chunk, f);
    bytes.insert(bytes.end(), buf, buf + n);
    if (n < chunk) break;
  }
  const bool failed = std::ferror(f);
  const int err = errno;
  std::fclose(f);
  if (failed) CannotOpen(path, err);
  if (offset + bytes.size() > kMostGameFileBytes) CannotOpen(path, EFBIG);
  return bytes;
}

std::vector<uint8_t> PartOf(const std::vector<uint8_t>& all, uint64_t offset, size_t limit) {
  if (offset >= all.size()) return {};
  const size_t from = static_cast<size_t>(offset), n = std::min(limit, all.size() - from);
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

}  // namespace

std::vector<uint8_t> DiskFiles::Read(const std::string& path) const { return ReadFromDisk(path, 0, SIZE_MAX); }

std::vector<uint8_t> DiskFiles::ReadHead(const std::string& path, size_t limit) const {
  return ReadFromDisk(path, 0, limit);
}

std::vector<uint8_t> DiskFiles::ReadPart(const std::string& path, uint64_t offset, size_t limit) const {
  return ReadFromDisk(path, offset, limit);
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
    const bool ended = head.size() < limit;  // the file's end
    it = held_.insert_or_assign(path, Held{std::make_shared<const std::vector<uint8_t>>(std::move(head)), false, ended})
             .first;
  }
  return PartOf(*it->second.bytes, 0, limit);
}

std::vector<uint8_t> HeldDiskFiles::ReadPart(const std::string& path, uint64_t offset, size_t limit) const {
  auto it = held_.find(path);
  if (it != held_.end() && it->second.whole) return PartOf(*it->second.bytes, offset, limit);
  return disk_.ReadPart(path, offset, limit);
}

const std::vector<uint8_t>& MemoryFiles::Held(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) CannotOpen(path, ENOENT);
  if (it->second.size() > kMostGameFileBytes) CannotOpen(path, EFBIG);
  return it->second;
}

std::vector<uint8_t> MemoryFiles::Read(const std::string& path) const { return Held(path); }

std::vector<uint8_t> MemoryFiles::ReadHead(const std::string& path, size_t limit) const {
  return PartOf(Held(path), 0, limit);
}

std::vector<uint8_t> MemoryFiles::ReadPart(const std::string& path, uint64_t offset, size_t limit) const {
  return PartOf(Held(path), offset, limit);
}

}  // namespace kl
