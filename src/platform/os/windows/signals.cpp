// Windows sends no POSIX signals: closing the console or the window reaches SDL as a quit.
#include "platform/os/signals.h"

namespace kl {

void HearEndingSignals() {}

}  // namespace kl
