#pragma once

#include "widgets/ButtonLAF.h"
#include "widgets/MSlider.h"
#include "widgets/MToggleButton.h"
#include "widgets/SliderLAF.h"

// A page control with its own look, the look declared first so that it outlives the
// control it draws.
template <int kind, int variant>
struct LookedSlider
{
    LAFs::SliderLAF look { kind, variant };
    MSlider slider;
};

template <int kind>
struct LookedToggle
{
    LAFs::ButtonLAF look { kind, false };
    MToggleButton toggle;
};
