#include "testing/allocation/LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> Largest{0};

void* Allocate(std::size_t size) {
  int64_t seen = Largest.load(std::memory_order_relaxed);
  while (int64_t(size) > seen && !Largest.compare_exchange_weak(seen, int64_t(size), std::memory_order_relaxed)) {
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace velvorin::testing {

int64_t LargestAllocation() { return Largest.load(); }
void ResetLargestAllocation() { Largest.store(0); }

}  // namespace velvorin::testing
