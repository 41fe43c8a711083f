/*
 * Turns RMS and peak levels into a film-strip bar, a hold marker and a decibel figure. Each poll
 * reads both sources and feeds four channels, a bar and a hold for each kind of level; a channel
 * jumps up at once, waits out its hold timer and then glides down. currentPicture reduces the
 * channels of the chosen mode to what is drawn, and the poll repaints only when that differs from
 * the last picture requested. The hold timers and the poll share timerCallback and are told apart
 * by id.
 */
#include "panels/IOMeter.h"

#include "processor/PluginProcessor.h"
#include "widgets/FilmStrip.h"

#include "BinaryData.h"

#include <cmath>

namespace
{
// The ramps count steps at a fixed 44.1 kHz whatever the host runs at; the ramp times as
// floats make that 440 and 220 steps.
constexpr double rampSampleRate = 44100.0;
constexpr float rmsRampSeconds = 0.01f;
constexpr float peakRampSeconds = 0.005f;

constexpr float frameFloorDb = -48.0f;
constexpr float frameCurve = 1.1f;
constexpr float redFromDb = -3.0f;

const juce::Colour redText { 0xFFFF0000 };
const juce::Colour yellowText { 0xFFFFFF00 };

// The right channel is taken to be the entry after leftEntry. The returned function refers to the
// processor, which must outlive it.
IOMeter::LevelSource storeReader (PluginProcessor& processor, bool peak, int leftEntry)
{
    return [&processor, peak, leftEntry]
    {
        auto& store = processor.chain (0).meters;
        // Left before right: each read hands over and resets its own entry.
        const float left = peak ? store.readPeak (leftEntry) : store.readRms (leftEntry);
        const float right = peak ? store.readPeak (leftEntry + 1) : store.readRms (leftEntry + 1);
        return juce::jmax (left, right);
    };
}
} // namespace

IOMeter::MeterChannel::MeterChannel (Channel idToUse, float rampSeconds, int holdMsToUse, int skipStepsToUse,
                                     float startDb)
    : id (idToUse), holdMs (holdMsToUse), skipSteps (skipStepsToUse)
{
    value.reset (rampSampleRate, (double) rampSeconds);
    value.setCurrentAndTargetValue (startDb);
}

IOMeter::IOMeter (LevelSource rmsSourceToUse, LevelSource peakSourceToUse)
    : rmsSource (std::move (rmsSourceToUse)), peakSource (std::move (peakSourceToUse)),
      rmsBar (rmsBarChannel, rmsRampSeconds, 400, 26, floorDb), rmsHold (rmsHoldChannel, rmsRampSeconds, 2500, 15, floorDb),
      peakBar (peakBarChannel, peakRampSeconds, 300, 30, floorDb),
      peakHold (peakHoldChannel, peakRampSeconds, 2500, 15, floorDb)
{
    FilmStrip::cut (FilmStrip::load (BinaryData::K822_BAR_IO_png, BinaryData::K822_BAR_IO_pngSize), numFrames, barFrames);
    FilmStrip::cut (FilmStrip::load (BinaryData::K822_BAR_IO_pkhld_png, BinaryData::K822_BAR_IO_pkhld_pngSize),
                    numFrames, holdFrames);
    requestedPicture = currentPicture();
    startTimer (pollTimer, pollIntervalMs);
}

IOMeter::~IOMeter()
{
    for (int id = pollTimer; id <= peakHoldChannel; ++id)
        stopTimer (id);
}

void IOMeter::setDisplayMode (int mode)
{
    // All four channels are updated on each poll whatever the mode, so a switch shows a value
    // already in motion rather than one starting from the floor.
    displayMode = mode;
    requestedPicture = currentPicture();
    ++repaintRequests;
    repaint();
}

IOMeter::Picture IOMeter::currentPicture() const
{
    const auto& bar = displayMode == peakMode ? peakBar : rmsBar;
    const auto& hold = displayMode == peakMode ? peakHold : rmsHold;
    const float holdLevel = hold.value.getCurrentValue();

    Picture picture;
    picture.barFrame = frameForLevel (bar.value.getCurrentValue());
    const int holdFrame = frameForLevel (holdLevel);
    // The marker shows only above the bar; where the bar reaches it, the bar is the reading.
    picture.holdFrame = holdFrame > picture.barFrame ? holdFrame : -1;
    picture.text = juce::String ((double) holdLevel, 1);
    picture.colour = valueColour (holdLevel);
    return picture;
}

float IOMeter::poll (const LevelSource& source) const
{
    const float level = source ? source() : floorDb;
    // A missing source, NaN or either infinity reads as the floor, which keeps such values out of
    // the ramps.
    return std::isfinite (level) ? juce::jlimit (floorDb, ceilingDb, level) : floorDb;
}

// An equal level counts as a rise, so a steady signal keeps restarting the hold timer. A lower
// level is ignored until timerCallback sets released.
void IOMeter::update (MeterChannel& channel, float level)
{
    if (level >= channel.value.getCurrentValue())
    {
        channel.value.setCurrentAndTargetValue (level);
        channel.released = false;
        startTimer (channel.id, channel.holdMs);
    }
    else if (channel.released)
    {
        channel.value.setTargetValue (level);
        // One poll advances the ramp by skipSteps. With 440 steps and 26 per poll, a fall from -10
        // to a steady -32 dB drops 1.3 dB a poll and arrives on the 17th; a new target restarts
        // the ramp from the current value.
        channel.value.skip (channel.skipSteps);
    }
}

// Serves const and non-const meters alike. Unlisted ids fall to peakHold, so timerCallback filters
// them out first.
template <typename Meter>
auto& IOMeter::channelOf (Meter& meter, int timerID) noexcept
{
    switch (timerID)
    {
        case rmsBarChannel: return meter.rmsBar;
        case peakBarChannel: return meter.peakBar;
        case rmsHoldChannel: return meter.rmsHold;
        default: return meter.peakHold;
    }
}

void IOMeter::timerCallback (int timerID)
{
    if (timerID == pollTimer)
    {
        // Each source is called once per poll because a store read resets its entry; bar and hold
        // then share that one reading.
        rmsLevel = poll (rmsSource);
        peakLevel = poll (peakSource);

        update (rmsBar, rmsLevel);
        update (peakBar, peakLevel);
        update (rmsHold, rmsLevel);
        update (peakHold, peakLevel);

        // A still meter (silence at the floor, a held level) costs no paint.
        if (auto picture = currentPicture(); ! (picture == requestedPicture))
        {
            requestedPicture = std::move (picture);
            ++repaintRequests;
            repaint();
        }
        return;
    }

    if (timerID < rmsBarChannel || timerID > peakHoldChannel)
        return;

    // MultiTimer timers repeat, so the hold timer is stopped to make it fire once per hold.
    stopTimer (timerID);
    channelOf (*this, timerID).released = true;
}

float IOMeter::channelValue (Channel channel) const noexcept
{
    return channelOf (*this, channel).value.getCurrentValue();
}

int IOMeter::frameForLevel (float levelDb) noexcept
{
    // -24 dB gives n = 0.5 and 27 * 0.5^1.1 = 12.6, so frame 13; the ends of the range give frames
    // 0 and 27.
    const float n = juce::jlimit (0.0f, 1.0f, (juce::jlimit (frameFloorDb, 0.0f, levelDb) - frameFloorDb) / -frameFloorDb);
    return (int) std::round (27.0f * std::pow (n, frameCurve));
}

juce::Colour IOMeter::valueColour (float levelDb) noexcept
{
    return levelDb >= redFromDb ? redText : yellowText;
}

void IOMeter::paint (juce::Graphics& g)
{
    const auto picture = currentPicture();

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Rectangle<float> barArea { 0.0f, 0.06f * h, w, 0.85f * h };

    FilmStrip::draw (g, FilmStrip::frameAt (barFrames, picture.barFrame), barArea);

    auto font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 0.075f * h, juce::Font::bold);
    font.setHorizontalScale (0.6f);
    g.setFont (font);
    g.setColour (picture.colour);
    g.setOpacity (0.75f);
    g.drawFittedText (picture.text, 0, 0, getWidth(), (int) (0.06f * h), juce::Justification::centred, 1);
    // JUCE draws images with the current opacity, so it goes back to 1 before the hold marker.
    g.setOpacity (1.0f);

    if (picture.holdFrame >= 0)
        FilmStrip::draw (g, FilmStrip::frameAt (holdFrames, picture.holdFrame), barArea);
}

IOMeter::LevelSource IOMeter::inputRmsSource (PluginProcessor& processor)
{
    return storeReader (processor, false, IOMeterProcessor::inputLeft);
}

IOMeter::LevelSource IOMeter::inputPeakSource (PluginProcessor& processor)
{
    return storeReader (processor, true, IOMeterProcessor::inputLeft);
}

IOMeter::LevelSource IOMeter::outputRmsSource (PluginProcessor& processor)
{
    return storeReader (processor, false, IOMeterProcessor::outputLeft);
}

IOMeter::LevelSource IOMeter::outputPeakSource (PluginProcessor& processor)
{
    return storeReader (processor, true, IOMeterProcessor::outputLeft);
}
