/*
 * Turns the argument list into one options object, or into nothing plus a one-line reason. A
 * single loop reads the arguments from left to right, with small helpers that fetch the following
 * value and check numbers; plain numeric options go through a table of names, ranges and setters.
 * Once the loop is done, the combination as a whole is checked, so the order of the arguments does
 * not matter for those rules. Whatever needs the file or the plug-in, such as a parameter's
 * existence, is left to the caller.
 */
#include "RenderCommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace k822host
{
// Accepts text only if all of it, apart from surrounding blanks, is one finite number: " 0.5 "
// gives 0.5, while "0.5dB", "nan" and an empty string give nothing.
std::optional<double> RenderCommandLine::parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    // Points into the trimmed string, which must stay alive while start and end are in use.
    const char* start = trimmed.toRawUTF8();
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const double value = std::strtod (start, &end);

    // The tests cover, in order, no digits at all, trailing text, a number out of range such as
    // 1e999, and a spelled-out infinity or NaN.
    if (end == start || *end != '\0' || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<int> RenderCommandLine::parseInteger (const juce::String& text)
{
    const auto value = parseNumber (text);

    // The bound of 1e9 keeps the cast within int. Notation is free as long as the value is whole:
    // "512", "512.0" and "5.12e2" all give 512.
    if (! value || *value != std::floor (*value) || std::abs (*value) > 1.0e9)
        return std::nullopt;

    return (int) *value;
}

namespace
{
// One row per option whose value is a number. Both ends of the range are allowed, and the setter
// receives a value that has already been checked.
struct NumericOption
{
    const char* name;
    double low, high;
    bool whole;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*store) (RenderCommandLine&, double);
};

// A new numeric option needs only a row here, unless its values have gaps as those of --bits do,
// which take an extra check in parse.
const NumericOption numericOptions[] = {
    { "--seconds", 0.0, 3600.0, false, [] (RenderCommandLine& o, double v) { o.seconds = v; } },
    { "--frequency", 1.0, 384000.0, false, [] (RenderCommandLine& o, double v) { o.frequencyHz = v; } },
    { "--level", -200.0, 0.0, false, [] (RenderCommandLine& o, double v) { o.levelDb = v; } },
    { "--rate", 8000.0, 768000.0, false, [] (RenderCommandLine& o, double v) { o.sampleRate = v; } },
    { "--block", 1.0, 65536.0, true, [] (RenderCommandLine& o, double v) { o.blockSize = (int) v; } },
    { "--channels", 1.0, 2.0, true, [] (RenderCommandLine& o, double v) { o.channels = (int) v; } },
    { "--bits", 16.0, 32.0, true, [] (RenderCommandLine& o, double v) { o.bitsPerSample = (int) v; } },
    { "--bench", 0.1, 3600.0, false, [] (RenderCommandLine& o, double v) { o.benchSeconds = v; } },
};

// Null means the argument is not a numeric option, and parse then goes on to its remaining
// branches.
const NumericOption* findNumericOption (const juce::String& arg)
{
    for (const auto& option : numericOptions)
        if (arg == option.name)
            return &option;

    return nullptr;
}
} // namespace

std::optional<RenderCommandLine> RenderCommandLine::parse (const juce::StringArray& args, juce::String& error)
{
    RenderCommandLine options;

    for (int i = 0; i < args.size(); ++i)
    {
        // Refers to the list entry itself, so messages still name the option after next() has
        // moved i on to its value.
        const auto& arg = args[i];

        // Takes the following argument whatever it looks like, which is what lets --level accept
        // "-12". Advancing i here keeps the loop from reading the value as an option.
        const auto next = [&]() -> std::optional<juce::String>
        {
            if (i + 1 >= args.size())
            {
                error = arg + " needs a value";
                return std::nullopt;
            }

            return args[++i];
        };

        // Numeric options, each checked against its range; whole numbers where asked.
        const auto readNumber = [&] (double low, double high, bool whole) -> std::optional<double>
        {
            const auto text = next();

            if (! text)
                return std::nullopt;

            auto value = parseNumber (*text);

            // A fraction where a whole number is asked is dropped, so it gets the same message as
            // text that is no number: "--block 512.5" fails this way.
            if (value && whole && ! parseInteger (*text))
                value.reset();

            if (! value || *value < low || *value > high)
            {
                // The message quotes the text as typed and the limits from the table.
                error = arg + " needs " + (whole ? "a whole number" : "a number") + " from " + juce::String (low)
                        + " to " + juce::String (high) + ", not \"" + *text + "\"";
                return std::nullopt;
            }

            return value;
        };

        if (arg == "--help" || arg == "-h")
        {
            // The loop goes on, so a wrong argument after --help is still reported.
            options.help = true;
        }
        else if (arg == "--list")
        {
            options.list = true;
        }
        else if (arg == "--double")
        {
            options.doublePrecision = true;
        }
        else if (arg == "--plugin" || arg == "--input" || arg == "--output" || arg == "--state"
                 || arg == "--save-state")
        {
            const auto value = next();

            if (! value)
                return std::nullopt;

            if (value->isEmpty())
            {
                error = arg + " needs a file name";
                return std::nullopt;
            }

            // The five file options differ only in where the path lands; when one is repeated, the
            // last path stands.
            auto& target = arg == "--plugin"  ? options.pluginPath
                           : arg == "--input" ? options.inputPath
                           : arg == "--output" ? options.outputPath
                           : arg == "--state"  ? options.statePath
                                               : options.saveStatePath;
            target = *value;
        }
        else if (arg == "--generate")
        {
            const auto value = next();

            if (! value)
                return std::nullopt;

            options.generate = TestSignal::kindFromName (*value);

            if (! options.generate)
            {
                error = "unknown test signal \"" + *value + "\" (sine, noise or sweep)";
                return std::nullopt;
            }
        }
        else if (auto* numeric = findNumericOption (arg))
        {
            const auto value = readNumber (numeric->low, numeric->high, numeric->whole);

            if (! value)
                return std::nullopt;

            // The table's range still lets through whole numbers such as 20, which are stopped
            // here. Comparing doubles exactly is fine because the value is known to be whole.
            if (arg == "--bits" && *value != 16 && *value != 24 && *value != 32)
            {
                error = "--bits needs 16, 24 or 32";
                return std::nullopt;
            }

            numeric->store (options, *value);
        }
        else if (arg == "--set" || arg == "--set-text")
        {
            const auto value = next();

            if (! value)
                return std::nullopt;

            // The split is at the first equals sign, so "Mode=A=B" sets "Mode" to "A=B"; a
            // parameter name holding that sign cannot be addressed.
            const int equals = value->indexOfChar ('=');

            // Covers a missing sign (-1) and an empty name (0). An empty value gets past this
            // test.
            if (equals <= 0)
            {
                error = arg + " needs NAME=VALUE, not \"" + *value + "\"";
                return std::nullopt;
            }

            // The name keeps its blanks, as the parameter search tries the exact spelling first.
            Setting setting { value->substring (0, equals), value->substring (equals + 1), arg == "--set-text" };

            // Only the form of the number is tested here, an empty value included. The text of
            // --set-text can be judged by the plug-in alone.
            if (! setting.asText && ! parseNumber (setting.value))
            {
                error = "--set needs a normalised number from 0 to 1 for \"" + setting.name + "\", not \""
                        + setting.value + "\" (use --set-text for a displayed value)";
                return std::nullopt;
            }

            // Kept in the order given, because settings are applied one after another.
            options.settings.push_back (setting);
        }
        else
        {
            error = "unknown argument \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }

    // Help skips the checks on combinations, so it works beside otherwise incomplete options.
    if (options.help)
        return options;

    // One run has one signal, and picking between two silently would hide a mistake.
    if (options.inputPath.isNotEmpty() && options.generate)
    {
        error = "give either --input or --generate, not both";
        return std::nullopt;
    }

    if (options.inputPath.isNotEmpty() && options.sampleRate)
    {
        error = "--rate applies to --generate only; an input file brings its own rate";
        return std::nullopt;
    }

    // Handled before the rendering rules and returned early, because those would demand an output
    // file.
    if (options.benchSeconds)
    {
        if (options.outputPath.isNotEmpty())
        {
            error = "--bench only measures; it writes no --output";
            return std::nullopt;
        }

        // Filling in the default here means the caller finds a signal in every benchmark.
        if (options.inputPath.isEmpty() && ! options.generate)
            options.generate = TestSignal::Kind::noise;

        return options;
    }

    // Having a signal is what makes a run a render; from here on a signal and an output file must
    // come together.
    const bool renders = options.inputPath.isNotEmpty() || options.generate.has_value();

    if (renders && options.outputPath.isEmpty())
    {
        error = "rendering needs --output FILE.wav";
        return std::nullopt;
    }

    if (options.outputPath.isNotEmpty() && ! renders)
    {
        error = "--output needs a signal: give --input FILE.wav or --generate sine|noise|sweep";
        return std::nullopt;
    }

    // Listing and saving a state are the only jobs that need no signal; --state or --set alone
    // would have no visible effect.
    if (! renders && ! options.list && options.saveStatePath.isEmpty())
    {
        error = "nothing to do: give --input or --generate with --output, --list or --save-state (see --help)";
        return std::nullopt;
    }

    return options;
}

// The text is fixed and not built from numericOptions, so an option added or changed there has to
// be written in here as well.
juce::String RenderCommandLine::usage()
{
    // In a raw string the line breaks and quotes are printed just as they stand, so the column
    // alignment below is what the user sees.
    return R"(render: the offline VST3 host of K822 Halyard

Usage:
  render [--plugin BUNDLE] --generate sine|noise|sweep --output OUT.wav [options]
  render [--plugin BUNDLE] --input IN.wav --output OUT.wav [options]
  render [--plugin BUNDLE] [--input IN.wav | --generate KIND] --bench SECONDS [options]
  render [--plugin BUNDLE] --list
  render [--plugin BUNDLE] [--state FILE] [--set ...] --save-state FILE

Plug-in:
  --plugin BUNDLE        the .vst3 bundle to load (default: the bundle built with this
                         tool, else ~/.vst3/K822 Halyard.vst3)
  --list                 print every parameter: index, name, default (normalised) and
                         the text at the default, one per line, tab-separated; names are
                         quoted because some end in a blank ("Trim OUT ")

Signal:
  --input FILE           a WAV (or AIFF) file; its rate is the render rate
  --generate KIND        a test signal instead: sine, noise (white, the same every run)
                         or sweep (logarithmic, 20 Hz to 20 kHz)
  --seconds S            length of the test signal (default 2)
  --frequency HZ         frequency of the sine (default 1000)
  --level DB             peak level of the test signal in dBFS (default -12)
  --rate HZ              sample rate of the test signal (default 48000)
  --channels 1|2         mono or stereo, in and out alike (default: the input's
                         channels, 2 for a test signal); rendered mono, an input is
                         mixed down; rendered stereo, a mono input is doubled and a
                         wider one gives its first two channels

Rendering:
  --block N              block size in samples (default 512); the last block is shorter
  --double               process in double precision (default: single)
  --output FILE          the WAV file to write (the plug-in's latency stays in it)
  --bits 16|24|32        output sample format; 32 is float (default 32)
  --bench SECONDS        instead of writing a file, time the processing: the signal
                         (default: generated noise) is made ready in the processing
                         precision first, then run through block by block, over and
                         over, for about SECONDS; then the reference workload (ten
                         static peaking biquads of the framework per channel) runs the
                         same blocks as long again. Reports the median pass of each

Settings, applied in this order:
  --state FILE           load a state: the plug-in's own state bytes (what --save-state
                         and the plug-in's preset files hold) or a host state blob
  --set NAME=VALUE       set a parameter to a normalised value from 0 to 1
  --set-text NAME=TEXT   set a parameter through its own text parser (e.g. "6 dB")
                         NAME is the parameter's name as --list shows it; a name that
                         differs only in case or surrounding blanks is accepted when it
                         is unambiguous. Both options may be repeated.
  --save-state FILE      write the plug-in's state after the settings (and the render)

Output:
  A render prints a JSON summary on stdout: plug-in name and path, input, output,
  sample_rate, block_size, precision, channels, samples, latency_samples,
  peak_in_db, rms_in_db, peak_out_db, rms_out_db (null for silence), all_finite, and
  the value and text of every parameter that was set.
  A benchmark prints plug-in name and path, input, sample_rate, block_size,
  precision, channels, samples, the settings, and "bench": rounds, x_real_time
  and ns_per_sample (per sample and channel) of the plug-in and of the
  reference, and x_reference (the plug-in's cost as a multiple of the
  reference's, comparable across machines).
  Any problem prints one line "render: error: ..." on stderr and exits with status 1
  (status 2 for bad arguments).
)";
}
} // namespace k822host
