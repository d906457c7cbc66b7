/*
 * Replaces the global new and delete operators with malloc and free, and routes every allocating
 * form through Allocate, which keeps the largest requested size in a shared atomic. The two
 * functions at the end read that maximum and set it back to zero.
 */
#include "testing/allocation/LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> Largest{0};

void* Allocate(std::size_t Size) {
  int64_t seen = Largest.load(std::memory_order_relaxed);
  // Raises Largest only when Size is bigger; a failed exchange reloads seen, so concurrent callers
  // keep the maximum. With seen 100 and Size 4096 it stores 4096, and a later Size of 64 leaves it
  // at once.
  while (int64_t(Size) > seen && !Largest.compare_exchange_weak(seen, int64_t(Size), std::memory_order_relaxed)) {
  }
  // A zero-byte request gets one byte, so the result is a distinct non-null pointer.
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t Size) { return Allocate(Size); }
void* operator new[](std::size_t Size) { return Allocate(Size); }
// The non-throwing forms too: every form that frees with free must allocate here.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(Size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept { return operator new(Size, Tag); }
void operator delete(void* P, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }

namespace velvorin::testing {

int64_t LargestAllocation() { return Largest.load(); }
void ResetLargestAllocation() { Largest.store(0); }

}  // namespace velvorin::testing
