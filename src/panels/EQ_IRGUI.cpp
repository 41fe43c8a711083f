#include "panels/EQ_IRGUI.h"

#include "processor/PluginProcessor.h"

EQ_IRGUI::EQ_IRGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), graph ([this] { return magnitudes; })
{
    addAndMakeVisible (graph);
    graph.setSampleRate ((float) processor.processSpec.load().sampleRate);

    // The first curve is a settled one: right after a preparation the chain still
    // glides in from silence.
    processor.measureResponse (magnitudes, true);
    graph.updateCurve();

    startTimer (rateTimer, rateIntervalMs);
    startTimer (measureTimer, measureIntervalMs);
}

EQ_IRGUI::~EQ_IRGUI()
{
    stopTimer (rateTimer);
    stopTimer (measureTimer);
}

void EQ_IRGUI::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    graph.setBounds ((int) (0.035f * w), (int) (0.05f * h), (int) (0.965f * w), (int) (0.95f * h));
}

void EQ_IRGUI::timerCallback (int timerID)
{
    if (timerID == rateTimer)
    {
        const double rate = processor.processSpec.load().sampleRate;
        if ((double) (juce::int64) graph.getSampleRate() != rate)
        {
            graph.setSampleRate ((float) rate);
            graph.updateCurve();
        }
    }
    else if (timerID == measureTimer)
    {
        // Skipped while a preparation runs (or before the first): the last curve stays.
        processor.measureResponse (magnitudes, false);
    }
}
