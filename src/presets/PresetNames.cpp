/*
 * Cleans typed names, derives shown names from file names and compares names in natural order. The
 * functions keep no state and do not touch the disk; they work on the text of a name alone.
 */
#include "presets/PresetNames.h"

#include "processor/Identifiers.h"

namespace PresetNames
{
juce::String makeLegalPresetName (const juce::String& text)
{
    juce::String visible;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c >= 0x20 && c != 0x7f && ! (c >= 0x80 && c < 0xa0))
            visible += juce::String::charToString (c);
    }

    // Trimmed again after the illegal characters have gone, because removing them can bare a new
    // end: "Pad :" becomes "Pad " and then "Pad".
    auto name = juce::File::createLegalFileName (visible.trim());
    return name.trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
}

juce::String presetDisplayName (const juce::File& file)
{
    const auto name = file.getFileName();
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

bool isDefaultPresetName (const juce::File& file) { return presetDisplayName (file).equalsIgnoreCase ("Default"); }

bool isPresetFile (const juce::File& file)
{
    const auto name = file.getFileName();
    // The length test refuses a name that consists of the extension alone.
    return name.length() > k822::presetFileExtension.length() && name.endsWithIgnoreCase (k822::presetFileExtension);
}

namespace
{
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }
} // namespace

int naturalFileNameCompare (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (;;)
    {
        // A name that is the beginning of the other comes first: "Pad" before "Pad 2".
        if (p.isEmpty())
            return q.isEmpty() ? 0 : -1;

        if (q.isEmpty())
            return 1;

        // For "Pad 2" and "Pad 10" the runs are 1 and 2 digits long, so the result is -1. "Pad 07"
        // and "Pad 7" both leave the run "7" and compare equal. Each pass consumes at least one
        // digit on both sides, so the loop ends even for runs of zeros.
        if (isDigit (*p) && isDigit (*q))
        {
            while (*p == '0')
                ++p;
            while (*q == '0')
                ++q;

            // Compared as digit strings: a longer run is the larger number, so runs of
            // any length order by value without overflowing.
            auto runP = p, runQ = q;
            int lengthP = 0, lengthQ = 0;
            while (isDigit (*runP)) { ++runP; ++lengthP; }
            while (isDigit (*runQ)) { ++runQ; ++lengthQ; }

            if (lengthP != lengthQ)
                return lengthP < lengthQ ? -1 : 1;

            for (; p != runP; ++p, ++q)
                if (*p != *q)
                    return *p < *q ? -1 : 1;

            continue;
        }

        const auto cp = juce::CharacterFunctions::toLowerCase (*p);
        const auto cq = juce::CharacterFunctions::toLowerCase (*q);

        if (cp != cq)
            return cp < cq ? -1 : 1;

        ++p;
        ++q;
    }
}
} // namespace PresetNames
