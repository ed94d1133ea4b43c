// A session's file as the system has it. Read: the path checked for what it is before a byte is
// read (a regular file, not larger than asked), then read plain or gzip-compressed. Written:
// never over an existing file; plain, or gzip-compressed for a name ending in ".gz"; each write
// whole lines, and after a failed write the file ends at its last whole line.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace kl {

// `path` opened to read from, or null with `problem` set to why not in a player's words ("it is
// a folder", "No such file or directory"). A read error later, or damaged compressed data, comes
// out of the stream's reads as an std::ios_base::failure whose what() is the reason alone;
// compressed data that stops short reads as the end of the file.
std::unique_ptr<std::istream> OpenFileToRead(const std::string& path, int64_t largest, std::string& problem);
// Standard input, plain or gzip-compressed, read the same way.
std::unique_ptr<std::istream> StandardInputToRead();

// A file the game writes whole lines into.
class NewFile {
 public:
  virtual ~NewFile() = default;
  // Hands whole lines to the system; false once a write failed: from then on nothing more is
  // written, and what was written ends at its last whole line.
  virtual bool Write(std::string_view lines) = 0;
  // After the last lines (a compressed file's closing block); false when that failed.
  virtual bool Close() = 0;
  // Why a write failed, in the system's words ("No space left on device").
  virtual std::string Failure() const = 0;
};

// A new file at `path` (gzip-compressed when the name ends in ".gz"), or null with `problem`
// set. An existing regular file is never opened: "it already exists". A pipe or a character
// device (a terminal, /dev/null) is written as it is.
std::unique_ptr<NewFile> CreateNewFile(const std::string& path, std::string& problem);

// `path` as the player meant it: a relative path taken against `startFolder` (the folder the
// player started the game from, which a launcher passes on), else against the working folder.
std::string PlayerPath(const std::string& path, const std::string& startFolder);
// Whether `path` names a file directly inside the working folder (the game's own files' folder
// where the game runs).
bool InWorkingFolder(const std::string& path);

}  // namespace kl
