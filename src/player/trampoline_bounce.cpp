// (to be written)
#include "player/trampoline_bounce.h"

#include "form/form.h"

namespace kl {

void TrampolinaTimerTimer(TForm1&) {}

}  // namespace kl
