#pragma once

#include <cstddef>

namespace k822test
{
// Counts heap allocations made on this thread while armed. Global operator new and
// delete are replaced in every test program, so any allocation inside a guarded
// scope (for example a processBlock call) is seen.
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();

    std::size_t allocations() const;

    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

private:
    std::size_t startCount;
};
} // namespace k822test
