// The wall clock and the local day of the month, replaceable by tests.
#include "platform/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace zb {

namespace {

std::function<int64_t()> s_millisSource;
std::function<int()> s_daySource;
std::function<void(WallClockRead, int64_t)> s_tap;

int64_t told(WallClockRead read, int64_t value) {
    if (s_tap) s_tap(read, value);
    return value;
}

int64_t systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int systemDayOfMonth() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 1;
    return local.tm_mday;
}

} // namespace

int64_t wallClockMillis() {
    return told(WallClockRead::Millis, s_millisSource ? s_millisSource() : systemMillis());
}

int localDayOfMonth() {
    return static_cast<int>(
        told(WallClockRead::DayOfMonth, s_daySource ? s_daySource() : systemDayOfMonth()));
}

void setWallClockMillisSource(std::function<int64_t()> source) {
    s_millisSource = std::move(source);
}

void setLocalDayOfMonthSource(std::function<int()> source) {
    s_daySource = std::move(source);
}

void setWallClockTap(std::function<void(WallClockRead, int64_t)> tap) {
    s_tap = std::move(tap);
}

} // namespace zb
