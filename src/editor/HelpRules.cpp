/*
 * Turns selections, mouse positions and parameter ids into band-hint keys or help text indices.
 * The functions do not call one another and share no state, so they can be used in any order. The
 * two band-hint functions pass on values they do not map, while those returning an optional answer
 * nullopt to a selection they do not know.
 */
#include "editor/HelpRules.h"

#include "processor/Identifiers.h"

namespace HelpRules
{
int bandHintScaleKey (int scaleIndex) noexcept
{
    // The mix (13) and master (14) scales keep their own keys, as they have their own hints.
    return scaleIndex >= 2 && scaleIndex <= 12 ? 1 : scaleIndex;
}

int bandHintMatrixKey (int matrixIndex) noexcept
{
    return matrixIndex < 3 ? 0 : matrixIndex;
}

int sectionSelectorHelp (int x, int y, int width, int height) noexcept
{
    // Over the upper half: 198 high splits at y 100.
    const int upperHeight = height + 2 * (int) (-0.25 * height);
    const bool upper = x >= 0 && x < width && y >= 0 && y < upperHeight;
    return upper ? text::eqSection : text::driveSection;
}

std::optional<int> matrixHelp (int selectedIndex) noexcept
{
    if (selectedIndex < 0 || selectedIndex >= k822::matrixModeNames.size())
        return std::nullopt;

    // Mid, index 3, gives 20 + 3 = 23.
    return text::firstMatrixMode + selectedIndex;
}

std::optional<int> scaleHelp (int selectedIndex) noexcept
{
    if (selectedIndex == 0)
        return text::isoScale;
    if (selectedIndex >= 1 && selectedIndex <= 12)
        return text::musicalScale;
    if (selectedIndex == 13)
        return text::mixScale;
    if (selectedIndex == 14)
        return text::masterScale;
    return std::nullopt;
}

std::optional<int> viewHelp (double selectorValue) noexcept
{
    if (selectorValue == 2.0)
        return text::sliderView;
    if (selectorValue == 0.0)
        return text::barView;
    if (selectorValue == 1.0)
        return text::curveView;
    return std::nullopt;
}

std::optional<int> mainKnobHelp (const juce::String& parameterId)
{
    // The order must follow the help texts from firstMainKnob on: trimIn, at position 7, gives 7 +
    // 7 = 14, which is text::trimIn.
    static const juce::StringArray knobs { k822::ids::eqMulti, k822::ids::driveMulti, k822::ids::drive,
                                           k822::ids::voicing, k822::ids::eqSat,      k822::ids::voicingSat,
                                           k822::ids::mainOut, k822::ids::trimIn,     k822::ids::trimOut };
    const int index = knobs.indexOf (parameterId);

    if (index < 0)
        return std::nullopt;

    return text::firstMainKnob + index;
}
} // namespace HelpRules
