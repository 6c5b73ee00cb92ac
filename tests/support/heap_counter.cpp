/*
 * Replaces the global allocation operators so that a test can tell how often a stretch of code
 * allocates. Each form of new goes through Counted or CountedAligned, which raise one shared
 * counter; the deletes free the memory and leave the counter alone. A caller reads HeapAllocations
 * before and after and takes the difference. Where __SANITIZE_ADDRESS__ is defined nothing is
 * replaced, and HeapCounting returns false so that callers can skip.
 */
#include "support/heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Only ever goes up. Relaxed order is enough, as the number guards no other data.
std::atomic<long> g_heapAllocations{0};
}

#if defined(__SANITIZE_ADDRESS__)

namespace mu::testing {
bool HeapCounting() { return false; }
long HeapAllocations() { return 0; }
}  // namespace mu::testing

#else

namespace {
void* Counted(std::size_t n) {
  g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new would take for a failure and throw.
  return std::malloc(n ? n : 1);
}
void* CountedAligned(std::size_t n, std::align_val_t a) {
  g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = static_cast<std::size_t>(a);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16 become 32.
  // Zero stays zero and is replaced by one full alignment below.
  std::size_t size = (n + align - 1) / align * align;
  return std::aligned_alloc(align, size ? size : align);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = CountedAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = CountedAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return CountedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return CountedAligned(n, a);
}
// free accepts memory from both malloc and aligned_alloc, so every delete can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace mu::testing {
bool HeapCounting() { return true; }
long HeapAllocations() { return g_heapAllocations.load(std::memory_order_relaxed); }
}  // namespace mu::testing

#endif
