// Lines of a script or a session, one at a time and never longer than a bound: a damaged file
// cannot make the reader hold more than one bounded line.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace kl {

class LineReader {
 public:
  // The longest line read: a session's fullest line (a checkpoint with every value) takes about 5 kB.
  static constexpr size_t kMaxLength = 64 * 1024;

  enum class Result { Line, End, TooLong };

  explicit LineReader(std::istream& in) : in_(in) {}
  // The next line, without its end of line (a "\r" before it is dropped too).
  Result Next(std::string& line);
  // The number of the line last read, from 1.
  int Number() const { return number_; }
  // Whether the line last read ended with an end of line (the last line of a file may not).
  bool Complete() const { return complete_; }

 private:
  std::istream& in_;
  int number_ = 0;
  bool complete_ = true;
};

// A short printable form of text from a file, for a message: controls and bytes past ASCII as "?".
std::string Printable(const std::string& text, size_t limit = 40);

}  // namespace kl
