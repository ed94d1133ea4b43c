// Writes a session while the game runs: the header, then every input the game is given, every
// tick the timers deliver, the seed of every level set-up, the error boxes opened and closed and
// the outer sizes the game asks for, each at the game clock's milliseconds and in the order the
// game met them; a checkpoint of the state once a second, and the full state at the end. It hears
// all of it at the game's own door (GameListener), so any loop that drives a Game records. Each
// line is whole when it is handed to the system, so a killed game leaves a session that plays
// back up to its last line. A write that fails stops the session there (the game plays on); a
// session about to grow past the most a playback reads ends there, whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "session/session_output.h"

namespace kl {

class SessionRecorder : public GameListener {
 public:
  static constexpr int64_t kCheckEveryMs = 1000;
  static constexpr int64_t kLargestSession = int64_t{64} * 1024 * 1024;  // LineReader::kMaxBytes

  // Writes the header and the state as it is now (after Game::Create), and from then on listens
  // to the game.
  // The session ends, whole, before it grows past `largest` bytes (the most a playback reads).
  SessionRecorder(Game& game, SessionOutput& out, int64_t largest = kLargestSession);
  // Into a standard stream (memory in a test).
  SessionRecorder(Game& game, std::ostream& out);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void KeyGiven(uint16_t virtualKey) override;
  void MouseMoveGiven(int32_t x, int32_t y) override;
  void MousePressGiven(int32_t x, int32_t y, bool left) override;
  void MouseReleaseGiven(int32_t x, int32_t y, bool left) override;
  void TickDelivered(const std::string& timer) override;
  void SeedDrawn(uint32_t seed) override;
  void BoxOpened() override;
  void BoxClosed(int64_t now) override;
  // Writes what is pending, a checkpoint when one is due, and hands the lines to the system.
  void Settled() override;
  // The end of the session: the full state and the end line. Nothing is written after it.
  void End();
  // False once a write failed (a full disk): the game goes on, the session is cut there.
  bool ok() const { return !failed_; }

  // Told once, as it happens, when the session stops before the game does: the time of the last
  // line the file holds, and why ("No space left on device"; for a session that reached the
  // most a session holds, the limit: then it has its end and plays back whole).
  std::function<void(int64_t lastAt, const std::string& why)> onStopped;

 private:
  void Event(std::string command);
  // Writes the first `count` pending events, then what they caused that the lines must show.
  void WritePending(size_t count);
  void Line(int64_t at, const std::string& command);
  void Check(bool full);
  // Hands the buffer to the output; the first failure is told.
  void Send();
  // Tells onStopped why the session stopped, once.
  void TellStop();

  Game& game_;
  TForm1& form_;
  std::unique_ptr<SessionOutput> ownOut_;
  SessionOutput& out_;
  int64_t largest_;
  std::string buffer_;
  int64_t bufferUpTo_ = 0;  // the time of the buffer's last line
  int64_t written_ = 0;     // bytes handed to the output
  int64_t writtenUpTo_ = 0;
  bool failed_ = false;
  std::string stopReason_;
  bool told_ = false;
  // The events met at one time and not yet written; the last one's handler may still be running.
  // Ticks at one time share a line.
  int64_t pendingAt_ = 0;
  std::vector<std::string> pending_;
  bool pendingTicks_ = false;
  uint32_t outerSizeSets_;
  bool boxOpened_ = false;              // a box opened during the pending events
  std::vector<std::string> lastState_;  // each value's token at the last checkpoint
  int64_t lastCheckAt_ = 0;
  bool ended_ = false;
};

}  // namespace kl
