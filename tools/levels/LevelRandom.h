// The level maker's own fixed-seed generator: the game's 48-bit linear congruential generator, held
// in an object so that each level draws from its own seed and editing one level changes no other.
#pragma once

#include <cstdint>
#include <vector>

class LevelRandom final {
public:
    explicit LevelRandom(uint32_t seed) : m_nState((static_cast<uint64_t>(seed) << 16) | 0x330EULL) {}

    // 0 .. 2^31 - 1, as lrand48 draws it.
    uint32_t next() {
        m_nState = (0x5DEECE66DULL * m_nState + 0xBULL) & ((1ULL << 48) - 1);
        return static_cast<uint32_t>(m_nState >> 17);
    }
    // min .. max, both included.
    int range(int min, int max) {
        return max <= min ? min : min + static_cast<int>(next() % (max - min + 1));
    }
    bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[next() % items.size()]; }
    template <typename T> void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            const size_t j = next() % i;
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    uint64_t m_nState;
};
