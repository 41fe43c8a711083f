/*
 * Runs the built render tool as a separate process and checks its exit status, its printed text
 * and the files it leaves. A test puts an argument list together, hands it to runTool and examines
 * the captured stream: one error line on stderr for a failed run, or a JSON summary, a table or
 * the help text on stdout for a good one. Audio and state files are then read back inside the test
 * process, so the tool's own report is not the only evidence. The fixture supplies the working
 * folder, where inputs are prepared before the run and outputs looked up after it.
 */
#include "AudioFiles.h"
#include "HostTestSupport.h"
#include "TestSignal.h"

namespace
{
using k822hosttest::builtBundle;

struct ToolRun
{
    // Stays -1 when the tool could not be started or did not end in time. No exit status and no
    // 128 + signal has that value, so a comparison with 0, 1 or 2 fails.
    int status = -1;
    juce::String output;
};

// Runs the built tool as a child process. The shell in between turns a crash into status
// 128 + signal, which the framework's child process would otherwise report as 0.
ToolRun runTool (const juce::StringArray& args, int streams)
{
    // The word after the script becomes $0, so "render-test" is only a label and "$@" begins with
    // the tool's path. The quotes keep each argument in one piece, which "Trim OUT=-6 dB" needs.
    // The closing exit keeps the shell alive as the parent: a shell may replace itself with its
    // last command, and a signal would then hit the direct child.
    juce::StringArray command { "/bin/sh", "-c", "\"$@\"; exit $?", "render-test", K822_RENDER_TOOL };
    command.addArray (args);

    juce::ChildProcess child;
    ToolRun run;

    if (! child.start (command, streams))
        return run;

    // Reads until the tool closes its end of the pipe. This has to come before the wait, because a
    // child that fills a pipe nobody reads blocks and never exits.
    run.output = child.readAllProcessOutput();

    // The two minutes start only once the output has ended, so they do not bound the run while the
    // stream is open.
    if (child.waitForProcessToFinish (120000))
        run.status = (int) child.getExitCode();

    return run;
}

// Uses EXPECT because gtest's ASSERT needs a function returning void. After a parse error the
// caller goes on with a void var, whose properties read as void too, so its own checks still
// report instead of crashing.
juce::var parseJson (const juce::String& text)
{
    juce::var parsed;
    const auto result = juce::JSON::parse (text, parsed);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage() << "\n" << text;
    return parsed;
}

class RenderTool : public ::testing::Test
{
protected:
    // Inside the test's own HOME, which the test main removes afterwards.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("render");

    // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    // Takes the list by value and puts the pair in front, so the caller's arguments keep their
    // order behind it. The path is explicit here; the generated render test leaves the pair out to
    // cover the tool's own search.
    juce::StringArray withPlugin (juce::StringArray args) const
    {
        args.insert (0, "--plugin");
        args.insert (1, builtBundle().getFullPathName());
        return args;
    }
};

TEST_F (RenderTool, BadInputsGiveOneLineErrorAndAFailureStatus)
{
    folder.getChildFile ("not-audio.wav").replaceWithText ("plain text, not audio\n");
    // Creates a file of zero length: the path exists, so this case gets past a "not found" check
    // and fails on the content.
    folder.getChildFile ("empty.state").create();

    // A bundle whose library is garbage, as a broken install would leave it.
    const auto broken = folder.getChildFile ("Broken.vst3");
    broken.getChildFile ("Contents/x86_64-linux").createDirectory();
    // The literal is split after \x7f because E is a hex digit too; in one piece the escape would
    // swallow it.
    broken.getChildFile ("Contents/x86_64-linux/Broken.so").replaceWithText ("\x7f" "ELF but nothing more");

    struct Case
    {
        const char* name;
        juce::StringArray args;
        // In the table 2 goes with a command line that is wrong in itself, such as a malformed
        // number, an unknown option or options that exclude each other. 1 goes with a well-formed
        // request that cannot be met, such as a missing file or an unknown parameter. So
        // "Bypass=2" gives 1 and "Bypass=on" gives 2.
        int status;
        // A piece of text the error line must contain, mostly the offending name or option, so
        // that a failure for some other reason does not pass.
        const char* mentions;
    };

    // Shared by the cases that name a valid output, which lets one check after the loop cover them
    // together.
    const auto out = path ("out.wav");
    // Some rows also fix the order of the tool's checks. "--rate" and "--generate" beside the
    // unreadable not-audio.wav must give 2, so the clash of options has to be found before the
    // file is opened, which would give 1. "Trim" is only the start of the name "Trim OUT ", and
    // such a partial name must be refused.
    const Case cases[] = {
        { "missing input file", withPlugin ({ "--input", path ("missing.wav"), "--output", out }), 1, "not found" },
        { "unreadable WAV", withPlugin ({ "--input", path ("not-audio.wav"), "--output", out }), 1, "not-audio.wav" },
        { "unknown parameter", withPlugin ({ "--generate", "sine", "--output", out, "--set", "Loudness=0.5" }), 1,
          "Loudness" },
        { "unknown parameter for text", withPlugin ({ "--generate", "sine", "--output", out, "--set-text", "Trim=1 dB" }),
          1, "Trim" },
        { "value out of range", withPlugin ({ "--generate", "sine", "--output", out, "--set", "Bypass=2" }), 1, "0 to 1" },
        { "value not a number", withPlugin ({ "--generate", "sine", "--output", out, "--set", "Bypass=on" }), 2,
          "--set-text" },
        { "missing bundle", { "--plugin", path ("Nothing.vst3"), "--list" }, 1, "not found" },
        { "bundle that does not load", { "--plugin", broken.getFullPathName(), "--list" }, 1, "Broken.vst3" },
        { "not a bundle", { "--plugin", path ("not-audio.wav"), "--list" }, 1, "not a VST3 bundle" },
        { "missing state file", withPlugin ({ "--state", path ("missing.state"), "--list" }), 1, "missing.state" },
        { "empty state file", withPlugin ({ "--state", path ("empty.state"), "--list" }), 1, "empty.state" },
        { "output folder missing", withPlugin ({ "--generate", "sine", "--output", path ("no/such/out.wav") }), 1,
          "out.wav" },
        { "block size 0", withPlugin ({ "--generate", "sine", "--output", out, "--block", "0" }), 2, "--block" },
        { "three channels", withPlugin ({ "--generate", "sine", "--output", out, "--channels", "3" }), 2, "--channels" },
        { "bit depth 20", withPlugin ({ "--generate", "sine", "--output", out, "--bits", "20" }), 2, "--bits" },
        { "length not a number", withPlugin ({ "--generate", "sine", "--output", out, "--seconds", "2s" }), 2,
          "--seconds" },
        { "rate with an input file", withPlugin ({ "--input", path ("not-audio.wav"), "--output", out, "--rate", "44100" }),
          2, "--rate" },
        { "input and test signal", withPlugin ({ "--input", path ("not-audio.wav"), "--generate", "sine", "--output", out }),
          2, "either" },
        { "unknown test signal", withPlugin ({ "--generate", "square", "--output", out }), 2, "square" },
        { "unknown option", withPlugin ({ "--loudly" }), 2, "--loudly" },
        { "nothing to do", withPlugin ({}), 2, "nothing to do" },
        { "output without a signal", withPlugin ({ "--output", out }), 2, "--generate" },
        { "benchmark with an output", withPlugin ({ "--bench", "1", "--output", out }), 2, "--bench" },
        { "benchmark without a time", withPlugin ({ "--bench", "0" }), 2, "--bench" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto run = runTool (c.args, juce::ChildProcess::wantStdErr);
        EXPECT_EQ (run.status, c.status) << run.output;

        // trimEnd drops the final newline, so a one-line message counts as one line and a second
        // line or a silent failure shows in the size. The ASSERT also guards lines[0] below; when
        // it fails, the remaining cases are not run.
        const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
        ASSERT_EQ (lines.size(), 1) << run.output;
        EXPECT_TRUE (lines[0].startsWith ("render: error: ")) << lines[0];
        EXPECT_TRUE (lines[0].contains (c.mentions)) << lines[0];
    }

    EXPECT_FALSE (folder.getChildFile ("out.wav").exists()) << "no failed run leaves an output";
}

TEST_F (RenderTool, GeneratedRenderWritesTheFileAndPrintsItsSummary)
{
    // No --plugin: the tool finds the bundle built next to it.
    const auto run = runTool ({ "--generate", "noise", "--seconds", "0.5", "--channels", "1", "--double", "--block",
                                "333", "--output", path ("noise.wav") },
                              juce::ChildProcess::wantStdOut);
    ASSERT_EQ (run.status, 0) << run.output;

    const auto summary = parseJson (run.output);
    EXPECT_EQ (summary["plugin"].toString(), "K822 Halyard");
    EXPECT_EQ (summary["plugin_path"].toString(), builtBundle().getFullPathName());
    EXPECT_EQ (summary["output"].toString(), path ("noise.wav"));
    // No rate was given, so this is the tool's default for generated signals. Half a second of it
    // makes the 24000 samples below. In blocks of 333 that is 72 full blocks (23976 samples) and a
    // last one of 24, so the render has to cope with a short final block.
    EXPECT_EQ ((double) summary["sample_rate"], 48000.0);
    EXPECT_EQ ((int) summary["block_size"], 333);
    EXPECT_EQ (summary["precision"].toString(), "double");
    EXPECT_EQ ((int) summary["channels"], 1);
    EXPECT_EQ ((int) summary["samples"], 24000);
    EXPECT_GE ((int) summary["latency_samples"], 0);
    // No level was asked for either: -12 dB is the default peak of the generated signal.
    EXPECT_NEAR ((double) summary["peak_in_db"], -12.0, 0.01);
    EXPECT_LT ((double) summary["rms_in_db"], (double) summary["peak_in_db"]);
    // A JSON null arrives as a void var. A silent output has no finite level in dB and JSON cannot
    // write an infinity, so null is accepted here, while the input levels must be numbers.
    EXPECT_TRUE (summary["peak_out_db"].isDouble() || summary["peak_out_db"].isVoid());
    EXPECT_TRUE (summary["rms_out_db"].isDouble() || summary["rms_out_db"].isVoid());
    EXPECT_TRUE ((bool) summary["all_finite"]);

    juce::AudioBuffer<float> written;
    double rate = 0;
    juce::String error;
    // Reads the file with the test's own copy of the reader, so rate, channels and length are
    // confirmed apart from the summary.
    ASSERT_TRUE (k822host::AudioFiles::read (folder.getChildFile ("noise.wav"), written, rate, error)) << error;
    EXPECT_EQ (rate, 48000.0);
    EXPECT_EQ (written.getNumChannels(), 1);
    EXPECT_EQ (written.getNumSamples(), 24000);
}

TEST_F (RenderTool, BenchTimesThePluginAndTheReferenceOnTheSameBlocks)
{
    const auto run = runTool (withPlugin ({ "--bench", "0.2", "--seconds", "0.25", "--double", "--block", "64" }),
                              juce::ChildProcess::wantStdOut);
    ASSERT_EQ (run.status, 0) << run.output;

    const auto summary = parseJson (run.output);
    // Without --input or --generate a benchmark makes its own noise, whereas a plain --output
    // without a signal is an error in the table above.
    EXPECT_EQ (summary["input"].toString(), "generated noise");
    EXPECT_EQ ((int) summary["block_size"], 64);
    EXPECT_EQ (summary["precision"].toString(), "double");
    EXPECT_EQ ((int) summary["channels"], 2);
    // 0.25 s at 48000 Hz. In blocks of 64 this is 187 full blocks and one of 32.
    EXPECT_EQ ((int) summary["samples"], 12000);
    EXPECT_FALSE (summary.hasProperty ("output"));

    const auto bench = summary["bench"];
    for (const auto* side : { "plugin", "reference" })
    {
        SCOPED_TRACE (side);
        const auto figures = bench[side];
        EXPECT_GE ((int) figures["rounds"], 3);
        const double ns = figures["ns_per_sample"];
        const double x = figures["x_real_time"];
        // Fatal, since the next check divides by this figure.
        ASSERT_GT (ns, 0.0);
        // Both describe the same median pass: 2 channels at 48 kHz.
        EXPECT_NEAR (x, 1.0e9 / (ns * 2.0 * 48000.0), 0.01 * x + 0.1);
    }

    // Plugin time over reference time, so a larger figure means a slower plugin: 20 ns against 5
    // ns gives 4.
    EXPECT_NEAR ((double) bench["x_reference"],
                 (double) bench["plugin"]["ns_per_sample"] / (double) bench["reference"]["ns_per_sample"], 0.01);
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
}

TEST_F (RenderTool, InputFileKeepsItsRateAndLengthInStereo)
{
    // 44100 differs from the 48000 used for generated signals, so a tool that ignored the file's
    // rate would be noticed. The 10000 samples are no multiple of the block size 64: 156 blocks
    // make 9984 and leave 16.
    const auto input = k822host::TestSignal::generate (k822host::TestSignal::Kind::sweep, 2, 44100.0, 10000, 0.0, -6.0);
    juce::String error;
    ASSERT_TRUE (k822host::AudioFiles::writeWav (folder.getChildFile ("in.wav"), input, 44100.0, 24, error)) << error;

    const auto run = runTool (withPlugin ({ "--input", path ("in.wav"), "--output", path ("out.wav"), "--block", "64",
                                            "--bits", "16" }),
                              juce::ChildProcess::wantStdOut);
    ASSERT_EQ (run.status, 0) << run.output;

    const auto summary = parseJson (run.output);
    EXPECT_EQ ((double) summary["sample_rate"], 44100.0);
    EXPECT_EQ ((int) summary["channels"], 2);
    EXPECT_EQ (summary["precision"].toString(), "single");
    // The sweep was made with a peak of -6 dB, and the 24-bit file keeps that well within the
    // margin.
    EXPECT_NEAR ((double) summary["peak_in_db"], -6.0, 0.01);
    EXPECT_TRUE ((bool) summary["all_finite"]);

    juce::AudioBuffer<float> written;
    double rate = 0;
    ASSERT_TRUE (k822host::AudioFiles::read (folder.getChildFile ("out.wav"), written, rate, error)) << error;
    EXPECT_EQ (rate, 44100.0);
    EXPECT_EQ (written.getNumChannels(), 2);
    // Exactly the input's length: the short last block is neither padded to 64 nor dropped.
    EXPECT_EQ (written.getNumSamples(), 10000);
}

TEST_F (RenderTool, ListShowsWhatTheHostSees)
{
    const auto run = runTool (withPlugin ({ "--list" }), juce::ChildProcess::wantStdOut);
    ASSERT_EQ (run.status, 0) << run.output;

    // Loads the same bundle inside the test process, which gives the listing something independent
    // to be compared with.
    auto host = k822hosttest::loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    const auto& params = host->plugin().getParameters();

    const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
    // One header line plus a row for each parameter. Fatal, because the loop indexes the lines by
    // parameter number.
    ASSERT_EQ (lines.size(), params.size() + 1);
    EXPECT_EQ (lines[0], "index\tname\tdefault\ttext_at_default");

    for (int i = 0; i < params.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (lines[i + 1], "\t", "");
        ASSERT_EQ (fields.size(), 4) << lines[i + 1];
        EXPECT_EQ (fields[0], juce::String (i));
        // Names are printed in quotes, which keeps the trailing space of "Trim OUT " visible. The
        // length of 1024 is there so that the name is not cut short.
        EXPECT_EQ (fields[1], "\"" + params[i]->getName (1024) + "\"");
        EXPECT_NEAR (fields[2].getDoubleValue(), params[i]->getDefaultValue(), 1.0e-6);
        EXPECT_EQ (fields[3], "\"" + params[i]->getText (params[i]->getDefaultValue(), 1024) + "\"");
    }

    // The last row has index 80, so the plugin has 81 parameters and the output 82 lines.
    EXPECT_TRUE (lines[params.size()].startsWith ("80\t\"Trim OUT \"\t"));
}

TEST_F (RenderTool, SettingsAndStateFilesRoundTrip)
{
    // Neither a render nor a list is requested: saving a state is enough to give the tool
    // something to do. "Trim OUT" is written without the trailing space of the real name and must
    // still be found.
    const auto first = runTool (withPlugin ({ "--set-text", "Trim OUT=-6 dB", "--set", "Bypass=1", "--set-text",
                                              "Scale=MASTER", "--save-state", path ("one.state") }),
                                juce::ChildProcess::wantStdOut);
    ASSERT_EQ (first.status, 0) << first.output;

    const auto settings = parseJson (first.output)["settings"];
    // The settings come back in command-line order, although --set and --set-text are mixed. Each
    // reports the parameter's own text, so the 1 given for Bypass reads "ON".
    ASSERT_EQ (settings.size(), 3);
    EXPECT_EQ (settings[0]["name"].toString(), "Trim OUT ");
    EXPECT_EQ (settings[0]["text"].toString(), "-6.00 dB");
    EXPECT_EQ (settings[1]["text"].toString(), "ON");
    EXPECT_EQ (settings[2]["text"].toString(), "MASTER");

    // Takes the settings only from the saved file, renders with them and saves again, so the state
    // also has to survive the processing.
    const auto second = runTool (withPlugin ({ "--state", path ("one.state"), "--generate", "sine", "--seconds", "0.1",
                                               "--output", path ("out.wav"), "--save-state", path ("two.state") }),
                                 juce::ChildProcess::wantStdOut);
    ASSERT_EQ (second.status, 0) << second.output;
    EXPECT_TRUE ((bool) parseJson (second.output)["all_finite"]);

    juce::MemoryBlock one, two;
    ASSERT_TRUE (folder.getChildFile ("one.state").loadFileAsData (one));
    ASSERT_TRUE (folder.getChildFile ("two.state").loadFileAsData (two));
    const auto treeOne = k822hosttest::stateTree (one);
    const auto treeTwo = k822hosttest::stateTree (two);
    ASSERT_NE (treeOne, nullptr);
    ASSERT_NE (treeTwo, nullptr);

    const auto values = k822hosttest::parameterValues (*treeTwo);
    // Compares the parameter values read from both trees, not the raw bytes, so other content of
    // the state does not decide the result.
    EXPECT_EQ (values, k822hosttest::parameterValues (*treeOne));
    // The state holds plain values, not the 0 to 1 range that --set takes: -6 is in dB, and
    // "MASTER" is stored as 14.
    EXPECT_NEAR (values.at ("tf_k822_outgain_sldr").getDoubleValue(), -6.0, 1.0e-6);
    EXPECT_NEAR (values.at ("tf_k822_bypass_btn").getDoubleValue(), 1.0, 1.0e-6);
    EXPECT_NEAR (values.at ("tf_k822_scale_box").getDoubleValue(), 14.0, 1.0e-6);
}

TEST_F (RenderTool, HelpDescribesEveryOption)
{
    const auto run = runTool ({ "--help" }, juce::ChildProcess::wantStdOut);
    EXPECT_EQ (run.status, 0);

    // "--set " carries a space because "--set-text" alone would satisfy a search for "--set". The
    // last entry is a key of the JSON summary, so the help must describe the output as well.
    for (const char* option : { "--plugin", "--list", "--input", "--generate", "--seconds", "--rate", "--channels",
                                "--block", "--double", "--output", "--bits", "--state", "--set ", "--set-text",
                                "--save-state", "all_finite" })
        EXPECT_TRUE (run.output.contains (option)) << option;
}
} // namespace
