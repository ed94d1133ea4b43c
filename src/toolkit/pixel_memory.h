// Sizing a large pixel buffer with its memory made present in one call. The first write to each
// page of fresh memory is a page fault of its own, and in a virtual machine each costs an exit:
// 11 ms for the map's 3 MB on the machine the game is measured on, 6 ms when the kernel is asked
// for all the pages at once. The contents are what `assign` makes them either way.
#pragma once

#include <cstddef>
#include <vector>

namespace kl {

// How the platform asks the system for a buffer's pages at once (the toolkit makes no system
// call of its own). Without one, the pages come one fault at a time.
using PageRequest = void (*)(void* data, size_t bytes);
void SetPageRequest(PageRequest request);
// Every whole page of [data, data + bytes) made present at once, through the platform's request.
void MakePagesPresent(void* data, size_t bytes);

// `v` holding `n` copies of `value`. A buffer that must grow to a large size is made anew, its
// pages made present before they are filled.
template <class T>
void AssignPixels(std::vector<T>& v, size_t n, const T& value) {
  constexpr size_t kLargeBytes = 256 * 1024;
  if (n > v.capacity() && n * sizeof(T) >= kLargeBytes) {
    std::vector<T> fresh;
    fresh.reserve(n);
    MakePagesPresent(fresh.data(), n * sizeof(T));
    fresh.assign(n, value);
    v.swap(fresh);
    return;
  }
  v.assign(n, value);
}

}  // namespace kl
