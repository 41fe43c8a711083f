// One full repaint of the EQ page in each of its views and of the drive page, at the
// size they have in the editor at its reference size (642 x 306), into an image as the
// window's backing store would take it.
#include "panels/DriveGUI.h"
#include "panels/EQGUI.h"
#include "processor/PluginProcessor.h"

#include "BenchHome.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int pageWidth = 642, pageHeight = 306;

template <typename Page>
void repaint (benchmark::State& state, Page& page)
{
    juce::Image image (juce::Image::ARGB, pageWidth, pageHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        page.paintEntireComponent (g, false);
        benchmark::ClobberMemory();
    }
}

// Argument: the view (0 spectrum bars, 1 response curve, 2 sliders only).
void eqPageRepaint (benchmark::State& state)
{
    k822bench::home();
    k822bench::gui();
    auto processor = std::make_unique<PluginProcessor>();
    processor->prepareToPlay (48000.0, 512);
    EQGUI page (*processor);
    page.setBounds (0, 0, pageWidth, pageHeight);
    page.graphTypeSelector.setValue ((double) state.range (0), juce::sendNotificationSync);

    // The curve drawn from a real measurement, as the view shows it after its first tick.
    page.responseView.timerCallback (EQ_IRGUI::measureTimer);
    page.responseView.getGraph().timerCallback();

    repaint (state, page);
    processor->releaseResources();
}
BENCHMARK (eqPageRepaint)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

void drivePageRepaint (benchmark::State& state)
{
    k822bench::home();
    k822bench::gui();
    auto processor = std::make_unique<PluginProcessor>();
    DriveGUI page (*processor);
    page.setBounds (0, 0, pageWidth, pageHeight);
    repaint (state, page);
}
BENCHMARK (drivePageRepaint)->Unit (benchmark::kMillisecond);
} // namespace
