/*
 * Records the largest single heap request made while at least one TLargestAllocationProbe is
 * alive. The file does this by replacing the program's global operator new and delete with malloc
 * and free wrappers that report each requested size. The probe's constructor resets the shared
 * maximum and increments a counter of open probes. Allocation records sizes only while that
 * counter is nonzero, and Largest reads the maximum back.
 */
#include "tessel/tests/LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace velvorin::engine_testing {
namespace {

// Count of live probes. Sizes are recorded only while it is above zero, so allocations outside a
// probe cost only one relaxed load.
std::atomic<int> GProbes{0};
std::atomic<size_t> GLargest{0};

// Keeps GLargest as a running maximum without a lock. On failure compare_exchange_weak reloads
// seen, so the loop ends once another thread has stored an equal or larger size.
void Note(size_t Size) {
  if (GProbes.load(std::memory_order_relaxed) == 0) return;
  size_t seen = GLargest.load(std::memory_order_relaxed);
  while (Size > seen && !GLargest.compare_exchange_weak(seen, Size, std::memory_order_relaxed)) {
  }
}

void* Allocate(size_t Size) {
  Note(Size);
  // A zero-byte request is rounded up to 1 so that malloc returns a real, distinct block and a
  // null result means failure.
  if (void* block = std::malloc(Size ? Size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

// The maximum is reset before the count rises, so a new probe starts from 0. A nested probe also
// resets the maximum seen by any outer probe.
TLargestAllocationProbe::TLargestAllocationProbe() {
  GLargest.store(0);
  GProbes.fetch_add(1);
}
TLargestAllocationProbe::~TLargestAllocationProbe() { GProbes.fetch_sub(1); }
size_t TLargestAllocationProbe::Largest() const { return GLargest.load(); }

}  // namespace velvorin::engine_testing

// The test program's own allocation functions: plain malloc and free, noted by size.
void* operator new(size_t Size) { return velvorin::engine_testing::Allocate(Size); }
void* operator new[](size_t Size) { return velvorin::engine_testing::Allocate(Size); }
// Every delete form frees with free, matching the malloc in Allocate, including the sized forms
// that ignore the size.
void operator delete(void* Block) noexcept { std::free(Block); }
void operator delete[](void* Block) noexcept { std::free(Block); }
void operator delete(void* Block, size_t) noexcept { std::free(Block); }
void operator delete[](void* Block, size_t) noexcept { std::free(Block); }
// The non-throwing forms too (the standard library's temporary buffers use them): every
// form freed with free must allocate with malloc.
void* operator new(size_t Size, const std::nothrow_t&) noexcept {
  // Turns the throwing allocator's bad_alloc into a null return, as the nothrow form requires.
  try {
    return velvorin::engine_testing::Allocate(Size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t Size, const std::nothrow_t& Tag) noexcept { return operator new(Size, Tag); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { std::free(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { std::free(Block); }
