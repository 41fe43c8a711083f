#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The main page's hover-help rules that depend on values, not on which control is
// hovered: the band-hint keys, the section selector's halves and the help text of a
// selection. Indices are those of LabelDisplay's help texts; nullopt means "show nothing".
namespace HelpRules
{
namespace text
{
constexpr int clear = 0;
constexpr int firstDriveKnob = 1; // drive knobs 1 to 6
constexpr int firstMainKnob = 7; // eqmul, drivemulti, drive, voi, eqsat, voisat, mainout, then the trims
constexpr int trimIn = 14;
constexpr int trimOut = 15;
constexpr int power = 16;
constexpr int flip = 17;
constexpr int eqSection = 18;
constexpr int driveSection = 19;
constexpr int firstMatrixMode = 20; // "Stereo", "L", "R", "Mid", "Side"
constexpr int minQ = 25;
constexpr int maxQ = 26;
constexpr int bandLink = 27;
constexpr int linkRange = 28;
constexpr int bandOn = 29;
constexpr int isoScale = 30;
constexpr int musicalScale = 31;
constexpr int mixScale = 32;
constexpr int masterScale = 33;
constexpr int sliderView = 34;
constexpr int barView = 35;
constexpr int curveView = 36;
constexpr int qLinkArea = 37;
constexpr int qMinDisplay = 38;
constexpr int qMaxDisplay = 39;
constexpr int currentQDisplay = 40;
constexpr int qMinHint = 41;
constexpr int qMaxHint = 42;
} // namespace text

// Scale box index to band-hint key: the twelve musical keys (1 to 12) all read "E" (1).
int bandHintScaleKey (int scaleIndex) noexcept;
// Matrix box index to band-hint key: "Stereo", "L", "R" and no selection (-1) read 0.
int bandHintMatrixKey (int matrixIndex) noexcept;

// The section selector explains the EQ page over its upper half and the drive page
// elsewhere; (x, y) is the mouse relative to the selector.
int sectionSelectorHelp (int x, int y, int width, int height) noexcept;

std::optional<int> matrixHelp (int selectedIndex) noexcept;
std::optional<int> scaleHelp (int selectedIndex) noexcept;
// The EQ page's view selector: 0 bars, 1 curve, 2 sliders.
std::optional<int> viewHelp (double selectorValue) noexcept;

// The main page's knobs and trims by the parameter id they carry as component name.
std::optional<int> mainKnobHelp (const juce::String& parameterId);
} // namespace HelpRules
