// Lines of a script or a session, one at a time and never longer than a bound, from a file never
// larger than a bound: a damaged or hostile file cannot make the reader hold more than one
// bounded line, nor run longer than its bounded size calls for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace kl {

class LineReader {
 public:
  // The longest line read: a session's fullest line (a checkpoint with every value) takes about 5 kB.
  static constexpr size_t kMaxLength = 64 * 1024;
  // The most a file may hold, once uncompressed: about three hours of the busiest play recorded
  // (5.7 kB a second), which plays back headless in a few seconds. The recorder ends a session
  // whole before it grows past this.
  static constexpr int64_t kMaxBytes = int64_t{64} * 1024 * 1024;

  enum class Result {
    Line,
    End,
    TooLong,     // a line past kMaxLength
    TooLarge,    // the file goes on past kMaxBytes
    Unreadable,  // the system could not read on (why(): its reason), told by the stream's buffer
                 // as an std::ios_base::failure from its reads
  };

  explicit LineReader(std::istream& in) : in_(in) {}
  // The next line, without its end of line (a "\r" before it is dropped too).
  Result Next(std::string& line);
  // The number of the line last read, from 1.
  int64_t Number() const { return number_; }
  // Whether the line last read ended with an end of line (the last line of a file may not).
  bool Complete() const { return complete_; }
  // Why the file could not be read on, in the system's words.
  const std::string& why() const { return why_; }

 private:
  Result Read(std::string& line);

  std::istream& in_;
  int64_t number_ = 0;
  int64_t bytes_ = 0;
  bool complete_ = true;
  std::string why_;
};

// A short printable form of text from a file, for a message: controls and bytes past ASCII as "?".
std::string Printable(const std::string& text, size_t limit = 40);

}  // namespace kl
