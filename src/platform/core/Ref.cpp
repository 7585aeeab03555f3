// The memory of small counted objects, kept for the next ones of the same size.
#include "platform/core/Ref.h"

#include <new>

namespace zb {

namespace {

// Blocks in sizes of kGrain steps up to kPooledSize, each size with its own list of free blocks
// (one list per thread, should a thread other than the game's ever make counted objects). Larger
// objects (nodes) use the heap, and so does a sanitizer build, which then still sees every use of
// a dropped object.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kPooledSize = 256;

struct FreeBlock {
    FreeBlock* pNext;
};

thread_local FreeBlock* t_freeBlocks[kPooledSize / kGrain + 1] = {};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t sizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

} // namespace

void* Ref::operator new(std::size_t size) {
    if (!kPooled || size > kPooledSize) return ::operator new(size);
    FreeBlock*& head = t_freeBlocks[sizeClass(size)];
    if (FreeBlock* block = head) {
        head = block->pNext;
        return block;
    }
    return ::operator new(sizeClass(size) * kGrain);
}

void Ref::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (!kPooled || size > kPooledSize) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    FreeBlock*& head = t_freeBlocks[sizeClass(size)];
    block->pNext = head;
    head = block;
}

} // namespace zb
