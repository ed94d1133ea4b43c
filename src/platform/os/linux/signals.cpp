// POSIX signals: SIGHUP and SIGQUIT passed on as SIGTERM, SIGPIPE ignored.
#include "platform/os/signals.h"

#include <signal.h>

namespace kl {

namespace {

// raise() is safe in a handler: SDL's own SIGTERM handler then asks the loop to quit.
void AsTerminate(int) { raise(SIGTERM); }

}  // namespace

void HearEndingSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  struct sigaction pass {};
  pass.sa_handler = AsTerminate;
  sigemptyset(&pass.sa_mask);
  pass.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &pass, nullptr);
  sigaction(SIGQUIT, &pass, nullptr);
}

}  // namespace kl
