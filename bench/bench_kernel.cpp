// The bare rules kernel: swap, match, gravity and refill on a 9 x 9 board of our own piece kinds,
// with no engine, no nodes and no clock. It is the limit a full turn of the real board is measured
// against (bench_board's BM_CompleteTurn): how many turns a second the rules alone would allow.
#include "board/JewelType.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

constexpr int kSide = 9;
constexpr int kColours = 5;

class Kernel final {
public:
    explicit Kernel(uint64_t seed) : m_nState(seed) {
        for (int32_t& cell : m_vCells)
            cell = randomKind();
        while (clearLines() > 0)
            fall();
    }

    // One turn: random swaps until one makes a line (the others are swapped back), then the
    // cascade runs out. Returns the swaps tried.
    int turn() {
        for (int tries = 1;; ++tries) {
            const int cell = static_cast<int>(next() % (kSide * kSide));
            const bool right = (next() & 1) != 0;
            const int col = cell % kSide, row = cell / kSide;
            if ((right && col + 1 >= kSide) || (!right && row + 1 >= kSide)) continue;
            const int other = right ? cell + 1 : cell + kSide;
            std::swap(m_vCells[cell], m_vCells[other]);
            if (clearLines() == 0) {
                std::swap(m_vCells[cell], m_vCells[other]);
                if (tries > 4 * kSide * kSide)
                    refillAll(); // no move found: a fresh board, as a reshuffle would give
                continue;
            }
            do
                fall();
            while (clearLines() > 0);
            return tries;
        }
    }

    int64_t score() const { return m_nScore; }

private:
    uint32_t next() {
        m_nState = m_nState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_nState >> 33);
    }
    int32_t randomKind() { return JEWEL_COLOR_0 + static_cast<int32_t>(next() % kColours); }
    int32_t& at(int col, int row) { return m_vCells[row * kSide + col]; }

    // Marks every run of three or more of one colour group in a row or a column, clears the marked
    // cells (scoring their kinds) and returns how many were cleared.
    int clearLines() {
        std::array<bool, kSide * kSide> marked{};
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col) {
                const int32_t colour = jewelColour(at(col, row));
                if (at(col, row) < 0 || jewelNeverMatched(at(col, row))) continue;
                int across = 1, up = 1;
                while (col + across < kSide && at(col + across, row) >= 0 &&
                       jewelColour(at(col + across, row)) == colour)
                    ++across;
                while (row + up < kSide && at(col, row + up) >= 0 && jewelColour(at(col, row + up)) == colour)
                    ++up;
                for (int i = 0; across >= 3 && i < across; ++i)
                    marked[row * kSide + col + i] = true;
                for (int i = 0; up >= 3 && i < up; ++i)
                    marked[(row + i) * kSide + col] = true;
            }
        int cleared = 0;
        for (int i = 0; i < kSide * kSide; ++i)
            if (marked[i]) {
                m_nScore += jewelScore(m_vCells[i]);
                m_vCells[i] = -1;
                ++cleared;
            }
        return cleared;
    }

    // Pieces fall down their column; new ones fill the top.
    void fall() {
        for (int col = 0; col < kSide; ++col) {
            int to = 0;
            for (int row = 0; row < kSide; ++row)
                if (at(col, row) >= 0) at(col, to++) = at(col, row);
            while (to < kSide)
                at(col, to++) = randomKind();
        }
    }

    void refillAll() {
        for (int32_t& cell : m_vCells)
            cell = randomKind();
        while (clearLines() > 0)
            fall();
    }

    std::array<int32_t, kSide * kSide> m_vCells{};
    uint64_t m_nState;
    int64_t m_nScore = 0;
};

void BM_RulesKernelTurn(benchmark::State& state) {
    Kernel kernel(42);
    int64_t tries = 0;
    for (auto _ : state)
        tries += kernel.turn();
    benchmark::DoNotOptimize(kernel.score());
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["swaps/s"] = benchmark::Counter(static_cast<double>(tries), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RulesKernelTurn);

} // namespace

BENCHMARK_MAIN();
