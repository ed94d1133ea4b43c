// Asking the system for a buffer's memory pages before they are written.
#pragma once

#include <cstddef>

namespace kl {

// Asks the kernel for every whole page of [data, data + bytes) at once, as if each were written
// (Linux 5.14 and later; elsewhere, or when refused, the pages come one fault at a time as before).
void RequestPagesPresent(void* data, size_t bytes);

}  // namespace kl
