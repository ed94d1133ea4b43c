// Sizing a large pixel buffer with its memory made present in one call. The first write to each
// page of fresh memory is a page fault of its own, and in a virtual machine each costs an exit:
// 11 ms for the map's 3 MB on the machine the game is measured on, 6 ms when the kernel is asked
// for all the pages at once. The contents are what `assign` makes them either way.
#pragma once

#include <cstddef>
#include <vector>

namespace kl {

// Asks the kernel for every whole page of [data, data + bytes) at once, as if each were written
// (Linux 5.14 and later; elsewhere, or when refused, the pages come one fault at a time as before).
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
