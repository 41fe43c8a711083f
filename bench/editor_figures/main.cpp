// k822_editor_figures [--audio]: the editor's cost in a real window (run under xvfb-run).
//
// Prints the construction time, the process CPU in % of one core over 10 s with the
// editor open and idle at 931 x 489 and at 1728 x 908, and the resident memory before
// opening, while open, after closing and after ten more open/close cycles, and for
// comparison the CPU of a bare window that repaints the meters' areas as often. With --audio
// a thread feeds the processor a tone in real time meanwhile, as a playing host does.
// Also the idle CPU at 931 x 489 with each EQ view and with the drive page shown.

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/XServerPreparation.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace
{
double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) ::sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

double cpuSeconds()
{
    rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1e-6 + (double) usage.ru_stime.tv_sec
           + (double) usage.ru_stime.tv_usec * 1e-6;
}

double now()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

std::unique_ptr<PluginEditor> open (PluginProcessor& processor, double& constructionMs)
{
    const auto start = now();
    auto editor = std::make_unique<PluginEditor> (processor);
    constructionMs = (now() - start) * 1000.0;
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);
    return editor;
}

// For comparison: a bare window of the same size whose two meter-sized children repaint
// every 50 ms, as the meters do: what the framework and the X server cost without our art.
struct BareWindow : juce::Component, juce::Timer
{
    struct Bar : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::green.withAlpha (0.5f)); }
    };

    BareWindow()
    {
        for (auto* bar : { &left, &right })
            addAndMakeVisible (bar);
        left.setBounds (169, 115, 25, 200);
        right.setBounds (738, 115, 25, 200);
        setSize (931, 489);
        startTimer (50);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    void timerCallback() override
    {
        left.repaint();
        right.repaint();
    }

    Bar left, right;
};

double idleCpuPercent (int seconds)
{
    const auto cpu0 = cpuSeconds();
    const auto wall0 = now();
    pump (seconds * 1000);
    return 100.0 * (cpuSeconds() - cpu0) / (now() - wall0);
}
} // namespace

int main (int argc, char** argv)
{
    const bool withAudio = argc > 1 && juce::String (argv[1]) == "--audio";
    k822test::createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI framework;

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    // The host's audio thread, at the pace of real time.
    std::atomic<bool> playing { withAudio };
    std::thread audio ([&] {
        juce::AudioBuffer<double> block (2, 512);
        juce::MidiBuffer midi;
        long long sample = 0;
        auto next = std::chrono::steady_clock::now();
        while (playing.load())
        {
            for (int s = 0; s < 512; ++s, ++sample)
                for (int c = 0; c < 2; ++c)
                    block.setSample (c, s, 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) sample / 48000.0));
            processor.processBlock (block, midi);
            next += std::chrono::microseconds (10667);
            std::this_thread::sleep_until (next);
        }
    });

    pump (500);
    double bareCpu = 0.0;
    {
        BareWindow bare;
        bare.setTopLeftPosition (40, 40);
        bare.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        bare.setVisible (true);
        pump (1000);
        bareCpu = idleCpuPercent (10);
    }
    pump (500);
    const auto before = residentMegabytes();

    double firstMs = 0.0;
    auto editor = open (processor, firstMs);
    pump (1000);
    const auto openRss = residentMegabytes();
    const auto idleSmall = idleCpuPercent (10);

    // Each page and view in turn, as the selectors would show them.
    auto& eqPage = editor->mainPage.eqPage;
    double idleByPage[4] {};
    for (int view = 0; view < 3; ++view)
    {
        eqPage.graphTypeSelector.setValue (view, juce::sendNotificationSync);
        pump (500);
        idleByPage[view] = idleCpuPercent (5);
    }
    eqPage.graphTypeSelector.setValue (0, juce::sendNotificationSync);
    eqPage.setVisible (false);
    editor->mainPage.drivePage.setVisible (true);
    pump (500);
    idleByPage[3] = idleCpuPercent (5);
    editor->mainPage.drivePage.setVisible (false);
    eqPage.setVisible (true);

    editor->setSize (1728, 908);
    pump (1000);
    const auto idleLarge = idleCpuPercent (10);
    const auto openLargeRss = residentMegabytes();

    editor.reset();
    pump (500);
    const auto closed = residentMegabytes();

    std::vector<double> constructionMs;
    for (int i = 0; i < 10; ++i)
    {
        double ms = 0.0;
        editor = open (processor, ms);
        constructionMs.push_back (ms);
        pump (200);
        editor.reset();
        pump (100);
    }
    pump (500);
    const auto afterCycles = residentMegabytes();

    playing = false;
    audio.join();
    processor.releaseResources();

    std::sort (constructionMs.begin(), constructionMs.end());
    std::printf ("audio running:                 %s\n", withAudio ? "yes (440 Hz tone, 48 kHz, 512-sample blocks)" : "no");
    std::printf ("construction, first editor:    %.1f ms\n", firstMs);
    std::printf ("construction, median of 10:    %.1f ms\n", constructionMs[constructionMs.size() / 2]);
    std::printf ("bare window, same repaints:    %.2f %% of one core\n", bareCpu);
    std::printf ("idle CPU at 931 x 489:         %.2f %% of one core\n", idleSmall);
    std::printf ("idle CPU at 1728 x 908:        %.2f %% of one core\n", idleLarge);
    std::printf ("idle CPU, EQ spectrum bars:    %.2f %% of one core\n", idleByPage[0]);
    std::printf ("idle CPU, EQ response curve:   %.2f %% of one core\n", idleByPage[1]);
    std::printf ("idle CPU, EQ sliders only:     %.2f %% of one core\n", idleByPage[2]);
    std::printf ("idle CPU, drive page:          %.2f %% of one core\n", idleByPage[3]);
    std::printf ("RSS before opening:            %.1f MB\n", before);
    std::printf ("RSS open (931 x 489):          %.1f MB\n", openRss);
    std::printf ("RSS open (1728 x 908):         %.1f MB\n", openLargeRss);
    std::printf ("RSS after closing:             %.1f MB\n", closed);
    std::printf ("RSS after 10 open/close:       %.1f MB\n", afterCycles);
    return 0;
}
