// The daily sign-in strip: the rewards of the seven days, what each day picture shows, claiming.
#pragma once

#include "app/Progress.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int kSignDays = 7;
constexpr int32_t sign_coin[kSignDays] = {300, 400, 500, 600, 700, 800, 1200};

// What the dialog does to one day picture "Sprite_day%d".
struct SignDayLook {
    std::string picture;     // the day picture's new frame ("" keeps the layout's)
    std::string dayPicture;  // the frame of its child "Day" ("" keeps the layout's)
    bool bShowYes = false;   // child "Yes" (the tick)
    bool bShowLight = false; // child "Light"
    bool bHideIcon = false;  // child "Icon"
    bool bToFront = false;   // local depth 1000
};

// Which of the two buttons shows; a new strip starts when the last one was finished before today.
struct SignButtons {
    bool bShowSign = false;
    bool bShowTomorrow = false;
};
SignButtons prepareSignStrip();
// The looks of the seven days for the current sign-in state (after prepareSignStrip).
std::array<SignDayLook, kSignDays> signDayLooks();
// Takes today's reward: false (nothing changes) when it was taken or the strip is out of range.
bool claimSign();
// The day (0-based) a claim now would take.
inline int32_t claimableSignDay() {
    return sign_index;
}
