// Windows brings a buffer's pages in as they are first written; there is no call to have them all
// at once for memory already committed, so nothing is asked.
#include "platform/os/page_memory.h"

namespace kl {

void RequestPagesPresent(void* data, size_t bytes) {
  (void)data;
  (void)bytes;
}

}  // namespace kl
