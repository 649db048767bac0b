#pragma once
// Counts every allocation of the process (operator new is replaced in
// allocation_counter.cpp), so that benchmarks can show that a hot path
// allocates nothing.
#include <cstddef>

std::size_t AllocationCount();
