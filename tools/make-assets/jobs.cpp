// Matches every file the game reads to its drawing or composition, and writes them all.
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "art.h"
#include "assets.h"
#include "file_writers.h"
#include "form/common_files.h"
#include "form/file_catalog.h"
#include "form/level_table.h"
#include "form/poses.h"
#include "sound.h"

namespace kl::art {

namespace {

// The tunes are five minutes long and mono: at an average of 40 kbit/s each is about 1.5 MB and
// still clear (the encoder keeps everything below about 11 kHz, where these instruments play); at
// the effects' 96 kbit/s the five would add 18 MB to the package.
constexpr int kMusicKbps = 40;

// The length test comes first because the sizes are unsigned: for a name shorter than the tail the
// subtraction would wrap round, and compare would throw. With "a.bmp" and ".bmp" it compares from
// position 5 - 4 = 1.
bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Draws nothing yet: it returns a closure that holds its numbers by value, so it can run later on
// another thread, after p is gone. The first name that matches wins.
std::function<Canvas()> DrawerFor(const PictureFile& p) {
  const std::string& n = p.name;
  const int w = p.width, h = p.height;
  if (n == kMapPicture) return [=] { return DrawMap(w, h); };
  if (n == kEndPicture) return [=] { return DrawEnd(w, h); };
  if (n == kTrampolinePicture) return [=] { return DrawTrampoline(w, h); };
  if (n == kHealthBarPicture) return [=] { return DrawHealthBar(w, h); };
  if (n == kCoinIconPicture) return [=] { return DrawCoinIcon(w, h); };
  if (n == kCoinPicture) return [=] { return DrawCoin(w, h); };
  if (n == kBulletRightPicture) return [=] { return DrawBullet(true, w, h); };
  if (n == kBulletLeftPicture) return [=] { return DrawBullet(false, w, h); };
  for (int i = 0; i < kPoseCount; ++i)
    if (n == kPoseFiles[i]) return [=] { return DrawPose(i, w, h); };
  for (const LevelRow& r : kLevels) {
    const int l = r.level;
    if (n == r.background) return [=] { return DrawBackground(l, w, h); };
    if (n == r.platform) return [=] { return DrawPlatform(l, w, h); };
    if (n == r.hammer) return [=] { return DrawHammer(l, w, h); };
    if (n == r.enemy) return [=] { return DrawEnemy(l, w, h); };
    if (n == r.wall) return [=] { return DrawWall(l, w, h); };
  }
  // Thrown while the job list is being built, so GenerateAll stops before it starts a thread or
  // writes a file.
  throw std::runtime_error("no drawing for " + n);
}

std::function<Samples()> ComposerFor(const std::string& n) {
  if (n == kShotSound) return [] { return ComposeShot(); };
  if (n == kLaserShotSound) return [] { return ComposeLaserShot(); };
  if (n == kCoinSound) return [] { return ComposeCoin(); };
  if (n == kTrampolineSound) return [] { return ComposeTrampoline(); };
  for (const LevelRow& r : kLevels) {
    const int l = r.level;
    if (n == r.music) return [=] { return ComposeMusic(l); };
    if (n == r.hammerLanding) return [=] { return ComposeHammerLanding(l); };
    if (n == r.enemyVoice) return [=] { return ComposeEnemyVoice(l); };
    // Where one file serves both the hit and the death, the death's cry is the one we make.
    if (n == r.enemyDeath) return [=] { return ComposeEnemyDeath(l); };
    if (n == r.enemyHit) return [=] { return ComposeEnemyHit(l); };
  }
  throw std::runtime_error("no composition for " + n);
}

// Decides two things for a sound: its bit rate in SoundJobs and its place in GenerateAll's queue.
bool IsMusic(const std::string& n) {
  for (const LevelRow& r : kLevels)
    if (n == r.music) return true;
  return false;
}

}  // namespace

std::vector<PictureJob> PictureJobs() {
  std::vector<PictureJob> jobs;
  for (const PictureFile& p : AllPictureFiles()) jobs.push_back({p.name, p.width, p.height, p.keyed, DrawerFor(p)});
  return jobs;
}

std::vector<SoundJob> SoundJobs() {
  std::vector<SoundJob> jobs;
  for (const std::string& n : AllSoundFiles()) jobs.push_back({n, IsMusic(n) ? kMusicKbps : 96, ComposerFor(n)});
  return jobs;
}

// Returns how many writes reported a change. The calling thread works too, so with threads at 1 or
// less everything runs on it alone.
int GenerateAll(const std::string& folder, int threads) {
  std::vector<std::function<bool()>> work;
  // The long tunes first, so the two cores finish together.
  for (SoundJob& j : SoundJobs()) {
    // j is captured by copy, since the list it refers to is gone once this loop ends.
    auto run = [j, folder] {
      Samples s = j.compose();
      return WriteIfChanged(folder + "/" + j.name, EncodeMp3(s, j.kbps));
    };
    // Inserting at the front puts the tunes in reverse of their listed order; the effects keep
    // theirs behind them.
    if (IsMusic(j.name))
      work.insert(work.begin(), run);
    else
      work.push_back(run);
  }
  for (PictureJob& j : PictureJobs()) {
    work.push_back([j, folder] {
      const Canvas c = j.draw();
      // Checked before encoding, so a drawing of the wrong size fails its job and leaves its file
      // unwritten.
      if (c.w != j.width || c.h != j.height) throw std::runtime_error("wrong size drawn for " + j.name);
      const auto rgb = Flatten(c, j.keyed);
      const Bytes bytes = EndsWith(j.name, ".bmp") ? EncodeBmp(c.w, c.h, rgb) : EncodeJpeg(c.w, c.h, rgb);
      return WriteIfChanged(folder + "/" + j.name, bytes);
    });
  }
  // Each worker claims a job by raising this counter, so no job runs twice. With 3 jobs and 2
  // workers, 0, 1 and 2 are handed out once, then 3 and 4 end the loops. The list itself needs no
  // lock, as it no longer changes.
  std::atomic<size_t> next{0};
  std::atomic<int> changed{0};
  std::mutex failMutex;
  std::exception_ptr failure;
  auto worker = [&] {
    for (size_t i; (i = next++) < work.size();) {
      // An exception that left a thread's function would end the program. Caught per job, it lets
      // the remaining jobs run; the first one caught is kept.
      try {
        if (work[i]()) ++changed;
      } catch (...) {
        std::lock_guard<std::mutex> lock(failMutex);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // Joining must come before failure is read without its lock, and before the locals the workers
  // hold by reference go away.
  for (std::thread& t : pool) t.join();
  // On failure the count is lost, but files already written stay.
  if (failure) std::rethrow_exception(failure);
  return changed;
}

}  // namespace kl::art
