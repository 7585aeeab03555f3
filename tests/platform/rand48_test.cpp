// Tests of the 48-bit generator against the C library's own srand48, lrand48 and drand48.
#include "platform/core/Rand48.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDraws = 1000;

// Seeds that cover zero, the smallest, an everyday and the largest positive 32-bit value, and
// values whose upper bits the generator must drop.
const std::vector<long> kSeeds = {0, 1, 12345, 2147483647L, -1, -2147483647L - 1, 0x1234567890L};

TEST(Rand48, IntegerDrawsEqualTheCLibraryForEverySeed) {
    for (long seed : kSeeds) {
        SCOPED_TRACE(seed);
        srand48(seed);
        zb::zsrand48(seed);
        for (int i = 0; i < kDraws; ++i) {
            const long expected = lrand48();
            const long actual = zb::zlrand48();
            ASSERT_EQ(actual, expected) << "draw " << i;
            ASSERT_GE(actual, 0);
            ASSERT_LT(actual, 1L << 31);
        }
    }
}

TEST(Rand48, FractionDrawsEqualTheCLibraryBitForBit) {
    for (long seed : kSeeds) {
        SCOPED_TRACE(seed);
        srand48(seed);
        zb::zsrand48(seed);
        for (int i = 0; i < kDraws; ++i) {
            const double expected = drand48();
            const double actual = zb::zdrand48();
            ASSERT_EQ(actual, expected) << "draw " << i; // exact, not approximately
            ASSERT_GE(actual, 0.0);
            ASSERT_LT(actual, 1.0);
        }
    }
}

TEST(Rand48, MixedDrawsShareOneSequenceLikeTheCLibrary) {
    for (long seed : kSeeds) {
        SCOPED_TRACE(seed);
        srand48(seed);
        zb::zsrand48(seed);
        for (int i = 0; i < kDraws; ++i) {
            if (i % 3 == 2)
                ASSERT_EQ(zb::zdrand48(), drand48()) << "draw " << i;
            else
                ASSERT_EQ(zb::zlrand48(), lrand48()) << "draw " << i;
        }
    }
}

TEST(Rand48, ReseedingRestartsTheSequence) {
    zb::zsrand48(12345);
    std::vector<long> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(zb::zlrand48());
    zb::zsrand48(12345);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(zb::zlrand48(), first[i]) << "draw " << i;
}

TEST(Rand48, ASavedStateResumesTheSameDraws) {
    zb::zsrand48(1);
    EXPECT_EQ(zb::zrand48State(), (1ULL << 16) | 0x330EULL);
    for (int i = 0; i < 7; ++i)
        zb::zlrand48();
    const uint64_t saved = zb::zrand48State();
    std::vector<long> after;
    for (int i = 0; i < 10; ++i)
        after.push_back(zb::zlrand48());
    zb::zsetRand48State(saved);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(zb::zlrand48(), after[i]) << "draw " << i;

    // Only 48 bits of state exist.
    zb::zsetRand48State(~0ULL);
    EXPECT_EQ(zb::zrand48State(), (1ULL << 48) - 1);
}

} // namespace
