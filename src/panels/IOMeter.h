#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PluginProcessor;

// A vertical level meter: polls an RMS and a peak source every 50 ms, runs a bar and a
// hold marker for each with their own hold and fall times, and draws one pair (peak or
// RMS) as frames of two film strips with the held value above. Message thread only.
class IOMeter : public juce::Component,
                public juce::MultiTimer
{
public:
    // A level in dB. An empty source, or a level that is not finite, reads as the floor.
    using LevelSource = std::function<float()>;

    // The four channels; each value is also the id of the channel's hold timer.
    enum Channel
    {
        rmsBarChannel = 1,
        peakBarChannel = 2,
        rmsHoldChannel = 3,
        peakHoldChannel = 4
    };

    static constexpr int pollTimer = 0;
    static constexpr int pollIntervalMs = 50;
    static constexpr int peakMode = 0;
    static constexpr int rmsMode = 1;

    IOMeter (LevelSource rmsSource, LevelSource peakSource);
    ~IOMeter() override;

    // 0 peak, 1 RMS; repaints at once.
    void setDisplayMode (int mode);
    int getDisplayMode() const noexcept { return displayMode; }

    void paint (juce::Graphics& g) override;
    void timerCallback (int timerID) override;

    float channelValue (Channel channel) const noexcept;
    float getRmsLevel() const noexcept { return rmsLevel; }
    float getPeakLevel() const noexcept { return peakLevel; }

    // Film-strip frame of a level: -48 dB and below the empty bar, 0 dB and above the full one.
    static int frameForLevel (float levelDb) noexcept;
    // The value text's colour: red from -3 dB up.
    static juce::Colour valueColour (float levelDb) noexcept;

    // How many repaints the poll asked for (tests cannot see repaint without a peer).
    int getRepaintRequests() const noexcept { return repaintRequests; }

    const juce::Array<juce::Image>& getBarFrames() const noexcept { return barFrames; }
    const juce::Array<juce::Image>& getHoldFrames() const noexcept { return holdFrames; }

    // Chain 0's level store, left and right combined by their maximum.
    static LevelSource inputRmsSource (PluginProcessor& processor);
    static LevelSource inputPeakSource (PluginProcessor& processor);
    static LevelSource outputRmsSource (PluginProcessor& processor);
    static LevelSource outputPeakSource (PluginProcessor& processor);

private:
    struct MeterChannel
    {
        MeterChannel (Channel idToUse, float rampSeconds, int holdMsToUse, int skipStepsToUse, float startDb);

        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> value;
        bool released = true;
        const Channel id;
        const int holdMs;
        const int skipSteps;
    };

    // What paint draws: a poll repaints only when this changed.
    struct Picture
    {
        int barFrame = 0;
        int holdFrame = -1; // -1 while the marker is hidden under the bar
        juce::String text;
        juce::Colour colour;

        bool operator== (const Picture& other) const noexcept
        {
            return barFrame == other.barFrame && holdFrame == other.holdFrame && text == other.text
                   && colour == other.colour;
        }
    };

    Picture currentPicture() const;
    float poll (const LevelSource& source) const;
    void update (MeterChannel& channel, float level);
    template <typename Meter>
    static auto& channelOf (Meter& meter, int timerID) noexcept;

    const float floorDb = -60.0f;
    const float ceilingDb = 12.0f;
    LevelSource rmsSource;
    LevelSource peakSource;
    float rmsLevel = floorDb;
    juce::Array<juce::Image> barFrames;
    juce::Array<juce::Image> holdFrames;
    MeterChannel rmsBar, rmsHold;
    float peakLevel = floorDb;
    MeterChannel peakBar, peakHold;
    int displayMode = peakMode;
    const int numFrames = 28;
    Picture requestedPicture;
    int repaintRequests = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeter)
};
