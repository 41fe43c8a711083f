// Golden renders: the processor's exact output for a table of settings, pinned as a
// hash of every output sample's bits. A structural change must leave all of them
// unchanged; a change that is meant to alter the sound regenerates the data file in its
// own commit, saying why:
//
//     K822_REGENERATE_GOLDEN=1 build-tests/tests/k822_processor_tests --gtest_filter='GoldenRender*'
//
// rewrites tests/processor/GoldenRenders.txt from the current build (and passes).
//
// Each case is hashed twice: "onset", the first samples after preparation (starting
// from silence), and "steady", a stretch after a settled pre-roll of the same signal,
// so a fix that only touches the start from silence leaves the steady rows alone.

#include "ProcessorTestSupport.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace
{
using k822test::Precision;
using k822test::ProcessorTest;

// The segment lengths are whole multiples of this block: the onset spans 8 blocks, and the
// pre-roll 32, so the steady segment also starts on a block boundary.
constexpr int hostBlock = 512;
constexpr int onsetLength = 4096;
constexpr int preRoll = 16384;
constexpr int steadyLength = 4096;
constexpr int totalLength = preRoll + steadyLength;
constexpr juce::int64 driftSeed = 822;

struct Setting
{
    juce::String id;
    float value;
};

// Rows are filled by position, so the order of the fields matters and trailing ones may be left
// out: mono_neutral gives only name, settings and channels, and keeps 44100 Hz and level 0.5. The
// name starts the row's key in the data file, so it must be unique and free of spaces.
struct GoldenCase
{
    std::string name;
    std::vector<Setting> settings;
    int channels = 2;
    double rate = 44100.0;
    double level = 0.5;
};

const juce::String& scaleId() { return k822::ids::scale; }

// A boost-and-cut pattern that reaches every band.
std::vector<Setting> eqPattern()
{
    const float gains[k822::numBands] = { 6.0f, -4.0f, 3.0f, -8.0f, 10.0f, -2.5f, 5.0f, -6.0f, 7.5f, 9.0f };
    std::vector<Setting> s;
    for (int b = 0; b < k822::numBands; ++b)
        s.push_back ({ k822::bandGainIds[b], gains[b] });
    return s;
}

// Takes base by value and appends to that copy. render applies settings in list order, so the
// additions are set after the base pattern.
std::vector<Setting> with (std::vector<Setting> base, std::initializer_list<Setting> more)
{
    base.insert (base.end(), more.begin(), more.end());
    return base;
}

std::vector<GoldenCase> goldenCases()
{
    namespace ids = k822::ids;
    std::vector<GoldenCase> cases;

    cases.push_back ({ "neutral", {} });

    // The scale index is part of the name, so adding a scale adds cases that have no recorded row
    // until the data is regenerated.
    for (int s = 0; s < k822::numScales; ++s)
        cases.push_back ({ "eq_scale" + std::to_string (s), with (eqPattern(), { { scaleId(), (float) s } }) });

    cases.push_back ({ "eq_bands_off", with (eqPattern(), { { ids::bandActiveIds[1], 0.0f },
                                                           { ids::bandActiveIds[4], 0.0f },
                                                           { ids::bandActiveIds[9], 0.0f } }) });
    cases.push_back ({ "eq_q_limits", with (eqPattern(), { { k822::bandMinQIds[2], 0.5f },
                                                          { k822::bandMaxQIds[2], 1.8f },
                                                          { k822::bandMinQIds[8], 0.1f },
                                                          { k822::bandMaxQIds[8], 0.4f } }) });
    cases.push_back ({ "eq_multi_plus", with (eqPattern(), { { ids::eqMulti, 50.0f } }) });
    cases.push_back ({ "eq_multi_minus", with (eqPattern(), { { ids::eqMulti, -50.0f } }) });

    cases.push_back ({ "drive_30", { { ids::drive, 30.0f } } });
    cases.push_back ({ "drive_100", { { ids::drive, 100.0f } } });
    cases.push_back ({ "drive_multi_plus", { { ids::drive, 60.0f }, { ids::driveAmountIds[1], 70.0f },
                                             { ids::driveMulti, 50.0f } } });
    cases.push_back ({ "drive_multi_minus", { { ids::drive, 60.0f }, { ids::driveAmountIds[1], 70.0f },
                                              { ids::driveMulti, -50.0f } } });

    // Each engine driven on its own; then all of them with one switched off.
    for (int e = 0; e < k822::numDriveEngines; ++e)
        cases.push_back ({ "engine" + std::to_string (e + 1),
                           { { ids::drive, 80.0f }, { ids::driveAmountIds[e], 100.0f } } });

    // The engine at index 2 is switched off here but still gets an amount in the loop below (20 +
    // 12 * 2 = 44), so the case covers the switch and not merely an engine at zero.
    std::vector<Setting> allEngines { { ids::drive, 60.0f }, { ids::driveEngineActiveIds[2], 0.0f } };
    for (int e = 0; e < k822::numDriveEngines; ++e)
        allEngines.push_back ({ ids::driveAmountIds[e], 20.0f + 12.0f * (float) e });
    cases.push_back ({ "engines_all_one_off", allEngines });

    cases.push_back ({ "voicing_plus", { { ids::voicing, 6.0f } } });
    cases.push_back ({ "voicing_minus", { { ids::voicing, -6.0f } } });
    cases.push_back ({ "voicing_sat", { { ids::voicing, 3.0f }, { ids::voicingSat, 100.0f } } });
    cases.push_back ({ "eq_sat", with (eqPattern(), { { ids::eqSat, 100.0f } }) });
    cases.push_back ({ "eq_sat_half", { { ids::eqSat, 50.0f } } });
    cases.push_back ({ "full_colour", with (eqPattern(), { { ids::drive, 50.0f },
                                                          { ids::voicing, -3.0f },
                                                          { ids::voicingSat, 60.0f },
                                                          { ids::eqSat, 70.0f } }) });

    cases.push_back ({ "trim_in", { { ids::trimIn, 9.0f } } });
    cases.push_back ({ "trim_out", { { ids::trimOut, -7.5f } } });
    cases.push_back ({ "main_out_plus", { { ids::mainOut, 8.0f } } });
    cases.push_back ({ "main_out_minus", { { ids::mainOut, -24.0f } } });
    cases.push_back ({ "polarity", with (eqPattern(), { { ids::polarity, 1.0f } }) });

    // Gives eight cases, matrix1, matrix1_solo and so on up to matrix4_solo, each on top of the EQ
    // pattern.
    for (int mode = 1; mode <= 4; ++mode)
        for (int solo = 0; solo <= 1; ++solo)
            cases.push_back ({ "matrix" + std::to_string (mode) + (solo ? "_solo" : ""),
                               with (eqPattern(), { { ids::matrixMode, (float) mode },
                                                    { ids::matrixSolo, (float) solo } }) });

    cases.push_back ({ "bypass", with (eqPattern(), { { ids::bypass, 1.0f } }) });
    cases.push_back ({ "bypass_matrix", with (eqPattern(), { { ids::bypass, 1.0f }, { ids::matrixMode, 3.0f } }) });

    cases.push_back ({ "mono_neutral", {}, 1 });
    cases.push_back ({ "mono_eq_drive", with (eqPattern(), { { ids::drive, 40.0f } }), 1 });
    cases.push_back ({ "rate96k_eq_drive", with (eqPattern(), { { ids::drive, 40.0f } }), 2, 96000.0 });
    cases.push_back ({ "quiet_neutral", {}, 2, 44100.0, 0.01 });

    return cases;
}

// Noise plus a low sine, different in each channel, so the matrix halves differ.
std::vector<std::vector<double>> signalFor (const GoldenCase& c)
{
    // At the default level 0.5 the noise gets 0.3 and the sine 0.2. The sine is set in radians per
    // sample, 0.011 in the first channel and 0.022 in the second, so its pitch follows the rate:
    // about 77 Hz in the first channel at 44.1 kHz, about 168 Hz at 96 kHz.
    auto x = k822test::noise (c.channels, totalLength, 9, c.level * 0.6);
    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < totalLength; ++i)
            x[(size_t) ch][(size_t) i] += c.level * 0.4 * std::sin (0.011 * (ch + 1) * i);
    return x;
}

// Builds a new processor for each call, so no filter state or setting carries over from one case
// or precision to the next. Layout, settings and seed are all in place before prepareToPlay,
// because the onset segment hashes the very first samples after it.
std::vector<std::vector<double>> render (const GoldenCase& c, Precision precision)
{
    auto p = std::make_unique<PluginProcessor>();
    const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    p->setBusesLayout (layout);

    for (const auto& s : c.settings)
        k822test::setPlain (*p, s.id, s.value);

    // The drift is random; without a fixed seed the hashes would change from run to run.
    p->chain (0).seedDriftRandom (driftSeed);
    // prepareToPlay does not itself store the rate and block size in the JUCE base class; this
    // call does, so getSampleRate and getBlockSize agree with what is prepared.
    p->setRateAndBufferSizeDetails (c.rate, hostBlock);
    p->prepareToPlay (c.rate, hostBlock);

    return k822test::runInBlocks (*p, signalFor (c), hostBlock, precision);
}

// Only the hash decides whether a render matches. The RMS makes a failure message readable and
// lets the recorded data be checked for silence.
struct Digest
{
    std::string hash;
    double rmsDb;
};

// 64-bit FNV-1a over the bit patterns of the samples, channel after channel.
Digest digest (const std::vector<std::vector<double>>& x, int start, int length)
{
    std::uint64_t h = 1469598103934665603ull;
    double sum = 0.0;

    for (const auto& ch : x)
    {
        for (int i = start; i < start + length; ++i)
        {
            const double v = ch[(size_t) i];
            sum += v * v;
            std::uint64_t bits;
            // Copies the bits rather than converting the number, so even 0.0 and -0.0, which
            // compare equal, hash differently.
            std::memcpy (&bits, &v, sizeof bits);
            for (int byte = 0; byte < 8; ++byte)
            {
                // Bytes are taken from the lowest up by shifting, so the result does not depend on
                // the machine's byte order.
                h ^= (bits >> (8 * byte)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    }

    // 16 hex digits, padded with zeros, plus the terminator.
    char text[17];
    std::snprintf (text, sizeof text, "%016llx", (unsigned long long) h);
    // The mean runs over all channels, 4096 * 2 = 8192 values for a stereo segment. jmax keeps an
    // empty input from dividing by zero, and silence is reported as -300 dB.
    const double rms = std::sqrt (sum / juce::jmax (1.0, (double) (length * (int) x.size())));
    return { text, juce::Decibels::gainToDecibels (rms, -300.0) };
}

juce::File goldenFile()
{
    return juce::File (K822_SOURCE_DIR).getChildFile ("tests/processor/GoldenRenders.txt");
}

struct Row
{
    std::string hash;
    double rmsDb;
};

// Returns the rows by key. A file that cannot be opened gives an empty map, which both tests
// reject before using it. If a key occurs twice, the later line wins.
std::map<std::string, Row> readGolden()
{
    std::map<std::string, Row> rows;
    std::ifstream in (goldenFile().getFullPathName().toStdString());
    std::string line;

    while (std::getline (in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields (line);
        std::string key, hash;
        double rms = 0.0;
        // A line must yield all three fields to count; a damaged one is dropped and later shows up
        // as a case with no recorded render.
        if (fields >> key >> hash >> rms)
            rows[key] = { hash, rms };
    }

    return rows;
}

// Adds nothing to its base; it gives these tests the name that the GoldenRender* filter selects.
class GoldenRender : public ProcessorTest
{
};

// Renders each case in both precisions and hashes two segments of each render, so a case owns four
// rows in the data file. Normally each hash is compared with its row; when regenerating, the same
// loop only collects the lines that replace the file.
TEST_F (GoldenRender, EveryCaseRendersBitIdenticalToItsRecordedOutput)
{
    // Any non-empty value turns this on, even 0.
    const bool regenerate = juce::SystemStats::getEnvironmentVariable ("K822_REGENERATE_GOLDEN", {}).isNotEmpty();
    const auto golden = readGolden();
    std::ostringstream out;
    out << "# Golden renders: case/precision/segment, FNV-1a of the output bits, RMS in dB.\n"
           "# Regenerate: K822_REGENERATE_GOLDEN=1 k822_processor_tests --gtest_filter='GoldenRender*'\n";

    if (! regenerate)
    {
        // Stops here, before the slow renders, rather than reporting every key as missing.
        ASSERT_FALSE (golden.empty()) << "no data in " << goldenFile().getFullPathName();
    }

    int compared = 0;

    for (const auto& c : goldenCases())
    {
        for (auto precision : { Precision::Double, Precision::Single })
        {
            const auto output = render (c, precision);
            const std::string base = c.name + (precision == Precision::Double ? "/double" : "/float");

            // Both digests come from one render: samples 0 to 4095, and 16384 to 20479.
            const std::pair<std::string, Digest> segments[] = {
                { base + "/onset", digest (output, 0, onsetLength) },
                { base + "/steady", digest (output, preRoll, steadyLength) },
            };

            for (const auto& [key, d] : segments)
            {
                char rms[32];
                std::snprintf (rms, sizeof rms, "%.6f", d.rmsDb);
                out << key << ' ' << d.hash << ' ' << rms << '\n';

                if (regenerate)
                    continue;

                const auto found = golden.find (key);
                if (found == golden.end())
                {
                    // Does not end the test, so one run lists every case that still needs
                    // recording.
                    ADD_FAILURE() << key << ": no recorded render";
                    continue;
                }

                ++compared;
                EXPECT_EQ (found->second.hash, d.hash)
                    << key << ": RMS " << d.rmsDb << " dB, recorded " << found->second.rmsDb << " dB";
            }
        }
    }

    if (regenerate)
    {
        ASSERT_TRUE (goldenFile().replaceWithText (out.str()));
        std::printf ("golden renders written to %s\n", goldenFile().getFullPathName().toRawUTF8());
    }
    else
    {
        // Catches the opposite gap: if a case is removed or renamed, its four old rows are never
        // looked up and compared falls short by 4.
        EXPECT_EQ (compared, (int) golden.size()) << "recorded renders without a case";
    }
}

// The data must stay meaningful: silence or a broken render would hash the same in
// every case.
TEST_F (GoldenRender, RecordedRendersAreDistinctAndAudible)
{
    const auto golden = readGolden();
    ASSERT_FALSE (golden.empty());

    // Counts how many rows share each hash; the number of keys is the number of distinct renders.
    std::map<std::string, int> byHash;
    for (const auto& [key, row] : golden)
    {
        EXPECT_GT (row.rmsDb, -80.0) << key;
        ++byHash[row.hash];
    }

    // Double and single precision and onset and steady all differ, so each hash is one
    // case's; only cases that are meant to sound alike may share one.
    EXPECT_GT (byHash.size(), golden.size() * 3 / 4);
}
} // namespace
