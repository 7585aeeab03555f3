// Counts every allocation of the benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

std::atomic<long> g_nAllocations{0};

void* operator new(std::size_t size) {
    ++g_nAllocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
