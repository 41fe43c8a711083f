// snapshot: renders the editor in its main states into PNG files, without a display.
//
//   snapshot --out DIR [--state FILE]
//
// The processor is created as the VST3 client creates it, under a temporary HOME (it
// writes its Default preset there), optionally restored from a state file (the bytes a
// host or a preset file holds). Exit code 0 on success, 1 on a failure, 2 on bad arguments.

#include "editor/HelpRules.h"
#include "editor/PluginEditor.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
int usage (const char* message)
{
    std::cerr << "snapshot: " << message << "\nusage: snapshot --out DIR [--state FILE]\n";
    return 2;
}

// A HOME of its own for as long as it lives.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/k822-snapshot-XXXXXX";
        if (char* made = ::mkdtemp (pattern))
            folder = juce::File (juce::String (made));

        if (folder != juce::File())
            ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);

        ::unsetenv ("XDG_DOCUMENTS_DIR");
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        if (folder.getFullPathName().startsWith ("/tmp/k822-snapshot-"))
            folder.deleteRecursively();
    }

    bool isValid() const { return folder.isDirectory(); }

private:
    juce::File folder;
};

juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

bool write (const juce::Image& image, const juce::File& folder, const juce::String& name)
{
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "snapshot: error: cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    out.flush();
    std::cout << file.getFullPathName() << " " << image.getWidth() << "x" << image.getHeight() << "\n";
    return true;
}

// Blocks of a 1 kHz tone (peak amplitudes per channel) through the processor, with the
// meters polling between them as their timers would.
void playTone (PluginProcessor& processor, PluginEditor& editor, int polls, double left = 0.5, double right = 0.25)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    juce::AudioBuffer<double> block (2, blockSize);
    juce::MidiBuffer midi;
    long long sample = 0;

    for (int poll = 0; poll < polls; ++poll)
    {
        for (int b = 0; b < 5; ++b)
        {
            for (int s = 0; s < blockSize; ++s, ++sample)
            {
                const auto phase = std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) sample / rate);
                block.setSample (0, s, left * phase);
                block.setSample (1, s, right * phase);
            }

            processor.processBlock (block, midi);
        }

        editor.mainPage.inputMeter.timerCallback (IOMeter::pollTimer);
        editor.mainPage.outputMeter.timerCallback (IOMeter::pollTimer);
    }
}
// A transport that always plays, so the analysis is not cleared to silence.
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        return info;
    }
};

void setPlain (PluginProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.getParameterState().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The EQ page in each view and the drive page, after a 1 kHz tone was analysed with
// band 6 at +14 dB, band 3 at -6 dB and the drives at 0, 20, 50, 80, 100 and 35 %.
bool writePages (PluginProcessor& processor, PluginEditor& editor, const juce::File& outFolder)
{
    auto& page = editor.mainPage;
    auto& eq = page.eqPage;
    setPlain (processor, k822::bandGainIds[5], 14.0f);
    setPlain (processor, k822::bandGainIds[2], -6.0f);
    const float drives[] = { 0.0f, 20.0f, 50.0f, 80.0f, 100.0f, 35.0f };
    for (int e = 0; e < k822::numDriveEngines; ++e)
        setPlain (processor, k822::ids::driveAmountIds[e], drives[e]);

    PlayingHead playing;
    processor.setPlayHead (&playing);

    // As in real time: the processor's 50 ms analysis tick after about 50 ms of audio.
    for (int tick = 0; tick < 30; ++tick)
    {
        playTone (processor, editor, 1);
        processor.timerCallback (8);
        eq.spectrumView.getAnalyser().timerCallback();
        for (int m = 0; m < EQ_SpectrumGUI::numMeters; ++m)
            eq.spectrumView.getMeter (m).timerCallback (EQBarMeter::pollTimer);
    }

    processor.setPlayHead (nullptr);
    bool ok = true;

    eq.graphTypeSelector.setValue (EQGUI::spectrumBarsView, juce::sendNotificationSync);
    ok = ok && write (render (editor), outFolder, "eq-spectrum.png");

    eq.graphTypeSelector.setValue (EQGUI::responseCurveView, juce::sendNotificationSync);
    // Enough updates for the level range to settle on the curve.
    for (int tick = 0; tick < 20; ++tick)
    {
        eq.responseView.timerCallback (EQ_IRGUI::measureTimer);
        eq.responseView.getGraph().timerCallback();
    }
    ok = ok && write (render (editor), outFolder, "eq-curve.png");

    eq.graphTypeSelector.setValue (EQGUI::slidersOnlyView, juce::sendNotificationSync);
    ok = ok && write (render (editor), outFolder, "eq-sliders.png");

    eq.setVisible (false);
    page.drivePage.setVisible (true);
    for (int e = 0; e < DriveGUI::numEngines; ++e)
        page.drivePage.indicator (e).timerCallback (ExtraComponent::pollTimerId);
    ok = ok && write (render (editor), outFolder, "drive.png");

    page.drivePage.setVisible (false);
    eq.setVisible (true);
    return ok;
}

void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// The main page's states, each at the smallest and the largest window, named
// "page-<state>-<w>x<h>.png".
bool writeMainPageStates (PluginProcessor& processor, PluginEditor& editor, const juce::File& outFolder)
{
    auto& page = editor.mainPage;
    bool ok = true;

    const auto both = [&] (const juce::String& state) {
        // A box change shows its help; only the help picture keeps a line.
        if (state != "knob-help")
            page.helpPanel.showHelp (0);
        const auto before = editor.getBounds();
        for (const auto& [w, h] : { std::pair<int, int> { 931, 489 }, { 1728, 908 } })
        {
            editor.setSize (w, h);
            ok = write (render (editor), outFolder, "page-" + state + "-" + juce::String (w) + "x" + juce::String (h) + ".png") && ok;
        }
        editor.setBounds (before);
    };

    page.timerCallback (PluginGUI::tickTimerId);
    both ("default");

    page.powerButton.setToggleState (false, juce::sendNotification);
    page.timerCallback (PluginGUI::tickTimerId);
    both ("bypassed");
    page.powerButton.setToggleState (true, juce::sendNotification);
    page.timerCallback (PluginGUI::tickTimerId);

    page.sectionSelector.setValue (1.0, juce::sendNotificationSync);
    both ("drive");
    page.sectionSelector.setValue (0.0, juce::sendNotificationSync);

    page.scaleBox.getMainButton().onClick();
    both ("scale-list");
    page.scaleBox.closeList();

    setPlain (processor, k822::ids::matrixMode, 3.0f);
    setPlain (processor, k822::ids::matrixSolo, 1.0f);
    pump (30);
    both ("matrix-mid-solo");
    setPlain (processor, k822::ids::matrixSolo, 0.0f);
    setPlain (processor, k822::ids::matrixMode, 0.0f);
    pump (30);

    page.abButton.setToggleState (true, juce::sendNotification);
    both ("ab-on-b");
    page.abButton.setToggleState (false, juce::sendNotification);

    // What Ctrl+Alt over the drive knob leaves: the chains' flag off, the knob dimmed and
    // disabled (the pointer itself needs a display, so its effect is applied directly).
    auto& drive = *page.mainKnobFor (k822::ids::drive);
    processor.setControlActive (k822::ids::drive, 0);
    drive.setAlpha (0.5f);
    drive.setEnabled (false);
    both ("knob-off");
    drive.setAlpha (1.0f);
    drive.setEnabled (true);
    processor.setControlActive (k822::ids::drive, 1);

    page.helpPanel.timerCallback (LabelDisplay::suspendTimer);
    page.updateHelpFor (&drive);
    both ("knob-help");
    page.helpPanel.showHelp (0);

    return ok;
}

// A small preset tree in the temporary home: nested folders, a few stars.
void makePresetTree (PluginProcessor& processor, MPresetManager& browser)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto root = browser.getPresetRoot();

    for (const auto* name : { "Bass/Deep Sub", "Bass/Round Low", "Bass/Synth/Acid Line", "Bass/Synth/Wobble",
                              "Drums/Kick Punch", "Drums/Snare Crack", "Drums/Room Glue", "Keys/Warm Rhodes",
                              "Keys/Bright Piano", "Mix/Master Glue", "Mix/Mix v1.2", "Mix/Air Lift", "Vocals/Lead Presence",
                              "Vocals/De-Mud", "Vocals/Radio Voice" })
    {
        const auto f = root.getChildFile (juce::String (name) + k822::presetFileExtension);
        f.getParentDirectory().createDirectory();
        f.replaceWithData (state.getData(), state.getSize());
    }

    for (const auto* name : { "Bass/Deep Sub", "Mix/Master Glue", "Vocals/Radio Voice" })
        browser.listModel.addFavourite (root.getChildFile (juce::String (name) + k822::presetFileExtension).getFullPathName());
}

// The preset browser's states on the editor: "browser-<state>-<w>x<h>.png".
bool writeBrowserStates (PluginProcessor& processor, PluginEditor& editor, const juce::File& outFolder)
{
    auto& browser = editor.mainPage.presetManager;
    makePresetTree (processor, browser);
    const auto root = browser.getPresetRoot();
    bool ok = true;

    const auto shot = [&] (const juce::String& state, std::initializer_list<std::pair<int, int>> sizes) {
        for (const auto& [w, h] : sizes)
        {
            editor.setSize (w, h);
            pump (20);
            ok = write (render (editor), outFolder, "browser-" + state + "-" + juce::String (w) + "x" + juce::String (h) + ".png") && ok;
        }
    };
    const auto smallest = { std::pair<int, int> { 931, 489 } };

    browser.loadPresetFile (root.getChildFile ("Bass/Synth/Acid Line.K822Preset"));
    browser.rearmModifiedTracking();
    browser.presetNameButton.triggerClick();
    pump (20);
    shot ("open", { { 931, 489 }, { 1728, 908 } });

    browser.getFavouritesItem()->setSelected (true, true);
    shot ("favourites", smallest);

    browser.revealPreset (root.getChildFile ("Mix/Mix v1.2.K822Preset"));
    browser.confirmDelete();
    shot ("delete-strip", smallest);
    browser.deleteStrip.setVisible (false);

    browser.beginSaveAs();
    shot ("save-as-strip", smallest);
    browser.saveAsStrip.setVisible (false);

    browser.list.deselectAllRows();
    browser.confirmOverwrite();
    shot ("information-strip", smallest);

    browser.setBrowserOpen (false);
    processor.presetModified = true;
    shot ("closed-modified", smallest);
    browser.rearmModifiedTracking();

    return ok;
}

// The page of a mono instance: no matrix drop-down, step button or solo.
bool writeMonoPage (const juce::File& outFolder)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    PluginProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    processor.setBusesLayout (mono);

    PluginEditor editor (processor);
    editor.mainPage.timerCallback (PluginGUI::tickTimerId);
    bool ok = true;
    for (const auto& [w, h] : { std::pair<int, int> { 931, 489 }, { 1728, 908 } })
    {
        editor.setSize (w, h);
        ok = write (render (editor), outFolder, "page-mono-" + juce::String (w) + "x" + juce::String (h) + ".png") && ok;
    }
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    juce::File outFolder, stateFile;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if ((arg == "--out" || arg == "--state") && i + 1 < argc)
        {
            const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[++i]));
            (arg == "--out" ? outFolder : stateFile) = path;
        }
        else if (arg == "--help" || arg == "-h")
        {
            std::cout << "usage: snapshot --out DIR [--state FILE]\n";
            return 0;
        }
        else
        {
            return usage (("unknown or incomplete argument: " + arg).toRawUTF8());
        }
    }

    if (outFolder == juce::File())
        return usage ("--out DIR is required");

    if (! outFolder.createDirectory().wasOk())
    {
        std::cerr << "snapshot: error: cannot create " << outFolder.getFullPathName() << "\n";
        return 1;
    }

    juce::MemoryBlock state;
    if (stateFile != juce::File() && ! stateFile.loadFileAsData (state))
    {
        std::cerr << "snapshot: error: cannot read " << stateFile.getFullPathName() << "\n";
        return 1;
    }

    TemporaryHome home;
    if (! home.isValid())
    {
        std::cerr << "snapshot: error: cannot create a temporary home folder\n";
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    bool ok = true;

    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        PluginProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        if (state.getSize() > 0)
            processor.setStateInformation (state.getData(), (int) state.getSize());

        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        PluginEditor editor (processor);
        auto& page = editor.mainPage;
        const auto defaultSize = editor.getBounds();

        // The window at the minimum (also the default), a middle and the largest size on a
        // 1920 x 1040 screen.
        for (const auto& [w, h] : { std::pair<int, int> { 931, 489 }, { 1280, 672 }, { 1728, 908 } })
        {
            editor.setSize (w, h);
            ok = ok && write (render (editor), outFolder, "editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
        }

        editor.setBounds (defaultSize);
        const auto sizeName = juce::String (defaultSize.getWidth()) + "x" + juce::String (defaultSize.getHeight());

        editor.handleMenuResult (PluginEditor::aboutItem);
        editor.timerCallback (PluginEditor::overlayTimerId);
        ok = ok && write (render (editor), outFolder, "about-" + sizeName + ".png");
        editor.aboutOverlay.showing = 0;
        editor.timerCallback (PluginEditor::overlayTimerId);

        // The help panel rests for a second after construction; lift that first.
        page.helpPanel.timerCallback (LabelDisplay::suspendTimer);
        page.helpPanel.showHelp (14);
        ok = ok && write (render (editor), outFolder, "help-" + sizeName + ".png");
        // The longest help text, at the smallest window, shows how much of a line fits.
        page.helpPanel.showHelp (HelpRules::text::bandLink);
        ok = ok && write (render (editor), outFolder, "help-longest-" + sizeName + ".png");
        // A band hint: band 3 cut under "ISO" and "Stereo".
        page.helpPanel.showBandHint (2, -4.0f, HelpRules::bandHintScaleKey (0), HelpRules::bandHintMatrixKey (0));
        ok = ok && write (render (editor), outFolder, "hint-" + sizeName + ".png");
        page.helpPanel.showHelp (0);

        playTone (processor, editor, 40);
        // Through the mode toggles, as a user switches them.
        page.meterModeButton (0).setToggleState (true, juce::sendNotification);
        ok = ok && write (render (editor), outFolder, "meters-peak-" + sizeName + ".png");
        page.meterModeButton (0).setToggleState (false, juce::sendNotification);
        ok = ok && write (render (editor), outFolder, "meters-rms-" + sizeName + ".png");

        // A tone near full scale, then silence once the bars' hold is over: the bars fall,
        // the markers stay at the held level (their 2.5 s hold never ends here) in red.
        page.meterModeButton (0).setToggleState (true, juce::sendNotification);
        playTone (processor, editor, 2, 0.95, 0.9);
        for (auto* meter : { &page.inputMeter, &page.outputMeter })
            for (auto bar : { IOMeter::rmsBarChannel, IOMeter::peakBarChannel })
                meter->timerCallback (bar);
        playTone (processor, editor, 20, 0.0, 0.0);
        ok = ok && write (render (editor), outFolder, "meters-held-" + sizeName + ".png");

        // The missing-guide window's content on the window's background.
        auto content = PluginEditor::createMissingFileContent();
        juce::Image warning (juce::Image::ARGB, content->getWidth(), content->getHeight(), true);
        {
            juce::Graphics g (warning);
            g.fillAll (juce::Colour (0xFF555555));
            content->paintEntireComponent (g, false);
        }
        ok = ok && write (warning, outFolder, "warning.png");

        ok = writePages (processor, editor, outFolder) && ok;
        ok = writeMainPageStates (processor, editor, outFolder) && ok;
        ok = writeBrowserStates (processor, editor, outFolder) && ok;

        processor.releaseResources();
    }

    ok = writeMonoPage (outFolder) && ok;
    return ok ? 0 : 1;
}
