// Where a session's lines go as the recorder writes them: a new file the platform opened, or
// memory in a test.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace kl {

class SessionOutput {
 public:
  virtual ~SessionOutput() = default;
  // Hands whole lines to the system. False once a write failed: from then on nothing more is
  // written, and what was written ends at its last whole line.
  virtual bool Write(std::string_view lines) = 0;
  // After the last lines (a compressed file's closing block); false when that failed.
  virtual bool Close() = 0;
  // Why a write failed, in the system's words ("No space left on device").
  virtual std::string Failure() const = 0;
};

// Into a standard stream (memory in a test): a write fails when the stream does.
class StreamOutput : public SessionOutput {
 public:
  explicit StreamOutput(std::ostream& out) : out_(out) {}
  bool Write(std::string_view lines) override {
    out_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    out_.flush();
    return out_.good();
  }
  bool Close() override { return out_.good(); }
  std::string Failure() const override { return "the stream failed"; }

 private:
  std::ostream& out_;
};

}  // namespace kl
