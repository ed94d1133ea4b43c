// (to be written)
#include "level/placement.h"

#include "form/form.h"

namespace kl {

void PlaceForLevelStart(TForm1&) {} void PlaceForNewScreen(TForm1&) {} int32_t RandomBelow(TForm1& f, int32_t n) { return f.random.Below(n); } void Unused_(TForm1&) {}

}  // namespace kl
