// The hand-over of finished frames to the present thread, with a fake surface and a fake display:
// one present at a time, the surface untouched while a present is in flight, the latest frame
// shown in the end, a wake for every frame that had to wait, and a clean stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/common/present_hand_off.h"

namespace kl {
namespace {

using namespace std::chrono_literals;

// A present that holds until the test lets it go.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false, entered = false;
  void Enter() {
    std::unique_lock<std::mutex> lock(m);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [this] { return open; });
  }
  void WaitEntered() {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 10s, [this] { return entered; })) << "the present never began";
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
};

// Counts the wakes, and lets the test wait for the next one as the loop's wait does.
struct Wakes {
  std::mutex m;
  std::condition_variable cv;
  int count = 0;
  void operator()() {
    std::lock_guard<std::mutex> lock(m);
    ++count;
    cv.notify_all();
  }
  bool WaitFor(int n) {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, 10s, [&] { return count >= n; });
  }
  int Count() {
    std::lock_guard<std::mutex> lock(m);
    return count;
  }
};

const std::vector<Area> kOnePart{Area{0, 0, 4, 4}};

TEST(PresentHandOff, WhileAPresentIsInFlightNoFrameIsWrittenAndItsEndWakesTheLoop) {
  Gate gate;
  Wakes wakes;
  int surface = 0, screen = 0;
  PresentHandOff handOff(
      [&](const std::vector<Area>&) {
        if (screen == 0) gate.Enter();  // the first present holds
        screen = surface;
        return true;
      },
      [&] { wakes(); }, true);

  ASSERT_TRUE(handOff.Offer([&] {
    surface = 1;
    return kOnePart;
  }));
  gate.WaitEntered();
  EXPECT_FALSE(handOff.Idle());
  bool written = false;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(handOff.Offer([&] {
      written = true;
      surface = 2;
      return kOnePart;
    }));
  }
  EXPECT_FALSE(written) << "the surface was written while its present was in flight";
  EXPECT_EQ(surface, 1);
  EXPECT_EQ(wakes.Count(), 0);

  gate.Open();
  ASSERT_TRUE(wakes.WaitFor(1)) << "the frame that waited got no wake";
  handOff.WaitIdle();
  EXPECT_EQ(screen, 1);
  EXPECT_EQ(handOff.Last().count, 1u);
  // The waiting frame goes now; a present nobody waited behind wakes nobody.
  ASSERT_TRUE(handOff.Offer([&] {
    surface = 2;
    return kOnePart;
  }));
  handOff.WaitIdle();
  EXPECT_EQ(screen, 2);
  EXPECT_EQ(wakes.Count(), 1);
  // A frame with nothing to send starts no present.
  EXPECT_TRUE(handOff.Offer([] { return std::vector<Area>{}; }));
  EXPECT_EQ(handOff.Last().count, 2u);
}

// The loop reads the display's events only between presents: its wait for the present's end
// gives up at the loop's next wake, saying so, and is over at once when nothing is in flight.
TEST(PresentHandOff, AWaitForThePresentsEndEndsAtItsEndOrAtTheDeadline) {
  Gate gate;
  PresentHandOff handOff(
      [&](const std::vector<Area>&) {
        gate.Enter();
        return true;
      },
      nullptr, true);
  const auto past = std::chrono::steady_clock::now() - 1s;
  EXPECT_TRUE(handOff.WaitIdleUntil(past)) << "nothing in flight, yet the wait said otherwise";

  ASSERT_TRUE(handOff.Offer([] { return kOnePart; }));
  gate.WaitEntered();
  EXPECT_FALSE(handOff.WaitIdleUntil(past));
  EXPECT_FALSE(handOff.WaitIdleUntil(std::chrono::steady_clock::now() + 20ms)) << "ended with the present held";

  std::thread opener([&] {
    std::this_thread::sleep_for(20ms);
    gate.Open();
  });
  EXPECT_TRUE(handOff.WaitIdleUntil(std::chrono::steady_clock::now() + 60s))
      << "the present's end did not end the wait";
  EXPECT_EQ(handOff.Last().count, 1u);
  opener.join();
}

// The loop's way, many times over against a display of random speed: each frame the loop has is
// offered; a refused one waits for the wake and is offered again, by then perhaps a later frame.
TEST(PresentHandOff, UnderLoadOnePresentAtATimeAndTheLatestFrameWins) {
  constexpr int kFrames = 3000;
  std::atomic<int> surface{0}, presenting{0}, writing{0};
  std::atomic<int> overlaps{0}, torn{0};
  std::vector<int> shown;  // the present thread's
  std::mt19937 random(7);
  std::uniform_int_distribution<int> micros(0, 150);
  std::vector<int> delays(kFrames + 1);
  for (int& d : delays) d = micros(random);
  Wakes wakes;
  PresentHandOff handOff(
      [&](const std::vector<Area>& parts) {
        if (presenting.fetch_add(1) != 0 || writing.load() != 0) ++overlaps;
        const int frame = surface.load();
        std::this_thread::sleep_for(std::chrono::microseconds(delays[frame]));
        if (surface.load() != frame) ++torn;
        if (parts.size() != 1 || parts[0].x1 != frame) ++torn;  // the parts handed with this frame
        shown.push_back(frame);
        presenting.fetch_sub(1);
        return true;
      },
      [&] { wakes(); }, true);

  int refused = 0, before = 0;
  auto offer = [&](int frame) {
    before = wakes.Count();
    return handOff.Offer([&] {
      if (writing.fetch_add(1) != 0 || presenting.load() != 0) ++overlaps;
      surface.store(frame);
      writing.fetch_sub(1);
      return std::vector<Area>{Area{0, 0, frame, 1}};
    });
  };
  for (int frame = 1; frame <= kFrames; ++frame) {
    if (offer(frame)) continue;
    ++refused;
    // Now and then the loop sleeps until the wake; else it goes on with a later frame.
    if (frame % 3 == 0) {
      ASSERT_TRUE(wakes.WaitFor(before + 1)) << "a refused frame got no wake, frame " << frame;
    }
  }
  // The last frame is shown in the end, however often it is refused first.
  for (int tries = 0; !offer(kFrames); ++tries) {
    ++refused;
    ASSERT_TRUE(wakes.WaitFor(before + 1)) << "the last frame got no wake";
    ASSERT_LT(tries, 100);
  }
  handOff.Stop();

  EXPECT_EQ(overlaps.load(), 0) << "two presents at once, or the surface written during one";
  EXPECT_EQ(torn.load(), 0) << "a frame changed while it was being sent";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), kFrames);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "an older frame shown after a newer one";
  EXPECT_GT(refused, 0) << "the display was never slower than the loop: nothing was tested";
  EXPECT_EQ(handOff.Last().count, shown.size());
}

TEST(PresentHandOff, StopLetsThePresentInFlightArriveThenRefusesEveryFrame) {
  for (const bool viaDestructor : {false, true}) {
    SCOPED_TRACE(viaDestructor ? "destroyed" : "stopped");
    Gate gate;
    std::atomic<bool> arrived{false}, arrivedWhenStopped{false};
    std::thread opener;
    {
      PresentHandOff handOff(
          [&](const std::vector<Area>&) {
            gate.Enter();
            arrived = true;
            return true;
          },
          nullptr, true);
      ASSERT_TRUE(handOff.Offer([] { return kOnePart; }));
      gate.WaitEntered();
      if (!viaDestructor) {
        std::thread stopper([&] {
          handOff.Stop();
          arrivedWhenStopped = arrived.load();
        });
        std::this_thread::sleep_for(20ms);  // lets Stop begin to wait; the check below holds either way
        gate.Open();
        stopper.join();
        EXPECT_TRUE(arrivedWhenStopped.load()) << "Stop returned before the present in flight ended";
        bool written = false;
        EXPECT_FALSE(handOff.Offer([&] {
          written = true;
          return kOnePart;
        }));
        EXPECT_FALSE(written);
        handOff.Stop();  // twice is harmless
        EXPECT_TRUE(handOff.Idle());
      } else {
        opener = std::thread([&] {
          std::this_thread::sleep_for(20ms);
          gate.Open();
        });
      }
    }
    // Destroyed with a present in flight: the destructor waited for it.
    EXPECT_TRUE(arrived.load());
    if (opener.joinable()) opener.join();
  }
}

// How a present ended reaches the loop, with the thread and without it (then each present runs
// at once, on the loop's own thread, and there is never anything to wake).
TEST(PresentHandOff, TheLoopLearnsHowEachPresentEnded) {
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "on the loop's thread");
    bool fail = false;
    std::thread::id ranOn;
    int wakes = 0;
    PresentHandOff handOff(
        [&](const std::vector<Area>&) {
          ranOn = std::this_thread::get_id();
          return !fail;
        },
        [&] { ++wakes; }, threaded);
    handOff.Measure(true);
    EXPECT_EQ(handOff.Threaded(), threaded);
    EXPECT_EQ(handOff.Last().count, 0u);
    for (const bool f : {false, true, false}) {
      fail = f;
      ASSERT_TRUE(handOff.Offer([] { return kOnePart; }));
      handOff.WaitIdle();
      const PresentHandOff::Outcome o = handOff.Last();
      EXPECT_EQ(o.ok, !f);
      EXPECT_GE(o.ms, 0.0);
      EXPECT_GT(o.endedUnixMs, 0);
    }
    EXPECT_EQ(handOff.Last().count, 3u);
    EXPECT_EQ(ranOn == std::this_thread::get_id(), !threaded);
    EXPECT_EQ(wakes, 0);
  }
}

}  // namespace
}  // namespace kl
