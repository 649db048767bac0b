/*
 * Replaces the global operator new and delete with malloc and free, counting requests as they come
 * in.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t allocations = 0;
}

std::size_t AllocationCount() { return allocations; }

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null without having failed.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
