// The session's lines as the game meets its events.
#include "session/session_recorder.h"

#include "app/game_probe.h"
#include "app/version.h"
#include "session/game_file_digests.h"
#include "session/line_reader.h"
#include "session/script_runner.h"
#include "session/state_fields.h"

namespace kl {

namespace {

// Room kept for the last pass and the end: a pass that drains a full queue of input (SDL holds
// 65,535 events) writes about 1.3 MB, the full state and the end line a few kB.
constexpr int64_t kEndRoom = 4 * 1024 * 1024;

}  // namespace

SessionRecorder::SessionRecorder(Game& game, std::ostream& out) : SessionRecorder(game, *new StreamOutput(out)) {
  // The delegated constructor has bound out_ to the new StreamOutput; from here ownOut_ holds it,
  // so it is freed with the recorder. An output passed in by the caller is never put in ownOut_.
  ownOut_.reset(&out_);
}

static_assert(SessionRecorder::kLargestSession == LineReader::kMaxBytes, "a playback reads what is recorded");

SessionRecorder::SessionRecorder(Game& game, SessionOutput& out, int64_t largest)
    : game_(game),
      form_(GameProbe::Form(game)),
      out_(out),
      largest_(largest),
      outerSizeSets_(GameProbe::Form(game).window.OuterSizeSets) {
  buffer_ = "session " + std::to_string(kSessionFormat) + " kladivo " + kVersion + "\n";
  for (const std::string& name : GameFileNames())
    buffer_ += "file " + GameFileDigest(form_.files, name) + " " + EncodeText(name) + "\n";
  if (form_.fixedSeed) Line(game_.Now(), "seed " + std::to_string(*form_.fixedSeed));
  if (game_.reporter().BoxOpen()) Line(game_.Now(), "box-opened");  // opened by the game's creation
  // Every value goes out once here, since later checkpoints write only what changed from it.
  Check(true);
  lastCheckAt_ = game_.Now();
  Settled();
  // Comes last, so that no event reaches the recorder before the header and first checkpoint are
  // out.
  game_.Listen(this);
}

// Only detaches from the game. Without an earlier End() the session has no end line, and a
// playback reports it as Cut.
SessionRecorder::~SessionRecorder() { game_.Listen(nullptr); }

void SessionRecorder::KeyGiven(uint16_t virtualKey) { Event("key " + std::to_string(virtualKey)); }

void SessionRecorder::MouseMoveGiven(int32_t x, int32_t y) {
  Event("move " + std::to_string(x) + " " + std::to_string(y));
}

void SessionRecorder::MousePressGiven(int32_t x, int32_t y, bool left) {
  Event("press " + std::to_string(x) + " " + std::to_string(y) + (left ? " left" : " right"));
}

void SessionRecorder::MouseReleaseGiven(int32_t x, int32_t y, bool left) {
  Event("release " + std::to_string(x) + " " + std::to_string(y) + (left ? " left" : " right"));
}

// Only noted here: WritePending puts the line after the event that was running when the box
// opened.
void SessionRecorder::BoxOpened() { boxOpened_ = true; }

void SessionRecorder::BoxClosed(int64_t now) { Event("box-closed " + std::to_string(now)); }

// Holds the new event back until the next one or Settled(), so that a seed its handler draws can
// still go before it.
void SessionRecorder::Event(std::string command) {
  if (ended_) return;
  WritePending(pending_.size());
  pendingAt_ = game_.Now();
  pendingTicks_ = false;
  pending_.push_back(std::move(command));
}

void SessionRecorder::TickDelivered(const std::string& timer) {
  if (ended_) return;
  // Ticks at one millisecond share a line: A and B at 500 give "@500 tick A B". A later time, or
  // an input between them, starts a new line.
  if (!pendingTicks_ || pendingAt_ != game_.Now()) {
    WritePending(pending_.size());
    pendingAt_ = game_.Now();
    pendingTicks_ = true;
  }
  pending_.push_back(timer);
}

// The seed goes before the event whose handler drew it: the playback sets it before running that.
void SessionRecorder::SeedDrawn(uint32_t seed) {
  if (ended_) return;
  if (pending_.empty()) {
    Line(game_.Now(), "seed " + std::to_string(seed));
    return;
  }
  // The last pending entry is the one running. If B draws seed 7 after A ticked at 500, the lines
  // are "@500 tick A", "@500 seed 7", "@500 tick B".
  std::string running = pending_.back();
  pending_.pop_back();
  WritePending(pending_.size());
  Line(pendingAt_, "seed " + std::to_string(seed));
  pending_.push_back(std::move(running));
}

void SessionRecorder::WritePending(size_t count) {
  if (count == 0) return;
  if (pendingTicks_) {
    std::string line = "tick";
    for (size_t i = 0; i < count; ++i) line += " " + pending_[i];
    Line(pendingAt_, line);
  } else {
    for (size_t i = 0; i < count; ++i) Line(pendingAt_, pending_[i]);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
  const FormWindow& w = form_.window;
  // Compares the count of requests, not the size. Several requests within one batch give one line,
  // with the size they ended at.
  if (w.OuterSizeSets != outerSizeSets_) {
    outerSizeSets_ = w.OuterSizeSets;
    Line(pendingAt_, "outer-size " + std::to_string(w.Width) + " " + std::to_string(w.Height));
  }
  if (boxOpened_) {
    boxOpened_ = false;
    Line(pendingAt_, "box-opened");
  }
}

void SessionRecorder::Line(int64_t at, const std::string& command) {
  buffer_ += "@" + std::to_string(at) + " " + command + "\n";
  bufferUpTo_ = at;
}

void SessionRecorder::Send() {
  if (buffer_.empty()) return;
  if (!failed_) {
    if (out_.Write(buffer_)) {
      written_ += static_cast<int64_t>(buffer_.size());
      writtenUpTo_ = bufferUpTo_;
    } else {
      failed_ = true;
      stopReason_ = out_.Failure();
      TellStop();
    }
  }
  // Cleared after a failure too, so the buffer doesn't grow while the game plays on.
  buffer_.clear();
}

// Tells once. A reason met before onStopped is set stays in stopReason_ until a later call.
void SessionRecorder::TellStop() {
  if (told_ || stopReason_.empty() || !onStopped) return;
  told_ = true;
  onStopped(writtenUpTo_, stopReason_);
}

void SessionRecorder::Check(bool full) {
  const std::vector<StateField> state = ReadState(form_);
  std::string line = "check " + DigestText(StateDigest(state));
  // Values are compared by position, so ReadState must give the same fields in the same order each
  // time. The digest covers the whole state, even where few values are written.
  lastState_.resize(state.size());
  for (size_t i = 0; i < state.size(); ++i) {
    std::string token = state[i].Token();
    if (full || token != lastState_[i]) line += " " + state[i].name + "=" + token;
    lastState_[i] = std::move(token);
  }
  Line(game_.Now(), line);
}

void SessionRecorder::Settled() {
  TellStop();  // a failure met before anyone listened (the header, written as the recorder starts)
  if (ended_) return;
  WritePending(pending_.size());
  if (game_.Now() - lastCheckAt_ >= kCheckEveryMs) {
    Check(false);
    lastCheckAt_ = game_.Now();
  }
  // Stops while there is still room for the ending: with a bound of 64 MiB, once the text passes
  // 60 MiB.
  if (written_ + static_cast<int64_t>(buffer_.size()) + kEndRoom > largest_) {
    End();
    // A write that failed inside End() has already left its own reason, which is kept.
    if (stopReason_.empty())
      stopReason_ = "it reached " + std::to_string((largest_ - kEndRoom) >> 20) +
                    " MiB, about the most a session holds (" + std::to_string(largest_ >> 20) +
                    " MiB); it has its end and plays back whole";
    TellStop();
    return;
  }
  Send();
}

void SessionRecorder::End() {
  if (ended_) return;
  WritePending(pending_.size());
  Check(true);
  Line(game_.Now(), "end");
  Send();
  ended_ = true;
  // Close() runs even after a failed write, but its failure does not replace the earlier reason.
  if (!out_.Close() && !failed_) {
    failed_ = true;
    stopReason_ = out_.Failure();
  }
  TellStop();
}

}  // namespace kl
