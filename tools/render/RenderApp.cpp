/*
 * Carries one command-line run from arguments to exit status. The signal is read or generated
 * first, then the plug-in is loaded, then a saved state and the single settings are applied in
 * that order, so that settings override the state. After that the run either times the processing
 * or renders to a WAV file, and may save the plug-in's state last. Facts for the report gather in
 * one JSON object along the way and are printed only if the run gets to its end. Each failing step
 * returns at once through a helper that prints one line.
 */
#include "RenderApp.h"

#include "AudioFiles.h"
#include "BlockBench.h"
#include "BlockRenderer.h"
#include "HostStateBlob.h"
#include "PluginHost.h"
#include "RenderCommandLine.h"
#include "SignalStats.h"

#include <ostream>

namespace k822host
{
namespace
{
// An absolute path is kept as it is; a relative one is taken from the directory the tool was
// started in.
juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Levels to a thousandth of a dB; silence has none (JSON null).
juce::var level (const std::optional<double>& db)
{
    // For example, -12.34567 is reported as -12.346.
    return db ? juce::var (std::round (*db * 1000.0) / 1000.0) : juce::var();
}

// The input brought to the channel count the plug-in runs at: mono is the mix of all
// input channels; stereo doubles a mono input and takes the first two of a wider one.
juce::AudioBuffer<float> toChannels (const juce::AudioBuffer<float>& input, int channels)
{
    if (input.getNumChannels() == channels)
        return input;

    const int n = input.getNumSamples();
    juce::AudioBuffer<float> result (channels, n);

    if (channels == 1)
    {
        // The constructor leaves the samples uninitialised, and addFrom adds to what is there.
        result.clear();
        // Each channel is weighted by one over the channel count, so the mix cannot exceed the
        // loudest input: 0.5 and 0.3 give 0.4.
        for (int c = 0; c < input.getNumChannels(); ++c)
            result.addFrom (0, 0, input, c, 0, n, 1.0f / (float) input.getNumChannels());
    }
    else
    {
        // The source index is clamped to the last input channel: a mono input yields channel 0
        // twice, and a six-channel one yields 0 and 1.
        for (int c = 0; c < channels; ++c)
            result.copyFrom (c, 0, input, std::min (c, input.getNumChannels() - 1), 0, n);
    }

    return result;
}

bool readState (const juce::File& file, juce::MemoryBlock& bytes, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "state file not found: " + file.getFullPathName();
        return false;
    }

    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
    {
        error = "cannot read the state file (or it is empty): " + file.getFullPathName();
        return false;
    }

    return true;
}

// Writes to a temporary file first and swaps it in at the end, so a failed write leaves an
// existing state file as it was.
bool writeState (const juce::File& file, const juce::MemoryBlock& bytes, juce::String& error)
{
    // Set before any work because all the failure returns share it; it means something only when
    // the result is false.
    error = "cannot write the state file " + file.getFullPathName();

    // An empty state counts as a failure, so no empty file is produced that readState would later
    // refuse.
    if (bytes.isEmpty() || file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;

    // The inner scope below closes the stream before the swap, since some systems refuse to
    // replace or move a file that is still open.
    juce::TemporaryFile temp (file);

    {
        juce::FileOutputStream stream (temp.getFile());

        if (! stream.openedOk() || ! stream.write (bytes.getData(), bytes.getSize()))
            return false;

        // Buffered bytes can fail as late as here, so the status is read after the flush.
        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    return temp.overwriteTargetFileWithTemporary();
}

// Both the default and its text are taken from the parameter's default value, so the table does
// not depend on a state or settings applied earlier.
void printParameterList (juce::AudioPluginInstance& plugin, std::ostream& out)
{
    out << "index\tname\tdefault\ttext_at_default\n";
    const auto& params = plugin.getParameters();

    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params[i];
        const auto defaultValue = p->getDefaultValue();
        out << i << "\t\"" << p->getName (1024) << "\"\t" << juce::String (defaultValue, 6) << "\t\""
            << p->getText (defaultValue, 1024) << "\"\n";
    }
}

int fail (std::ostream& err, int status, const juce::String& message)
{
    // Carriage returns and line feeds each become a blank, which keeps a message from the plug-in
    // or system on one line.
    err << "render: error: " << message.replaceCharacters ("\r\n", "  ") << std::endl;
    return status;
}
} // namespace

int RenderApp::run (const juce::StringArray& args, const juce::File& defaultBundle, std::ostream& out,
                    std::ostream& err)
{
    juce::String error;
    const auto options = RenderCommandLine::parse (args, error);

    if (! options)
        return fail (err, 2, error);

    if (options->help)
    {
        out << RenderCommandLine::usage();
        return 0;
    }

    // The signal first, so that a bad input fails before the plug-in loads.
    juce::AudioBuffer<float> input;
    double sampleRate = options->sampleRate.value_or (48000.0);
    // Also true for a benchmark, because the parser supplies a noise signal when none was named.
    const bool renders = options->inputPath.isNotEmpty() || options->generate.has_value();
    // Provisional for a file input, whose own channel count replaces it below unless the user
    // chose one.
    int channels = options->channels.value_or (2);

    if (options->inputPath.isNotEmpty())
    {
        if (! AudioFiles::read (resolve (options->inputPath), input, sampleRate, error))
            return fail (err, 1, error);

        // More than two channels without an explicit choice is an error, so channels are not
        // dropped or mixed unasked.
        if (! options->channels && input.getNumChannels() > 2)
            return fail (err, 1, "the input has " + juce::String (input.getNumChannels())
                                     + " channels; give --channels 1 (mix) or 2 (first two)");

        channels = options->channels.value_or (input.getNumChannels());
    }
    else if (options->generate)
    {
        // Kept as a double until the limit has been checked, because the conversion to int is only
        // defined for values that fit. Two seconds at 48000 Hz give 96000 samples.
        const double samples = std::round (options->seconds * sampleRate);

        if (samples > (double) AudioFiles::maximumSamples)
            return fail (err, 2, "the test signal is too long");

        // A sine at or above half the rate would alias. The test waits until here because it needs
        // the frequency and the final rate together.
        if (*options->generate == TestSignal::Kind::sine && options->frequencyHz >= sampleRate / 2.0)
            return fail (err, 2, "--frequency must lie below half the sample rate");

        input = TestSignal::generate (*options->generate, channels, sampleRate, (int) samples, options->frequencyHz,
                                      options->levelDb);
    }

    if (renders)
        input = toChannels (input, channels);

    auto bundle = options->pluginPath.isNotEmpty() ? resolve (options->pluginPath) : defaultBundle;

    // The fallback applies only when no plug-in was named; a wrong --plugin path is reported by
    // the loader instead.
    if (options->pluginPath.isEmpty() && ! bundle.exists())
        bundle = juce::File ("~/.vst3/K822 Halyard.vst3");

    auto host = PluginHost::load (bundle, sampleRate, options->blockSize, error);

    if (host == nullptr)
        return fail (err, 1, error);

    if (options->statePath.isNotEmpty())
    {
        juce::MemoryBlock state;

        if (! readState (resolve (options->statePath), state, error))
            return fail (err, 1, error);

        // Bare component bytes have to be wrapped before the host can take them, while a complete
        // blob goes in unchanged.
        if (HostStateBlob::isHostBlob (state))
            host->loadState (state);
        else
            host->loadComponentState (state);
    }

    juce::Array<juce::var> applied;

    // Applied in command-line order, so a later setting of the same parameter wins, and the report
    // keeps an entry for each.
    for (const auto& setting : options->settings)
    {
        // The parser has already refused --set text that is not a number, so the optional holds a
        // value here; the range is checked in setNormalised.
        const bool ok = setting.asText
                            ? host->setFromText (setting.name, setting.value, error)
                            : host->setNormalised (setting.name, *RenderCommandLine::parseNumber (setting.value), error);

        if (! ok)
            return fail (err, 1, error);

        // Looked up again to report what the parameter holds after the change, which may differ
        // from the request, for instance when the plug-in snaps to steps.
        auto* p = host->findParameter (setting.name, error);
        auto entry = std::make_unique<juce::DynamicObject>();
        entry->setProperty ("name", p->getName (1024));
        entry->setProperty ("normalised", p->getValue());
        entry->setProperty ("text", p->getCurrentValueAsText());
        // The var takes over the reference-counted object, so the unique_ptr must let go of it.
        applied.add (juce::var (entry.release()));
    }

    if (options->list)
        printParameterList (host->plugin(), out);

    auto summary = std::make_unique<juce::DynamicObject>();
    summary->setProperty ("plugin", host->description().name);
    summary->setProperty ("plugin_path", host->bundle().getFullPathName());

    // Takes precedence over the render branch, as a benchmark also has a signal.
    if (options->benchSeconds)
    {
        BlockRenderer::Settings settings;
        settings.sampleRate = sampleRate;
        settings.blockSize = options->blockSize;
        settings.doublePrecision = options->doublePrecision;

        BlockBench::Result result;

        if (! BlockBench::run (*host, input, settings, *options->benchSeconds, result, error))
            return fail (err, 1, error);

        const auto figures = [] (const BlockBench::Figures& f) {
            auto object = std::make_unique<juce::DynamicObject>();
            object->setProperty ("rounds", f.rounds);
            object->setProperty ("x_real_time", std::round (f.xRealTime * 10.0) / 10.0);
            object->setProperty ("ns_per_sample", std::round (f.nanosecondsPerSample * 1000.0) / 1000.0);
            return juce::var (object.release());
        };

        auto bench = std::make_unique<juce::DynamicObject>();
        bench->setProperty ("plugin", figures (result.plugin));
        bench->setProperty ("reference", figures (result.reference));
        bench->setProperty ("x_reference", std::round (result.xReference * 1000.0) / 1000.0);

        // Without an input path the signal kind is set, by the user or by the parser's default, so
        // it can be dereferenced.
        summary->setProperty ("input", options->inputPath.isNotEmpty()
                                           ? resolve (options->inputPath).getFullPathName()
                                           : "generated " + TestSignal::nameOf (*options->generate));
        summary->setProperty ("sample_rate", sampleRate);
        summary->setProperty ("block_size", options->blockSize);
        summary->setProperty ("precision", options->doublePrecision ? "double" : "single");
        summary->setProperty ("channels", channels);
        summary->setProperty ("samples", (juce::int64) input.getNumSamples());
        summary->setProperty ("bench", juce::var (bench.release()));
    }
    else if (renders)
    {
        BlockRenderer::Settings settings;
        settings.sampleRate = sampleRate;
        settings.blockSize = options->blockSize;
        settings.doublePrecision = options->doublePrecision;

        juce::AudioBuffer<float> output;

        if (! BlockRenderer::render (*host, input, settings, output, error))
            return fail (err, 1, error);

        const auto outputFile = resolve (options->outputPath);

        if (! AudioFiles::writeWav (outputFile, output, sampleRate, options->bitsPerSample, error))
            return fail (err, 1, error);

        // Measured after the change of channel count, so the input levels describe what the
        // plug-in was fed, not the file.
        const auto in = SignalStats::measure (input);
        const auto outStats = SignalStats::measure (output);

        summary->setProperty ("input", options->inputPath.isNotEmpty()
                                           ? resolve (options->inputPath).getFullPathName()
                                           : "generated " + TestSignal::nameOf (*options->generate));
        summary->setProperty ("output", outputFile.getFullPathName());
        summary->setProperty ("sample_rate", sampleRate);
        summary->setProperty ("block_size", options->blockSize);
        summary->setProperty ("precision", options->doublePrecision ? "double" : "single");
        summary->setProperty ("channels", channels);
        summary->setProperty ("samples", (juce::int64) output.getNumSamples());
        // Asked after prepareToPlay has run, since a plug-in may set its latency there.
        summary->setProperty ("latency_samples", host->plugin().getLatencySamples());
        summary->setProperty ("peak_in_db", level (in.peakDb));
        summary->setProperty ("rms_in_db", level (in.rmsDb));
        summary->setProperty ("peak_out_db", level (outStats.peakDb));
        summary->setProperty ("rms_out_db", level (outStats.rmsDb));
        summary->setProperty ("all_finite", outStats.allFinite);
    }

    // Placed after the render so that the saved bytes include whatever processing changed in the
    // plug-in's state.
    if (options->saveStatePath.isNotEmpty())
    {
        const auto stateFile = resolve (options->saveStatePath);

        if (! writeState (stateFile, host->saveComponentState(), error))
            return fail (err, 1, error);

        summary->setProperty ("saved_state", stateFile.getFullPathName());
    }

    summary->setProperty ("settings", applied);

    // A run with only --list prints its table and no JSON.
    if (renders || options->saveStatePath.isNotEmpty())
        out << juce::JSON::toString (juce::var (summary.release()), false, 4) << std::endl;

    return 0;
}
} // namespace k822host
