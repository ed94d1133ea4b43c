// Message text rules and the one-box-at-a-time reporting.
#include "toolkit/error_report.h"

#include <cctype>

namespace kl {

// Prepares error text and decides which reports open a box. Report counts each message and logs it
// if there is a log, then opens a box only when none is open and the same shown text was not
// closed less than kQuietMs ago. BoxClosed records that closing time, so the two must be called as
// a pair.
std::string ShownMessage(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string BoxTitle(const std::string& programPath) {
  std::string name = programPath;
  auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  auto dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  // Starts at 1 to keep the first letter's case: "GAME.EXE" gives "Game".
  for (size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

void ErrorReporter::Report(const std::string& message, int64_t now) {
  const std::string shown = ShownMessage(message);
  ++reported_;
  if (log_) *log_ << title_ << ": " << shown << std::endl;
  auto closed = closedAt_.find(shown);
  if (!boxOpen_ && !(closed != closedAt_.end() && now - closed->second < kQuietMs)) {
    boxOpen_ = true;
    openMessage_ = shown;
    if (boxes_) boxes_->Show(title_, shown);
  }
  // Last, so that a listener that closes the box at once (the replay) finds it open.
  if (onReport) onReport(shown, now);
}

void ErrorReporter::BoxClosed(int64_t now) {
  if (!boxOpen_) return;
  boxOpen_ = false;
  // Keeps the map from growing without end; the forgotten messages can then show again at once.
  if (closedAt_.size() > 256) closedAt_.clear();
  closedAt_[openMessage_] = now;
  if (onBoxClosed) onBoxClosed(now);
}

}  // namespace kl
