#pragma once
// Heap allocations of the test program, for the checks that a warmed-up frame does not touch the
// heap. Every form of the global operator new is replaced (tests/support/heap_counter.cpp), except
// in AddressSanitizer builds, which bring their own allocator: there HeapCounting() is false and
// the allocation checks skip.
namespace mu::testing {

// Whether allocations are being counted in this build.
bool HeapCounting();
// Allocations so far (0 when not counting).
long HeapAllocations();

}  // namespace mu::testing
