// Easing curves for timed actions: progress t in [0, 1] to eased progress.
#pragma once

namespace zb {

enum class EaseKind {
    Linear,
    In,
    Out,
    InOut, // rate: power of the curve
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut, // param: period
};

// param is the rate for In/Out/InOut and the period for the elastic curves; others ignore it.
double easeValue(EaseKind kind, double t, double param);

} // namespace zb
