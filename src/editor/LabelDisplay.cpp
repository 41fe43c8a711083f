/*
 * Shows one short text at a time in a label: fixed help texts by index, rounded values, or hints
 * chosen by band, gain, scale and matrix. The constructor copies the help texts into the display
 * and writes the hints into a table that all displays in the process share. The showing methods
 * check enabled and hand their text to show, which reveals the label and starts a timer that ends
 * in clear. In help panel mode suspendBriefly turns enabled off until a second timer turns it on
 * again; texts offered in between are dropped.
 */
#include "editor/LabelDisplay.h"

#include "processor/PluginProcessor.h"
#include "widgets/FilmStrip.h"

#include "BinaryData.h"

#include <array>
#include <cmath>

namespace
{
// These counts are both the table's dimensions and the clamp limits in bandHintIndex. They must
// stay above the highest keys that hintGroups uses, scale 14 and matrix 4, or those hints would be
// clamped onto the place of another key.
constexpr int numSigns = 2, numBands = 10, numScaleKeys = 15, numMatrixKeys = 5;
// 2 * 10 * 15 * 5 = 1500 pointers, of which the groups below fill 12 * 10 * 2 = 240. The gaps are
// the price of using the keys directly as indices, with no search.
constexpr int hintTableSize = numSigns * numBands * numScaleKeys * numMatrixKeys;

// Shared by every display in the process. Zero-filled constant initialisation, so two
// threads reaching it first together see the same empty table.
std::array<const char*, hintTableSize>& bandHintTable() noexcept
{
    static std::array<const char*, hintTableSize> table {};
    return table;
}

// Flattens the four keys into one table position, the matrix key varying fastest. Band 3, a boost,
// scale 13 and matrix 4 give ((10 + 3) * 15 + 13) * 5 + 4 = 1044; the matching cut lies 750 places
// lower, at 294. Reading and writing both come through here, so the two cannot disagree about the
// layout.
int bandHintIndex (int band, float gain, int scaleKey, int matrixKey) noexcept
{
    // A gain of exactly 0 counts as a boost, so a flat band has a hint too.
    const int sign = gain >= 0.0f ? 1 : 0;
    // With the keys clamped, the highest position is ((10 + 9) * 15 + 14) * 5 + 4 = 1499, the last
    // place in the table. A scale index of -1, which bandHintScaleKey passes on unchanged, becomes
    // 0 here and reads the ISO hints.
    band = juce::jlimit (0, numBands - 1, band);
    scaleKey = juce::jlimit (0, numScaleKeys - 1, scaleKey);
    matrixKey = juce::jlimit (0, numMatrixKeys - 1, matrixKey);
    return ((sign * numBands + band) * numScaleKeys + scaleKey) * numMatrixKeys + matrixKey;
}

// A text's position is its index in HelpRules::text, so inserting or moving one here means
// renumbering there. Position 20 is firstMatrixMode, the stereo text, and matrixHelp reaches the
// mid text by adding 3. More literals than numHelpTexts would not compile; fewer would leave null
// pointers at the end.
const char* const helpTextLiterals[LabelDisplay::numHelpTexts] = {
    " ",
    "Drive 1 \u2013 Foundation",
    "Drive 2 \u2013 Weight",
    "Drive 3 \u2013 Body",
    "Drive 4 \u2013 Edge",
    "Drive 5 \u2013 Presence",
    "Drive 6 \u2013 Air",
    "Scales all EQ bands for quick auditioning of curve variations",
    "Scales intensity of all 6 DRIVE sliders to explore more or less saturation",
    "Controls the overall amount of DRIVE applied from the 6-slider curve with 0% being bypassed",
    "Voices the EQ toward a more forward or laid-back tone",
    "Density: Odd & even harmonics for added thickness and cohesion",
    "Placement: Subtle odd harmonics that bring out presence and articulation",
    "Compensate for EQ gain and maintain proper gain staging",
    "Gain-stage the incoming signal. Use Shift key to compensate against Trim Out",
    "Identical to Main Out. Useful when gain staging the signal against the Trim In",
    "Turn off to bypass the plugin",
    "Flips the 10 bands over the 0 dB axis as a creative and corrective tool",
    "Displays the 10-band frequency sliders",
    "6 saturation engines processed before the Voice Bias",
    "Processes and outputs the full stereo signal",
    "Process left channel while outputing both channels. Press S to solo it",
    "Process right channel while outputing both channels. Press S to solo it",
    "Process mid component while outputing the stereo signal. Press S to solo it",
    "Process side component while outputing the stereo signal. Press S to solo it",
    "Defines the widest bandwidth when the band is at minimal boost/cut",
    "Defines the narrowest bandwidth when the band is at maximum boost/cut",
    "Links this Q to a group. 1st linked band is master; others follow its values. Unlink to restore original Q",
    "Adjustment updates all the linked bands",
    "Turn on to bypass the band",
    "ISO 266, ideal for traditional graphic EQ workflow",
    "Musical: Choose from the chromatic scale. Perfect for music-focused EQ where harmonic relationships matter",
    "Mix Spread: A musically balanced layout optimized for mixing",
    "Master Spread: Focuses on key mastering zones for broad tonal balance and final polish",
    "Uncluttered view, showing precise slider positions across all 10 bands",
    "Watch lively, multicolor light bars trace real-time decibel levels",
    "Adjust bands and see the proportional-Q curve for your EQ moves",
    "Q Link master section moves all linked bands in unison for fast, consistent control",
    "Qmin value",
    "Qmax value",
    "Current Q value at the current gain level",
    "Qmin sets the widest the band can be at low gain",
    "Qmax sets the narrowest the band can be at high gain",
};

// Per matrix and scale key, per band: the text for a boost (gain >= 0), then for a cut.
// The page asks only for these keys: every musical scale reads "E", "L" and "R" read "Stereo".
struct HintGroup
{
    // The matrix key comes before the scale key, the reverse of the argument order in setBandHint.
    // Both are plain ints, so the compiler does not notice a swap.
    int matrixKey;
    int scaleKey;
    // Ten rows in band order, lowest band first. A row left out would hold null pointers, which
    // composeBandHint turns into an empty hint.
    std::array<std::array<const char*, 2>, numBands> texts;
};

// Each group carries its own keys, so the order of the groups does not matter, unless two had the
// same pair of keys: the later one would then overwrite the earlier. Keys with no group, such as
// scale 5 or matrix 1, stay null in the table, so raw selections need to go through
// bandHintScaleKey and bandHintMatrixKey first.
const HintGroup hintGroups[] = {
    { 0, 0, // Stereo, ISO
      { {
          { "Adds deep sub energy and foundation.", "Removes excess sub; tightens lows." },
          { "Strengthens kick and low-bass punch.", "Controls boom; firms up bottom." },
          { "Adds body and warmth.", "Clears mud; improves definition." },
          { "Adds fullness and low-mid weight.", "Reduces boxiness; opens mix." },
          { "Adds punch and mid density.", "Clears congestion; improves clarity." },
          { "Adds vocal/guitar presence.", "Softens forward mids." },
          { "Enhances attack and definition.", "Tames harshness or glare." },
          { "Adds clarity and sparkle.", "Smooths bright edges." },
          { "Adds sheen and brilliance.", "Controls brittle highs." },
          { "Adds air and polish.", "Warms the overall tone." },
      } } },
    { 0, 1, // Stereo, E
      { {
          { "Adds sub foundation and depth.", "Tightens lows; removes rumble." },
          { "Reinforces low-bass punch.", "Controls boom; firms low end." },
          { "Adds warmth and groove.", "Clears muddiness; improves separation." },
          { "Adds body to rhythm and tone.", "Reduces thickness; increases clarity." },
          { "Adds low-mid richness and cohesion.", "Removes boxiness; opens space." },
          { "Enhances mid presence and detail.", "Eases buildup; restores balance." },
          { "Adds upper-mid clarity and presence.", "Tames aggressive tone." },
          { "Adds sparkle and articulation.", "Smooths bright edges." },
          { "Adds shimmer and brilliance.", "Reduces harsh highs." },
          { "Adds airy polish and space.", "Warms and softens top end." },
      } } },
    { 0, 13, // Stereo, MIX
      { {
          { "Add deep weight and sub impact", "Remove rumble and low-end blur" },
          { "Strengthen bass punch and definition", "Tighten lows; reduce boomy kick/bass" },
          { "Add warmth and body", "Reduce mud and low-mid heaviness" },
          { "Fill mix body and fullness", "Clear boxiness and low-mid clutter" },
          { "Add mid punch and presence", "Soften buildup and hollow mids" },
          { "Push forward midrange bite", "Remove honkiness; smooth mids" },
          { "Enhance vocal and instrument clarity", "Tame nasal tone; soften harsh mids" },
          { "Add edge and articulation", "Smooth aggressive or piercing tones" },
          { "Increase sparkle and clarity", "Reduce sibilance and brittleness" },
          { "Add airy openness and sheen", "Soften excessive top-end bite" },
      } } },
    { 0, 14, // Stereo, MASTER
      { {
          { "Add controlled bass weight", "Remove excess sub rumble" },
          { "Add warmth and fullness", "Reduce muddiness and boom" },
          { "Strengthen mix body", "Remove boxiness and congestion" },
          { "Add lower-mid richness", "Lighten mix density" },
          { "Bring leads slightly forward", "Create space around vocals/instruments" },
          { "Improve presence and intelligibility", "Reduce shoutiness or glare" },
          { "Add clean brightness", "Tame sibilance and harshness" },
          { "Lift air and depth", "Remove brittle edge" },
          { "Add fine gloss and shimmer", "Smooth sharp highs" },
          { "Enhance sparkle and openness", "Reduce ultra-high glare" },
      } } },
    { 3, 0, // Mid, ISO
      { {
          { "Adds deep sub energy; enhances power and size.", "Tightens sub region; avoids boom and rumble." },
          { "Strengthens bass punch; adds warmth to kick and body.", "Clears low buildup; improves definition and focus." },
          { "Adds warmth and fullness to the mix core.", "Reduces muddiness; enhances clarity and headroom." },
          { "Restores lower-mid presence; makes mix fuller.", "Removes boxiness; opens the soundstage." },
          { "Adds mid warmth and glue between instruments.", "Reduces congestion; gives space to vocals and snare." },
          { "Adds presence; helps lead instruments cut through.", "Softens aggressive mids; improves smoothness." },
          { "Lifts clarity and definition for vocals and guitars.", "Controls harsh midrange; reduces ear fatigue." },
          { "Accentuates bite and transient sparkle.", "Tames sharp edges; restores natural tone." },
          { "Adds air, brightness, and mix openness.", "Smooths sibilance and high-end glare." },
          { "Enhances silky air and depth; adds polish.", "Reduces excessive sheen; restores analog softness." },
      } } },
    { 3, 1, // Mid, E
      { {
          { "Adds sub weight and foundation.", "Removes sub rumble; tightens low end." },
          { "Reinforces bass punch and fullness.", "Clears boominess; firms up low region." },
          { "Adds warmth and groove body.", "Opens low mids; improves separation." },
          { "Adds presence and body to fundamentals.", "Reduces mud; clarifies arrangement." },
          { "Restores low-mid richness and density.", "Cuts boxiness; adds depth and clarity." },
          { "Boosts tone body; helps instruments glue.", "Clears congestion; adds openness." },
          { "Adds definition and forwardness.", "Softens honkiness; relaxes mix center." },
          { "Adds clarity, vocal shine, and snap.", "Controls aggression; smooths presence." },
          { "Adds air, detail, and transient lift.", "Reduces brittle highs; eases fatigue." },
          { "Adds silky air and depth.", "Softens top sheen; restores warmth." },
      } } },
    { 3, 13, // Mid, MIX
      { {
          { "Adds sub weight and depth to the mix core \u2014 kick and low-end bloom.", "Tightens sub energy; improves definition and prevents low-end buildup." },
          { "Enhances bass punch and warmth in the center; more body and groove.", "Cleans up muddiness from kick/bass overlap." },
          { "Adds lower mid warmth and thickness to vocals and guitars.", "Removes boxy resonance or low-mid congestion." },
          { "Brings fullness and cohesion to the mix center \u2014 body for snare/vocals.", "Opens the mix by reducing mud and buildup in the lower mids." },
          { "Adds mid punch and forwardness to the mix; strengthens body instruments.", "Clears up nasal or congested tone in the center image." },
          { "Brings presence and definition to mid instruments; emphasizes detail.", "Softens aggressive midrange; smooths vocal harshness." },
          { "Enhances vocal intelligibility and harmonic grit.", "Reduces mid glare and balances crowded arrangements." },
          { "Adds clarity, snap, and articulation to lead elements.", "Tames biting upper mids; smooths brittle guitars or vocals." },
          { "Adds brilliance and presence to cymbals, guitars, and vocals.", "Controls harshness or sharp sibilance." },
          { "Introduces air and sheen to the master center image.", "Tames excessive brightness; restores warmth and roundness." },
      } } },
    { 3, 14, // Mid, MASTER
      { {
          { "Adds controlled sub weight and foundation; strengthens kick focus.", "Tightens subs; prevents low bloom and excessive resonance." },
          { "Restores body and warmth to the mix center.", "Clears muddy or cloudy low-mids for tighter imaging." },
          { "Adds fullness and cohesion between rhythm and vocals.", "Reduces boxiness; opens low-mid pocket for depth." },
          { "Brings musical density and warmth to guitars and snare.", "Reduces nasal tone; improves separation and clarity." },
          { "Adds presence and mid articulation to lead elements.", "Eases harsh mids; balances forward instruments." },
          { "Accentuates vocal clarity and transient sparkle.", "Controls brittle presence; smooths harsh edges." },
          { "Adds definition and mix openness.", "Reduces sharpness or sibilance; softens texture." },
          { "Adds gentle air and sheen to the mix.", "Smooths bright edges; maintains analog warmth." },
          { "Extends sparkle and high-frequency breath.", "Prevents excessive brightness or hiss." },
          { "Introduces silky air; enhances overall dimension.", "Tames ultra-top energy; keeps natural smoothness." },
      } } },
    { 4, 0, // Side, ISO
      { {
          { "Slightly widens low ambience (rarely used).", "Centers subs for solid low foundation." },
          { "Adds low-end width for natural room feel.", "Focuses low punch; avoids smeared bass image." },
          { "Expands stereo warmth; gives body to sides.", "Clears low-mid haze; tightens stereo image." },
          { "Adds depth and gentle stereo body.", "Reduces muddy sides; improves low clarity." },
          { "Enhances wide mid textures (guitars, keys).", "Centers focus; improves vocal definition." },
          { "Opens mid stereo field; improves separation.", "Controls mid harshness; balances image." },
          { "Adds width and liveliness to upper mids.", "Softens brittle stereo presence." },
          { "Expands stereo sparkle; adds brilliance.", "Reduces sharp stereo top; smooths highs." },
          { "Adds shimmer and air width.", "Controls excessive brightness; keeps focus." },
          { "Introduces airy spaciousness and dimension.", "Prevents thin or phasey high field." },
      } } },
    { 4, 1, // Side, E
      { {
          { "Rarely used; can add low ambience width.", "Centers sub-energy; tightens bass image." },
          { "Adds stereo warmth and depth.", "Focuses bass; improves punch." },
          { "Widens low body; natural room size.", "Cleans up low stereo; increases focus." },
          { "Adds stereo fullness; enhances groove.", "Clears muddiness; centers main tone." },
          { "Expands stereo density; glues mix.", "Opens midrange focus." },
          { "Widens core mids; adds openness.", "Centers focus; reduces phase haze." },
          { "Adds stereo articulation and life.", "Softens edgy stereo content." },
          { "Opens upper mids; adds space around leads.", "Reduces harsh stereo energy." },
          { "Adds shimmer and high stereo detail.", "Controls excessive brightness." },
          { "Adds air width and space dimension.", "Prevents over-wide or thin top." },
      } } },
    { 4, 13, // Side, MIX
      { {
          { "Adds stereo low-end spread; use sparingly for wide bass ambience.", "Centers the low end; prevents smeared or unfocused stereo bass." },
          { "Widens low warmth; subtle ambience in room or overhead mics.", "Tightens stereo bass image for punch and mono stability." },
          { "Adds body width to guitars and stereo pads.", "Cleans up low-mid fog from wide instruments." },
          { "Expands stereo warmth and space for rhythm guitars or reverb tails.", "Prevents boxy width; increases clarity and focus." },
          { "Enhances stereo body and sense of room; great for wide guitars.", "Removes muddy stereo coloration from mid-heavy sources." },
          { "Wider sense of mid detail; useful for percussive stereo texture.", "Tames edgy stereo presence; improves focus." },
          { "Pushes wide vocal harmonics or stereo guitars outward.", "Narrows image for better mono translation." },
          { "Opens stereo field and adds shimmer to panned instruments.", "Reduces excessive stereo glare; keeps focus centered." },
          { "Adds crisp stereo sparkle and width to cymbals, guitars, and FX.", "Controls sharp stereo highs; avoids phasey width." },
          { "Adds airy spaciousness and top-end shimmer in stereo field.", "Reduces excessive brightness and restores natural width balance." },
      } } },
    { 4, 14, // Side, MASTER
      { {
          { "Slightly widens low ambience; use only for live feel.", "Centers bass for mono solidity and punch." },
          { "Adds stereo warmth and width to rhythm guitars or rooms.", "Removes muddy side energy; improves low focus." },
          { "Expands low-mid ambience and room tone.", "Tightens stereo image; reduces thickness." },
          { "Enhances stereo body; subtle sense of space.", "Clarifies midrange and improves depth focus." },
          { "Opens stereo presence for wide instruments.", "Narrows image; centers important mid content." },
          { "Increases sense of stereo clarity and brightness.", "Controls harsh stereo presence; improves coherence." },
          { "Adds shimmer and texture to wide elements.", "Softens harsh cymbal or reverb spread." },
          { "Extends stereo air and brilliance; adds polish.", "Tames excessive side sparkle; maintains balance." },
          { "Adds silky width and high-frequency air.", "Reduces overly bright stereo sheen." },
          { "Introduces refined spaciousness and open high field.", "Prevents thin or phasey top end." },
      } } },
};
} // namespace

// The mode decides two things here: whether paint draws the panel image and whether suspendBriefly
// has an effect. The image is loaded in either mode.
LabelDisplay::LabelDisplay (PluginProcessor& processorToUse, int modeToUse)
    : juce::AudioProcessorEditor (processorToUse), mode (modeToUse),
      panelImage (FilmStrip::load (BinaryData::_K822_display_HINT_png, BinaryData::_K822_display_HINT_pngSize))
{
    // Some texts contain dashes outside ASCII, so the bytes are decoded as UTF-8. Adding them in
    // array order keeps each text at its HelpRules index, which showHelp relies on.
    for (const auto* text : helpTextLiterals)
        helpTexts.add (juce::String::fromUTF8 (text));

    // A second display writes the same pointers to the same places, which changes nothing. If a
    // hint was replaced through setBandHint in the meantime, though, creating another display puts
    // the built-in text back.
    for (const auto& group : hintGroups)
        for (int band = 0; band < numBands; ++band)
        {
            // Just the sign of the gain selects the place, so 1 and -1 stand for any boost and any
            // cut.
            setBandHint (band, 1.0f, group.scaleKey, group.matrixKey, group.texts[(size_t) band][0]);
            setBandHint (band, -1.0f, group.scaleKey, group.matrixKey, group.texts[(size_t) band][1]);
        }

    // Fully transparent, so the panel image painted behind the label shows through.
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.0f));
    valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    valueLabel.setJustificationType (juce::Justification::centred);
    // With editing by single and by double click off, the label is for output and cannot be typed
    // into.
    valueLabel.setEditable (false, false, false);
    // Added without being made visible: the label stays hidden until the first text is shown.
    addChildComponent (valueLabel);
}

LabelDisplay::~LabelDisplay() = default;

void LabelDisplay::paint (juce::Graphics& g)
{
    // In any other mode the component paints no background of its own, and the label appears over
    // whatever lies behind.
    if (mode == helpPanelMode)
        FilmStrip::draw (g, panelImage, getLocalBounds().toFloat());
}

// Derives font and label position from the current height, so the text scales with the component.
// A height of 40 gives a font height of 30 in a label that starts at y 2 and is 34 high.
void LabelDisplay::resized()
{
    const auto w = getWidth();
    const auto h = (float) getHeight();

    // The size of 15 is replaced at once by withHeight. The lower limit matters while the
    // component has no height yet: the font then gets 0.1 instead of 0.
    auto font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::italic)
                    .withHeight (juce::jlimit (0.1f, 10000.0f, h * 0.75f));
    // Narrower letters let more of a long help line fit. The scale has to be set before the
    // comparison below, since it is part of what makes two fonts equal.
    font.setHorizontalScale (0.8f);

    // A change of width alone leaves the font as it is, because just the height enters into it.
    if (valueLabel.getFont() != font)
        valueLabel.setFont (font);

    // The label covers the height from 5 % to 90 %, which leaves a slightly larger gap below the
    // text than above it.
    valueLabel.setBounds (0, (int) (h * 0.05f), w, (int) (h * 0.85f));
}

// Both timers serve as one-shots, although a JUCE timer repeats until it is stopped. Each branch
// therefore has to stop its own: clear does so for clearTimer, and the other branch does it
// directly.
void LabelDisplay::timerCallback (int timerID)
{
    if (timerID == clearTimer)
    {
        clear();
    }
    else if (timerID == suspendTimer)
    {
        stopTimer (suspendTimer);
        // Lets the showing methods through again. The text that suspendBriefly wiped is not
        // brought back, so the display stays blank until the next one arrives.
        enabled = true;
        repaint();
    }
}

// The common end of showHelp, showValue, showSliderValue and showBandHint. It does not look at
// enabled itself, so a new caller has to check that first, or its text would appear during a
// suspension.
void LabelDisplay::show (const juce::String& text)
{
    valueLabel.setVisible (true);
    // Starting a running timer begins its interval afresh, so a text disappears clearDelayMs after
    // the last call, not the first. While values keep arriving faster than that, as in a drag, the
    // label stays up.
    startTimer (clearTimer, (int) clearDelayMs);
    repaint();
    // Text set from code is not a user's edit, so the label's listeners are not called.
    valueLabel.setText (text, juce::dontSendNotification);
}

// Runs when clearTimer fires and when showHelp gets index 0. It leaves enabled and suspendTimer
// alone, so clearing neither starts nor ends a suspension.
void LabelDisplay::clear()
{
    valueLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setVisible (false);
    // Without this the timer would keep firing and repaint an already empty display at every
    // interval.
    stopTimer (clearTimer);
    repaint();
}

// Takes an index from HelpRules::text. A text asked for during a suspension is lost, not queued,
// so it does not turn up once the suspension ends.
void LabelDisplay::showHelp (int index)
{
    if (! enabled)
        return;

    show (helpTexts[index]);

    // Index 0 is text::clear, whose entry is a single blank. show has just revealed the label and
    // started the timer, and clear undoes both at once; without it the label would stay up, blank,
    // until the timer fired.
    if (index == 0)
        clear();
}

void LabelDisplay::showValue (float value)
{
    if (enabled)
        show (juce::String ((double) (std::round (value * 100.0f) / 100.0f)));
}

void LabelDisplay::showSliderValue (juce::Slider* slider)
{
    // Calculates in double, the type of the slider's value: 3.14159 becomes 314.159, then 314,
    // then 3.14. Halves round away from zero. With a null slider nothing is shown, and an earlier
    // text stays until its own timer clears it.
    if (enabled && slider != nullptr)
        show (juce::String (std::round (slider->getValue() * 100.0) / 100.0));
}

void LabelDisplay::showBandHint (int band, float gain, int scaleKey, int matrixKey)
{
    // Keys that have no hint still reach show, with an empty string. That wipes the earlier text
    // and restarts the clear timer, so a hint for another band does not linger.
    if (enabled)
        show (composeBandHint (band, gain, scaleKey, matrixKey));
}

// Blanks the help panel and keeps it silent for suspendMs. A further call during that time
// restarts the interval, so the silence ends suspendMs after the last call.
void LabelDisplay::suspendBriefly()
{
    // A display in another mode leaves enabled as it is here and goes on showing its texts.
    if (mode != helpPanelMode)
        return;

    enabled = false;
    // Just the text is emptied. The label's visibility and clearTimer stay as they are, so that
    // timer may still fire during the suspension; clear then hides a label that is already blank.
    valueLabel.setText ({}, juce::dontSendNotification);
    startTimer (suspendTimer, (int) suspendMs);
    repaint();
}

// Looks up a hint without showing it, so it answers during a suspension too. Band 0 with a gain of
// 2.5, scale key 0 and matrix key 3 gives the boost text of the first row in the Mid, ISO group.
juce::String LabelDisplay::composeBandHint (int band, float gain, int scaleKey, int matrixKey) const
{
    const auto* text = bandHintTable()[(size_t) bandHintIndex (band, gain, scaleKey, matrixKey)];
    // A null pointer means that no hint was set for these keys, and the caller gets an empty
    // string. The decoding as UTF-8 is needed because some of the Mid, MIX hints contain long
    // dashes.
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}

// Replaces a hint for every display in the process, not just for this one, because the table is
// shared. Keys out of range are clamped rather than refused: band 12 would overwrite the text of
// band 9.
void LabelDisplay::setBandHint (int band, float gain, int scaleKey, int matrixKey, const char* text)
{
    // The table keeps the pointer and not a copy, so the text must live as long as any display may
    // read it. A string literal does; the buffer of a temporary string does not.
    bandHintTable()[(size_t) bandHintIndex (band, gain, scaleKey, matrixKey)] = text;
}
