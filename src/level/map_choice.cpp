// (to be written)
#include "level/map_choice.h"

#include "form/form.h"

namespace kl {

void mapMouseMove(TForm1&, int32_t, int32_t) {} void mapClick(TForm1&) {} void ChooseLevel(TForm1&) {} void CompleteLevel(TForm1&) {}

}  // namespace kl
