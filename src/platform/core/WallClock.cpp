// The wall clock and the local day of the month, replaceable by tests.
#include "platform/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace zb {

namespace {

std::function<int64_t()> s_millisSource;
std::function<int()> s_daySource;

} // namespace

int64_t wallClockMillis() {
    if (s_millisSource)
        return s_millisSource();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int localDayOfMonth() {
    if (s_daySource)
        return s_daySource();
    std::time_t now = std::time(nullptr);
    std::tm local {};
    if (localtime_r(&now, &local) == nullptr)
        return 1;
    return local.tm_mday;
}

void setWallClockMillisSource(std::function<int64_t()> source) { s_millisSource = std::move(source); }

void setLocalDayOfMonthSource(std::function<int()> source) { s_daySource = std::move(source); }

} // namespace zb
