// A buffer's pages made present in one call (madvise).
#include "platform/os/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kl {

void RequestPagesPresent(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (!data || page == 0 || page == static_cast<uintptr_t>(-1)) return;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + page - 1) / page * page, end = (start + bytes) / page * page;
  // Only whole pages inside the buffer; a refusal (an older kernel) changes nothing.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace kl
