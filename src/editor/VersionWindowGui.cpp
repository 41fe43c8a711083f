/*
 * Draws an about panel with a logo on the left, version and build text on the right and a web link
 * along the bottom edge. The constructor gathers the fixed strings once, while getText asks the
 * processor for the plug-in format and system name at every paint. Static helpers do the string
 * work without touching the window's state. Sizes are fractions of the current bounds, so the
 * layout follows a resize.
 */
#include "editor/VersionWindowGui.h"

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include "BinaryData.h"

namespace
{
constexpr float textHeightAtReference = 15.0f;
constexpr float linkFontHeight = 14.0f;
constexpr int osNameLength = 7;
} // namespace

// buildYear is cut from buildDate, so buildDate must be declared earlier in the class, as members
// initialise in declaration order.
VersionWindowGui::VersionWindowGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      linkButton (linkTextFor (K822_COMPANY_WEBSITE), linkTargetFor (K822_COMPANY_WEBSITE)),
      versionText (k822::versionString),
      buildDate (formatBuildDate (__DATE__)),
      buildYear (buildDate.getLastCharacters (4)),
      processor (p),
      logoImage (juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize))
{
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), linkFontHeight, juce::Font::underlined);
    // True makes the button fit the font to its own height, so the typeface and underline matter
    // here more than the point size.
    linkButton.setFont (font, true, juce::Justification::centred);
    linkButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    setSize (referenceWidth, referenceHeight);
    addAndMakeVisible (linkButton);
}

VersionWindowGui::~VersionWindowGui() = default;

juce::String VersionWindowGui::formatBuildDate (const char* compilerDate)
{
    // The compiler pads one-digit days with a space: "Jan  5 2026".
    auto text = juce::String (compilerDate).trim();
    // One pass only halves a run of spaces (four become two), hence the loop.
    while (text.contains ("  "))
        text = text.replace ("  ", " ");
    return text;
}

juce::String VersionWindowGui::linkTextFor (const juce::String& website)
{
    return juce::URL (website).getDomain();
}

juce::URL VersionWindowGui::linkTargetFor (const juce::String& website)
{
    // Only the domain survives, so any path in the website string is dropped and the link opens
    // the site's root over https.
    return juce::URL ("https://" + linkTextFor (website) + "/");
}

juce::String VersionWindowGui::composeText (const juce::String& version, const juce::String& date,
                                            const juce::String& year, const juce::String& formatName,
                                            const juce::String& osName)
{
    juce::StringArray lines { k822::productName + " v" + version,
                              "",
                              "Build date: " + date,
                              "",
                              juce::String::fromUTF8 ("\xc2\xa9 ") + year + " " + k822::companyName,
                              "",
                              formatName + " plug-in for " + osName.substring (0, osNameLength) };
    return lines.joinIntoString ("\n");
}

juce::String VersionWindowGui::getText() const
{
    return composeText (versionText, buildDate, buildYear, processor.getWrapperTypeName(), processor.getOsName());
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xFF000000));
    // setOpacity alters the current colour's alpha, so it must follow setColour.
    g.setOpacity (0.8f);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 0.02f * w);
    g.setOpacity (1.0f);

    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(),
                           h * textHeightAtReference / (float) referenceHeight, juce::Font::plain));
    g.setColour (juce::Colour (0xFFFFFFFF));

    if (logoImage.isValid())
        g.drawImage (logoImage, { 0.15f * w, 0.5f * h - 0.15f * w, 0.3f * w, 0.3f * w });

    const int textWidth = juce::jmin (getWidth(), (int) (0.5f * w));
    // Seven lines are composed, so the limit of ten leaves room for three wraps; scale 1.0 forbids
    // squeezing the glyphs.
    g.drawFittedText (getText(), { getWidth() - textWidth, 0, textWidth, getHeight() },
                      juce::Justification::centredLeft, 10, 1.0f);
}

void VersionWindowGui::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const int linkWidth = (int) (w * 0.6f);
    const int linkHeight = (int) (h * 0.1f);
    // Centred at 95% of the height and 10% tall, the link ends at the bottom edge: at 400 x 200 it
    // gets x 80, y 180, 240 x 20.
    linkButton.setBounds ((int) (w * 0.5f) - linkWidth / 2, (int) (h * 0.95f) - linkHeight / 2, linkWidth, linkHeight);
}
