// (to be written)
#include "player/jump.h"

#include "form/form.h"

namespace kl {

void SkokTimerTimer(TForm1&) {}

}  // namespace kl
