// How an error reaches the player: the message box's title and text rules, and the bounded
// reporting that keeps a failure repeating on every tick from piling up boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace kl {

// The message as shown: a full stop is added when its last character sorts after the full stop.
std::string ShownMessage(const std::string& message);

// The box title: the program file's name without its folder, cut at its first full stop,
// every letter after the first in lower case.
std::string BoxTitle(const std::string& programPath);

// What shows a box on screen. Show returns at once; the platform calls ErrorReporter::BoxClosed
// when the player closes the box.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Show(const std::string& title, const std::string& message) = 0;
};

// Every error is written to the log (standard error). It is shown in a box unless a box is
// already open, or the same message was shown in a box closed less than kQuietMs ago. So a
// failure that repeats on every tick gives one box, then at most one box per quiet period.
class ErrorReporter {
 public:
  static constexpr int64_t kQuietMs = 3000;

  ErrorReporter(std::string title, MessageBoxes* boxes, std::ostream* log)
      : title_(std::move(title)), boxes_(boxes), log_(log) {}

  void Report(const std::string& message, int64_t now);
  // Called with every reported message as shown, boxed or not (the replay prints them all).
  std::function<void(const std::string& shown, int64_t now)> onReport;
  void BoxClosed(int64_t now);
  // Called when the open box has been closed, with the time given to BoxClosed.
  std::function<void(int64_t now)> onBoxClosed;
  bool BoxOpen() const { return boxOpen_; }
  uint64_t Reported() const { return reported_; }

 private:
  std::string title_;
  MessageBoxes* boxes_;
  std::ostream* log_;
  bool boxOpen_ = false;
  std::string openMessage_;
  std::map<std::string, int64_t> closedAt_;  // message -> when its last box was closed
  uint64_t reported_ = 0;
};

}  // namespace kl
