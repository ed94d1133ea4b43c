// Making a buffer's pages present through the platform's request, where it gave one.
#include "toolkit/pixel_memory.h"

namespace kl {

namespace {
PageRequest pageRequest = nullptr;
}  // namespace

void SetPageRequest(PageRequest request) { pageRequest = request; }

void MakePagesPresent(void* data, size_t bytes) {
  if (pageRequest) pageRequest(data, bytes);
}

}  // namespace kl
