// (to be written)
#include "combat/falling_hammer.h"

#include "form/form.h"

namespace kl {

void KladivoTimerTimer(TForm1&) {}

}  // namespace kl
