// WebAssembly's memory is there as soon as it is grown: no pages to ask for.
#include "platform/os/page_memory.h"

namespace kl {

void RequestPagesPresent(void*, size_t) {}

}  // namespace kl
