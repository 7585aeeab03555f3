// The only wall-clock reads of the game: random seeds and the local day of the month.
#pragma once

#include <cstdint>
#include <functional>

namespace zb {

// Milliseconds since the epoch, from the system clock unless a test set a source.
int64_t wallClockMillis();
// Local day of the month, 1..31.
int localDayOfMonth();

// Tests and the simulator replace the wall clock; an empty function restores the system clock.
void setWallClockMillisSource(std::function<int64_t()> source);
void setLocalDayOfMonthSource(std::function<int()> source);

// Told every reading the game takes, with its value (a recording of the session listens here).
enum class WallClockRead { Millis, DayOfMonth };
void setWallClockTap(std::function<void(WallClockRead, int64_t)> tap);

} // namespace zb
