// The daily sign-in strip.
#include "ui/SignRules.h"

SignButtons prepareSignStrip() {
    SignButtons buttons;
    if (sign_flag || sign_index < 0) {
        buttons.bShowTomorrow = true;
        return buttons;
    }
    buttons.bShowSign = true;
    if (sign_index == kSignDays) sign_index = 0;
    return buttons;
}

std::array<SignDayLook, kSignDays> signDayLooks() {
    std::array<SignDayLook, kSignDays> looks{};
    for (int32_t i = 0; i < kSignDays; ++i) {
        SignDayLook& look = looks[i];
        if (sign_flag && i == sign_index - 1) {
            if (sign_index != kSignDays) look.picture = "dr_b10.png";
            look.bShowYes = true;
            look.bShowLight = true;
        } else if (i < sign_index) {
            look.picture = "dr_b5.png";
            look.bHideIcon = true;
            look.dayPicture = "dr_b" + std::to_string(i + 17) + ".png";
        }
        if (!sign_flag && i == sign_index) {
            look.bToFront = true;
            if (sign_index != kSignDays - 1) look.picture = "dr_b10.png";
            look.bShowLight = true;
        }
    }
    return looks;
}

bool claimSign() {
    if (sign_flag || sign_index < 0 || sign_index >= kSignDays) return false;
    addCoins(sign_coin[sign_index]);
    ++sign_index;
    markSignedToday();
    // The claim and its coins are saved together: the day cannot be claimed twice.
    saveProgress();
    return true;
}
