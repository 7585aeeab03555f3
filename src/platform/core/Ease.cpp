// Easing curves.
#include "platform/core/Ease.h"

#include <cmath>

namespace zb {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;

double bounceOut(double t) {
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

} // namespace

double easeValue(EaseKind kind, double t, double param) {
    switch (kind) {
    case EaseKind::Linear:
        return t;
    case EaseKind::In:
        return std::pow(t, param);
    case EaseKind::Out:
        return std::pow(t, 1.0 / param);
    case EaseKind::InOut:
        t *= 2.0;
        if (t < 1.0) return 0.5 * std::pow(t, param);
        return 1.0 - 0.5 * std::pow(2.0 - t, param);
    case EaseKind::SineIn:
        return 1.0 - std::cos(t * kPi / 2.0);
    case EaseKind::SineOut:
        return std::sin(t * kPi / 2.0);
    case EaseKind::SineInOut:
        return -0.5 * (std::cos(kPi * t) - 1.0);
    case EaseKind::ExponentialIn:
        return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case EaseKind::ExponentialOut:
        return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case EaseKind::ExponentialInOut:
        if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
        t *= 2.0;
        if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0));
        return 0.5 * (2.0 - std::pow(2.0, -10.0 * (t - 1.0)));
    case EaseKind::BackIn:
        return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
    case EaseKind::BackOut:
        t -= 1.0;
        return t * t * ((kBackOvershoot + 1.0) * t + kBackOvershoot) + 1.0;
    case EaseKind::BackInOut: {
        const double s = kBackOvershoot * 1.525;
        t *= 2.0;
        if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
        t -= 2.0;
        return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
    }
    case EaseKind::BounceIn:
        return 1.0 - bounceOut(1.0 - t);
    case EaseKind::BounceOut:
        return bounceOut(t);
    case EaseKind::BounceInOut:
        if (t < 0.5) return (1.0 - bounceOut(1.0 - 2.0 * t)) * 0.5;
        return bounceOut(2.0 * t - 1.0) * 0.5 + 0.5;
    case EaseKind::ElasticIn:
    case EaseKind::ElasticOut:
    case EaseKind::ElasticInOut: {
        if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
        double period = param > 0.0 ? param : 0.3;
        if (kind == EaseKind::ElasticIn) {
            double s = period / 4.0;
            t -= 1.0;
            return -std::pow(2.0, 10.0 * t) * std::sin((t - s) * 2.0 * kPi / period);
        }
        if (kind == EaseKind::ElasticOut) {
            double s = period / 4.0;
            return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / period) + 1.0;
        }
        double s = period / 4.0;
        t = t * 2.0 - 1.0;
        if (t < 0.0) return -0.5 * std::pow(2.0, 10.0 * t) * std::sin((t - s) * 2.0 * kPi / period);
        return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / period) * 0.5 + 1.0;
    }
    }
    return t;
}

} // namespace zb
