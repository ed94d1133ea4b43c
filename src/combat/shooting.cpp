// (to be written)
#include "combat/shooting.h"

#include "form/form.h"

namespace kl {

void StartShot(TForm1&) {} void StrelaTimerTimer(TForm1&) {}

}  // namespace kl
