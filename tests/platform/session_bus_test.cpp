// The session's bus is looked for where libdbus itself would find it; with none in sight the game
// starts without D-Bus rather than have libdbus fork it to launch a bus of its own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/session_bus.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

// A folder standing in for $XDG_RUNTIME_DIR, holding at "bus" what the case asks for.
class RuntimeDir {
 public:
  enum class Bus { None, Socket, PlainFile, Folder };
  explicit RuntimeDir(Bus bus) : dir_(fs::temp_directory_path() / ("kladivo-bus-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path busPath = dir_ / "bus";
    if (bus == Bus::PlainFile) std::ofstream(busPath) << "not a socket";
    if (bus == Bus::Folder) fs::create_directory(busPath);
    if (bus == Bus::Socket) {
      fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      busPath.string().copy(a.sun_path, sizeof a.sun_path - 1);
      EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
  }
  ~RuntimeDir() {
    if (fd_ >= 0) close(fd_);
    fs::remove_all(dir_);
  }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
  int fd_ = -1;
};

TEST(SessionBus, FoundByItsAddressOrTheSessionsSocketOnly) {
  using Bus = RuntimeDir::Bus;
  struct Case {
    const char* name;
    const char* address;
    bool runtimeDirSet;
    Bus bus;
    bool findable;
  } const cases[] = {
      {"an address", "unix:path=/run/user/1000/bus", false, Bus::None, true},
      {"an address, and a socket too", "unix:path=/elsewhere", true, Bus::Socket, true},
      {"no address, the session's socket", nullptr, true, Bus::Socket, true},
      {"an empty address, the session's socket", "", true, Bus::Socket, true},
      {"no address, no socket", nullptr, true, Bus::None, false},
      {"no address, a plain file named bus", nullptr, true, Bus::PlainFile, false},
      {"no address, a folder named bus", nullptr, true, Bus::Folder, false},
      {"an empty address, no runtime folder", "", false, Bus::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RuntimeDir dir(c.bus);
    const std::string runtime = dir.path();
    EXPECT_EQ(SessionBusFindable(c.address, c.runtimeDirSet ? runtime.c_str() : nullptr), c.findable);
  }
  EXPECT_FALSE(SessionBusFindable(nullptr, ""));
}

}  // namespace
}  // namespace kl
