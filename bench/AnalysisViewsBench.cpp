// The EQ page's two displays at 48 kHz on one core: one analyser tick draining 1, 8 or
// 2047 queued blocks or a full queue; one curve update (a measurement into the view's
// vector and the graph's rebuild) at default settings and with every stage hot; one
// paint of the graph at the reference size; and the memory of the analysis tap.
#include "panels/AnalyserData.h"
#include "panels/EQ_IRGUI.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include "BenchHome.h"
#include "support/Noise.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double rate = 48000.0;
using Queue = AnalyserData::Queue;

void queueBlocks (Queue& q, int blocks)
{
    static const auto noise = [] {
        juce::AudioBuffer<float> b (1, Queue::preparedBlockSize);
        return k822test::Noise (3, 0.5).fill (b);
    }();

    for (int i = 0; i < blocks; ++i)
        q.update (noise);
    // A block enters the queue with the sample after it.
    q.update (juce::AudioBuffer<float> (1, 1));
}

// Argument: blocks waiting at the tick (2048: the queue is full, newer audio dropped).
void analyserTick (benchmark::State& state)
{
    const int blocks = (int) state.range (0);
    auto queue = std::make_unique<Queue>();
    queue->prepare();
    auto analyser = std::make_unique<AnalyserData> (*queue);

    for (auto _ : state)
    {
        state.PauseTiming();
        queueBlocks (*queue, blocks);
        state.ResumeTiming();
        analyser->pullAndAnalyse (rate);
        benchmark::DoNotOptimize (analyser->getGenerator().getFftData().data());
    }
}
BENCHMARK (analyserTick)->Arg (1)->Arg (8)->Arg (2047)->Arg (Queue::ringCapacity)->Unit (benchmark::kMillisecond);

struct ResponseRig
{
    explicit ResponseRig (bool hot)
    {
        k822bench::gui();
        k822bench::home();
        processor = std::make_unique<PluginProcessor>();
        processor->setRateAndBufferSizeDetails (rate, 512);
        processor->prepareToPlay (rate, 512);

        if (hot)
        {
            for (int b = 0; b < k822::numBands; ++b)
                set (k822::bandGainIds[b], b % 2 == 0 ? 14.0f : -14.0f);
            for (const auto& id : { k822::ids::drive, k822::ids::voicingSat, k822::ids::eqSat })
                set (id, 100.0f);
            for (const auto& id : k822::ids::driveAmountIds)
                set (id, 100.0f);
        }

        // The EQ page's reference size gives this view 620 x 220.
        view = std::make_unique<EQ_IRGUI> (*processor);
        view->setSize (620, 220);
        view->setVisible (true);
        for (int i = 0; i < 20; ++i)
            update();
    }

    void set (const juce::String& id, float value)
    {
        auto* p = processor->getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void update()
    {
        processor->measureResponse (magnitudes, false);
        view->getGraph().updateCurve();
    }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<EQ_IRGUI> view;
    std::vector<double> magnitudes;
};

// Argument 0: default settings; 1: every band at +/-14 dB and every stage at 100.
void curveUpdate (benchmark::State& state)
{
    ResponseRig rig (state.range (0) != 0);
    for (auto _ : state)
        rig.update();
}
BENCHMARK (curveUpdate)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void graphPaint (benchmark::State& state)
{
    ResponseRig rig (true);
    auto& graph = rig.view->getGraph();
    juce::Image image (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        graph.paintEntireComponent (g, false);
    }
    state.counters["width"] = graph.getWidth();
    state.counters["height"] = graph.getHeight();
}
BENCHMARK (graphPaint)->Unit (benchmark::kMillisecond);

// Argument: sample rate. Reported as bytes of the tap's ring.
void tapMemory (benchmark::State& state)
{
    k822bench::gui();
    k822bench::home();
    PluginProcessor processor;
    processor.prepareToPlay ((double) state.range (0), 512);
    for (auto _ : state)
        benchmark::DoNotOptimize (processor.getAnalysisTap().memoryBytes());
    state.counters["bytes"] = (double) processor.getAnalysisTap().memoryBytes();
    state.counters["samples"] = processor.getAnalysisTap().capacity();
}
BENCHMARK (tapMemory)->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)->Iterations (1);
} // namespace
