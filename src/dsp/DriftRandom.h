#pragma once

#include <juce_core/juce_core.h>

// The band drift's random draws, inline: for a given seed the same numbers, in the same
// order, as juce::Random (a 48-bit linear congruential generator whose draw is bits 16..47
// of the state), without an out-of-line call per draw. Processing thread only.
class DriftRandom
{
public:
    // A seed from the system, as a default juce::Random gets one.
    DriftRandom() : seed (juce::Random().getSeed()) {}
    explicit DriftRandom (juce::int64 seedValue) noexcept : seed (seedValue) {}

    void setSeed (juce::int64 newSeed) noexcept { seed = newSeed; }
    juce::int64 getSeed() const noexcept { return seed; }

    // Any 32-bit value.
    int nextInt() noexcept
    {
        const auto next = ((juce::uint64) seed * multiplier + increment) & stateMask;
        seed = (juce::int64) next;
        return (int) (juce::uint32) (next >> 16);
    }

    // In [0, maxValue) for a positive maxValue: the draw scaled by maxValue / 2^32.
    int nextInt (int maxValue) noexcept
    {
        jassert (maxValue > 0);
        return (int) (((juce::uint64) (juce::uint32) nextInt() * (juce::uint64) maxValue) >> 32);
    }

    // What `count` draws do to the state, as one multiply and add: a block whose draws
    // go unused moves on by the same amount for the cost of one.
    struct Jump
    {
        juce::uint64 multiplier = 1;
        juce::uint64 increment = 0;
    };

    static constexpr Jump jumpOf (int count) noexcept
    {
        Jump j;
        for (int i = 0; i < count; ++i)
            j = { j.multiplier * multiplier, j.increment * multiplier + increment };
        return j;
    }

    void skip (Jump j) noexcept { seed = (juce::int64) (((juce::uint64) seed * j.multiplier + j.increment) & stateMask); }

private:
    static constexpr juce::uint64 multiplier = 0x5deece66dull;
    static constexpr juce::uint64 increment = 11;
    static constexpr juce::uint64 stateMask = (1ull << 48) - 1;

    juce::int64 seed;
};
