#include "dsp/K_517.h"

#include "dsp/DspTables.h"
#include "dsp/FastSine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

K_517::K_517 (stk::DSPHost& h) : dcFilter { OnePoleLP (h), OnePoleLP (h) }
{
    for (auto& filter : dcFilter)
    {
        filter.coefficient = 1.0;
        filter.state = sineFoldRestValue();
    }
}

void K_517::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (int) spec.sampleRate;
    updateDcCoefficients();

    for (auto& filter : dcFilter)
        filter.state = sineFoldRestValue();

    const int steps = (int) std::floor (sampleRate * 0.05);
    for (auto& ramp : amountRamp)
    {
        ramp.reset (steps);
        ramp.setCurrentAndTargetValue (0.0);
    }
}

void K_517::setAmount (float newAmount)
{
    // Written so that NaN also lands in pass-through.
    if (! (newAmount > 0.0001f))
    {
        passThrough = true;
        amount = 0.0f;
    }
    else
    {
        passThrough = false;
        amount = std::min (1.0f, newAmount);
    }

    for (auto& ramp : amountRamp)
        ramp.setTargetValue ((double) amount);
}

void K_517::setCurve (int newCurve) noexcept
{
    curve = newCurve == sineFold ? sineFold : cubicClip;
}

void K_517::setDcCutoff (float cutoffHz)
{
    dcCutoff = cutoffHz;
    updateDcCoefficients();
}

void K_517::updateDcCoefficients()
{
    for (auto& filter : dcFilter)
        filter.setCutoff (dcCutoff);
}

void K_517::process (juce::AudioBuffer<double>& buffer) noexcept
{
    if (passThrough)
        return;

    if (buffer.getNumChannels() >= 2)
        processPair (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
    else if (buffer.getNumChannels() == 1)
        processChannel (buffer.getWritePointer (0), buffer.getNumSamples(), 0);
}

namespace
{
// c (1.5 - 0.5c^2) as (c/2) (3 - c^2): halving is exact and commutes with rounding, so
// each step rounds as before, and c/2 no longer waits in the chain of c^2.
template <typename T>
K822_ALWAYS_INLINE void cubicRound (T& c) noexcept
{
    const T half = c * 0.5;
    const T rest = 3.0 - c * c;
    c = half * rest;
}

#if defined(__GNUC__) && ! defined(__clang__) && ! defined(K822_PORTABLE_LANES)
 #define K822_SERIES_IN_REGISTERS 1
using Doubles8 = double __attribute__ ((vector_size (64)));
using Floats8 = float __attribute__ ((vector_size (32)));

// Lane by lane: the compiler makes one widening conversion of this, where the vector
// conversion comes out as four.
K822_ALWAYS_INLINE void widen (const Floats8& f, Doubles8& d) noexcept
{
    for (int i = 0; i < 8; ++i)
        d[i] = (double) f[i];
}

// A settled cubic clip over eight samples of a channel, each sample as in settledClipPair.
// The clamp is applied after the rounding to single, its comparisons made beside it:
// rounding keeps order and +-1 are exact, so the clamped value is the same, NaN included.
K822_ALWAYS_INLINE void settledClipLanes (Doubles8& x, double gain, double keep, float trim) noexcept
{
    const Doubles8 low = Doubles8 {} - 1.0, high = Doubles8 {} + 1.0;
    const Doubles8 v = x * gain;
    const auto below = v < low;
    const auto above = high < v;

    Doubles8 c;
    widen (__builtin_convertvector (v, Floats8), c);
    c = below ? low : c;
    c = above ? high : c;
    for (int round = 0; round < 2; ++round)
    {
        cubicRound (c);
        widen (__builtin_convertvector (c, Floats8), c);
    }
    cubicRound (c);
    Doubles8 shaped;
    widen (__builtin_convertvector (c, Floats8) * trim, shaped);
    x = x * keep + shaped;
}

// Blocks up to this length wait on the latency of each pass, which trips through memory
// only lengthen: they are held in registers through a pass, and a block of just this
// length through a whole series. Longer blocks have enough samples in flight to go
// through memory pass by pass, where the clamp runs on twice the lanes.
constexpr int shortBlockLength = 16;
#endif

// Both channels of a settled cubic clip in one loop: two independent chains of the
// curve's three rounds keep the machine busy even in short blocks. With scaledIn, each
// sample is multiplied by `before` on the way in; each of the `gainsOut` gains then
// multiplies it on the way out, in turn: as passes of their own before and after would.
template <bool scaledIn, int gainsOut>
K822_ALWAYS_INLINE void settledClipPair (const K_517& element, double* left, double* right, int numSamples,
                                         double before, double after, double afterThat) noexcept
{
    constexpr int chunkSize = 64;
    const auto& amountRamp = element.amountRamp;
    const double gl = (double) (float) amountRamp[0].getTargetValue();
    const double gr = (double) (float) amountRamp[1].getTargetValue();
    const double keepLeft = 1.0 - gl, keepRight = 1.0 - gr;
    const float trim = k822::shaperTrimDown;
    float clampedLeft[chunkSize], clampedRight[chunkSize];

    const auto curveOf = [trim] (float clamped) noexcept {
        double c = (double) clamped;
        for (int round = 0; round < 3; ++round)
        {
            cubicRound (c);
            c = (double) (float) c;
        }
        return (double) ((float) c * trim);
    };

    const auto out = [after, afterThat] (double y) noexcept {
        if constexpr (gainsOut >= 1)
            y = y * after;
        if constexpr (gainsOut >= 2)
            y = y * afterThat;
        return y;
    };

    int done = 0;

#if K822_SERIES_IN_REGISTERS
    // Eight samples of each channel at a time in registers, the clamped values included.
    if (numSamples <= shortBlockLength)
        for (; done + 8 <= numSamples; done += 8)
        {
            Doubles8 l, r;
            std::memcpy (&l, left + done, sizeof (l));
            std::memcpy (&r, right + done, sizeof (r));
            if constexpr (scaledIn)
            {
                l = l * before;
                r = r * before;
            }
            settledClipLanes (l, gl, keepLeft, trim);
            settledClipLanes (r, gr, keepRight, trim);
            if constexpr (gainsOut >= 1)
            {
                l = l * after;
                r = r * after;
            }
            if constexpr (gainsOut >= 2)
            {
                l = l * afterThat;
                r = r * afterThat;
            }
            std::memcpy (left + done, &l, sizeof (l));
            std::memcpy (right + done, &r, sizeof (r));
        }
#endif

    for (int start = done; start < numSamples; start += chunkSize)
    {
        const int n = std::min (chunkSize, numSamples - start);
        double* l = left + start;
        double* r = right + start;

        for (int i = 0; i < n; ++i)
        {
            const double xl = scaledIn ? l[i] * before : l[i], xr = scaledIn ? r[i] * before : r[i];
            clampedLeft[i] = std::min (std::max ((float) (gl * xl), -1.0f), 1.0f);
            clampedRight[i] = std::min (std::max ((float) (gr * xr), -1.0f), 1.0f);
        }

        for (int i = 0; i < n; ++i)
        {
            const double xl = scaledIn ? l[i] * before : l[i], xr = scaledIn ? r[i] * before : r[i];
            l[i] = out (keepLeft * xl + curveOf (clampedLeft[i]));
            r[i] = out (keepRight * xr + curveOf (clampedRight[i]));
        }
    }
}
} // namespace

K822_VECTOR_CLONES void K_517::processPair (double* left, double* right, int numSamples) noexcept
{
    if (passThrough)
        return;

    if (curve != cubicClip || amountRamp[0].isSmoothing() || amountRamp[1].isSmoothing())
    {
        processChannel (left, numSamples, 0);
        processChannel (right, numSamples, 1);
        return;
    }

    settledClipPair<false, 0> (*this, left, right, numSamples, 1.0, 1.0, 1.0);
}

K822_VECTOR_CLONES bool K_517::processPairScaled (double* left, double* right, int numSamples, double before,
                                                  double after) noexcept
{
    if (passThrough || curve != cubicClip || amountRamp[0].isSmoothing() || amountRamp[1].isSmoothing())
        return false;

    settledClipPair<true, 1> (*this, left, right, numSamples, before, after, 1.0);
    return true;
}

K822_VECTOR_CLONES bool K_517::processPairThenScaled (double* left, double* right, int numSamples, double first,
                                                      double second) noexcept
{
    if (passThrough || curve != cubicClip || amountRamp[0].isSmoothing() || amountRamp[1].isSmoothing())
        return false;

    settledClipPair<false, 2> (*this, left, right, numSamples, 1.0, first, second);
    return true;
}

K822_VECTOR_CLONES bool K_517::processSettledSeries (K_517* const* elements, int count, double* left,
                                                     double* right, int numSamples) noexcept
{
    if (count > maxSeriesLength)
        return false;

    const K_517* active[maxSeriesLength];
    int numActive = 0;
    for (int e = 0; e < count; ++e)
    {
        const K_517& element = *elements[e];
        if (element.passThrough)
            continue;
        if (element.curve != cubicClip || element.amountRamp[0].isSmoothing() || element.amountRamp[1].isSmoothing())
            return false;
        active[numActive++] = &element;
    }

#if K822_SERIES_IN_REGISTERS
    if (numSamples == shortBlockLength)
    {
        const float trim = k822::shaperTrimDown;
        Doubles8 l[2], r[2];
        static_assert (sizeof (l) == shortBlockLength * sizeof (double));
        std::memcpy (l, left, sizeof (l));
        std::memcpy (r, right, sizeof (r));

        for (int e = 0; e < numActive; ++e)
        {
            const double gl = (double) (float) active[e]->amountRamp[0].getTargetValue();
            const double gr = (double) (float) active[e]->amountRamp[1].getTargetValue();
            const double keepLeft = 1.0 - gl, keepRight = 1.0 - gr;
            settledClipLanes (l[0], gl, keepLeft, trim);
            settledClipLanes (l[1], gl, keepLeft, trim);
            settledClipLanes (r[0], gr, keepRight, trim);
            settledClipLanes (r[1], gr, keepRight, trim);
        }

        std::memcpy (left, l, sizeof (l));
        std::memcpy (right, r, sizeof (r));
        return true;
    }
#endif

    for (int e = 0; e < numActive; ++e)
        settledClipPair<false, 0> (*active[e], left, right, numSamples, 1.0, 1.0, 1.0);

    return true;
}

K822_VECTOR_CLONES void K_517::processChannel (double* samples, int numSamples, int channel) noexcept
{
    if (passThrough || channel < 0 || channel > 1)
        return;

    auto& ramp = amountRamp[channel];

    // The common case, a settled cubic clip: the amount and its complement are the same
    // for every sample, so they are not recomputed per sample, and the curve and the
    // blend share one loop. Every sample takes the same operations as below.
    if (curve == cubicClip && ! ramp.isSmoothing())
    {
        const double g = (double) (float) ramp.getTargetValue();
        const double keep = 1.0 - g;
        const float trim = k822::shaperTrimDown;
        float clamped[chunkSize];

        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int n = std::min (chunkSize, numSamples - start);
            double* x = samples + start;

            for (int i = 0; i < n; ++i)
                clamped[i] = std::min (std::max ((float) (g * x[i]), -1.0f), 1.0f);

            for (int i = 0; i < n; ++i)
            {
                double c = (double) clamped[i];
                c = (double) (float) (c * (1.5 - 0.5 * c * c));
                c = (double) (float) (c * (1.5 - 0.5 * c * c));
                c = (double) (float) (c * (1.5 - 0.5 * c * c));
                x[i] = keep * x[i] + (double) ((float) c * trim);
            }
        }
        return;
    }

    float gains[chunkSize], wet[chunkSize], shaped[chunkSize];

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = std::min (chunkSize, numSamples - start);
        double* x = samples + start;

        if (ramp.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
                gains[i] = (float) ramp.getNextValue();
        }
        else
        {
            std::fill (gains, gains + n, (float) ramp.getTargetValue());
        }

        for (int i = 0; i < n; ++i)
            wet[i] = (float) ((double) gains[i] * x[i]);

        if (curve == sineFold)
        {
            sineFoldCurve (wet, shaped, n);

            const float trim = k822::shaperTrimUp;
            const double rest = sineFoldRestValue();
            auto& filter = dcFilter[channel];
            for (int i = 0; i < n; ++i)
            {
                const double low = filter.process ((double) shaped[i]);
                shaped[i] = trim * (float) ((double) shaped[i] - low);

                // One non-finite sample must not leave the filter stuck on NaN.
                if (! std::isfinite (filter.state))
                    filter.state = rest;
            }
        }
        else
        {
            cubicClipCurve (wet, shaped, n);
        }

        for (int i = 0; i < n; ++i)
            x[i] = (1.0 - (double) gains[i]) * x[i] + (double) shaped[i];
    }
}

K822_VECTOR_CLONES void K_517::cubicClipCurve (const float* wet, float* out, int numSamples) noexcept
{
    const float trim = k822::shaperTrimDown;

    // Clamp and polynomial in separate loops: fused, the compiler special-cases the
    // clamped ends with branches and gives up vectorising. NaN passes the clamp as NaN.
    for (int i = 0; i < numSamples; ++i)
        out[i] = std::min (std::max (wet[i], -1.0f), 1.0f);

    // Three passes of (1 - c^2/3) 3c/2 = c (1.5 - 0.5c^2) in double, rounded to single after each.
    for (int i = 0; i < numSamples; ++i)
    {
        double c = (double) out[i];
        c = (double) (float) (c * (1.5 - 0.5 * c * c));
        c = (double) (float) (c * (1.5 - 0.5 * c * c));
        c = (double) (float) (c * (1.5 - 0.5 * c * c));
        out[i] = (float) c * trim;
    }
}

float K_517::cubicClipCurve (float wet) noexcept
{
    float out;
    cubicClipCurve (&wet, &out, 1);
    return out;
}

K822_VECTOR_CLONES void K_517::sineFoldCurve (const float* wet, float* out, int numSamples) noexcept
{
    FastSine::process (wet, out, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const float s = out[i];
        const float s2 = s * s;
        const float s4 = s2 * s2;
        out[i] = (s4 * s4 + s) - 0.1f;
    }

    FastSine::process (out, out, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const float s = out[i];
        const float s2 = s * s;
        out[i] = (s2 * s2 + s) - 0.1f;
    }

    FastSine::process (out, out, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const float s = out[i];
        out[i] = (s * s + s) - 0.1f;
    }
}

float K_517::sineFoldCurve (float wet) noexcept
{
    float out;
    sineFoldCurve (&wet, &out, 1);
    return out;
}

double K_517::sineFoldRestValue() noexcept
{
    static const double rest = (double) sineFoldCurve (0.0f);
    return rest;
}
