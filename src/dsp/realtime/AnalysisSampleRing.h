#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// [audio thread] writes, [message thread] reads: every analysed sample, in order, through
// a lock-free single-producer, single-consumer ring. Full, it drops the newest samples.
class AnalysisSampleRing
{
public:
    AnalysisSampleRing() = default;

    // Holds a power of two of at least minimumSamples (within 1 .. maximumCapacity),
    // emptied. Neither side may run meanwhile.
    void prepare (int minimumSamples);

    static constexpr int maximumCapacity = 1 << 20;

    int capacity() const noexcept { return fifo.getTotalSize() - 1; }
    size_t memoryBytes() const noexcept { return samples.capacity() * sizeof (float); }

    // [audio thread] Appends sampleAt (i) for i = 0 .. count - 1, as many as fit; returns
    // how many did. Never allocates or waits.
    template <typename SampleAt>
    int write (int count, SampleAt&& sampleAt) noexcept
    {
        const auto scope = fifo.write (juce::jmax (0, count));
        int i = 0;
        scope.forEach ([&] (int index) { samples[(size_t) index] = sampleAt (i++); });
        return scope.blockSize1 + scope.blockSize2;
    }

    // [message thread]
    int getNumReady() const noexcept { return fifo.getNumReady(); }

    // [message thread] Hands the waiting samples to reader (float*, int length) in at
    // most two runs, oldest first; the reader may change them. Then frees them.
    template <typename Reader>
    int read (Reader&& reader) noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());
        if (scope.blockSize1 > 0)
            reader (samples.data() + scope.startIndex1, scope.blockSize1);
        if (scope.blockSize2 > 0)
            reader (samples.data() + scope.startIndex2, scope.blockSize2);
        return scope.blockSize1 + scope.blockSize2;
    }

private:
    std::vector<float> samples;
    // The framework's fifo keeps one place free, so it gets one more than it holds.
    juce::AbstractFifo fifo { 2 };

    JUCE_DECLARE_NON_COPYABLE (AnalysisSampleRing)
};
