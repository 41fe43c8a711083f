/*
 * Maps names to signal kinds and back, and fills a buffer with the chosen kind. Each sample is
 * worked out in double precision at unit peak, scaled by one gain and only then narrowed to float.
 * Sine and sweep depend on time alone, so their channels are identical.
 */
#include "TestSignal.h"

#include <cmath>

namespace k822host
{
std::optional<TestSignal::Kind> TestSignal::kindFromName (const juce::String& name)
{
    // A new kind must be added to this list and to nameOf, or its name is not recognised.
    for (auto kind : { Kind::sine, Kind::noise, Kind::sweep })
        if (name.equalsIgnoreCase (nameOf (kind)))
            return kind;

    return std::nullopt;
}

juce::String TestSignal::nameOf (Kind kind)
{
    switch (kind)
    {
        case Kind::sine: return "sine";
        case Kind::noise: return "noise";
        case Kind::sweep: return "sweep";
    }

    return {};
}

juce::AudioBuffer<float> TestSignal::generate (Kind kind, int channels, double sampleRate, int numSamples,
                                               double frequencyHz, double levelDb)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    const double gain = std::pow (10.0, levelDb / 20.0);
    const double twoPi = juce::MathConstants<double>::twoPi;

    for (int c = 0; c < channels; ++c)
    {
        auto* out = buffer.getWritePointer (c);
        juce::Random random (0x4b383232 + c);

        const double startHz = 20.0;
        // At 48000 Hz the limit is 21600, so the sweep ends at 20000; at 44100 Hz it ends at
        // 19845.
        const double endHz = std::min (20000.0, 0.45 * sampleRate);
        const double seconds = numSamples / sampleRate;
        const double rate = std::log (endHz / startHz);

        for (int i = 0; i < numSamples; ++i)
        {
            const double t = i / sampleRate;
            double x = 0.0;

            switch (kind)
            {
                case Kind::sine:
                    x = std::sin (twoPi * frequencyHz * t);
                    break;
                case Kind::noise:
                    x = 2.0 * random.nextDouble() - 1.0;
                    break;
                // The frequency grows by equal ratios in equal times: from 20 to 20000 Hz, it
                // passes about 632 Hz halfway through.
                case Kind::sweep:
                    // Phase of an exponential sweep: the integral of startHz * exp (rate * t / seconds).
                    x = seconds > 0.0 ? std::sin (twoPi * startHz * seconds / rate * (std::exp (rate * t / seconds) - 1.0))
                                      : 0.0;
                    break;
            }

            out[i] = (float) (gain * x);
        }
    }

    return buffer;
}
} // namespace k822host
