// The 48-bit linear congruential generator of the lrand48 family, bit for bit.
#include "platform/core/Rand48.h"

namespace zb {

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xBULL;
constexpr uint64_t kMask48 = (1ULL << 48) - 1;

// glibc starts from an all-zero state when nothing seeded it.
uint64_t s_state = 0;

uint64_t nextState() {
    s_state = (kMultiplier * s_state + kIncrement) & kMask48;
    return s_state;
}

} // namespace

void zsrand48(long seed) {
    const uint64_t low32 = static_cast<uint64_t>(seed) & 0xFFFFFFFFULL;
    s_state = (low32 << 16) | 0x330EULL;
}

long zlrand48() {
    return static_cast<long>(nextState() >> 17);
}

double zdrand48() {
    // 48 bits fit a double's mantissa exactly, so this equals the C library's bit assembly.
    return static_cast<double>(nextState()) * (1.0 / static_cast<double>(1ULL << 48));
}

uint64_t zrand48State() {
    return s_state;
}

void zsetRand48State(uint64_t state) {
    s_state = state & kMask48;
}

} // namespace zb
