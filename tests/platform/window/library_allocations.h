#pragma once
// SDL's video libraries (X11, D-Bus, Mesa) keep some allocations for the whole
// process; while a LibraryAllocations lives, the leak checker of a sanitized
// build ignores what is allocated.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
using LibraryAllocations = __lsan::ScopedDisabler;
#else
struct [[maybe_unused]] LibraryAllocations {};
#endif
