/*
 * Replaces the global operator new and delete with versions over malloc and free that bump a
 * per-thread counter while at least one guard is alive on that thread. A guard notes the counter
 * when built and reports the difference, so nested guards each measure their own span and the
 * counter is never reset. Both counters are thread_local, so a guard must be built, read and
 * destroyed on the same thread.
 */
#include "support/AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int armedDepth = 0;
thread_local std::size_t allocationCount = 0;

void* allocate (std::size_t size)
{
    if (armedDepth > 0)
        ++allocationCount;

    // malloc (0) may return null, which would be taken for a failure below, while new must give a
    // non-null pointer even for zero bytes.
    if (size == 0)
        size = 1;

    if (void* p = std::malloc (size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    if (armedDepth > 0)
        ++allocationCount;

    auto alignment = static_cast<std::size_t> (align);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 give 163 / 64 * 64 = 128.
    auto rounded = (size + alignment - 1) / alignment * alignment;

    if (void* p = std::aligned_alloc (alignment, rounded == 0 ? alignment : rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace k822test
{
AllocationGuard::AllocationGuard() : startCount (allocationCount) { ++armedDepth; }
AllocationGuard::~AllocationGuard() { --armedDepth; }
std::size_t AllocationGuard::allocations() const { return allocationCount - startCount; }
} // namespace k822test
