// The process-wide 48-bit linear congruential generator, with the C library's srand48, lrand48
// and drand48 semantics, so every platform draws the same numbers from the same seed.
#pragma once

#include <cstdint>

namespace zb {

// X(n+1) = (0x5DEECE66D * X(n) + 0xB) mod 2^48.
void zsrand48(long seed); // X = (seed << 16) | 0x330E, using the low 32 bits of seed
long zlrand48();          // the top 31 bits of the next X, 0 .. 2^31 - 1
double zdrand48();        // the next X / 2^48, in [0, 1)
uint64_t zrand48State();  // the 48-bit state, for tests and the simulator's dump
void zsetRand48State(uint64_t state);

} // namespace zb
