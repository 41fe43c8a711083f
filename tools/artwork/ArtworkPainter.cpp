/*
 * Turns a resource table entry into a picture by comparing its file name with a fixed list and
 * calling the matching drawing function. The constructor loads two typefaces once and reports no
 * failure itself; hasFonts() tells whether both arrived and belongs before the first paint().
 * paint() changes no member, so entries can be drawn in any order. Size and frame count usually
 * come from the entry, but several pictures and keys have their own fixed layout, and for those
 * the table has to agree with the drawing code.
 */
#include "ArtworkPainter.h"

#include "ButtonArt.h"
#include "ControlArt.h"
#include "PanelArt.h"

namespace k822art
{
namespace
{
// Gives a null pointer for an unreadable file as well as for an empty one, so callers have a
// single failure to test for.
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::StringArray labels (std::initializer_list<const char*> texts)
{
    juce::StringArray result;
    // The bytes are declared as UTF-8 because a label may hold non-ASCII characters, as the one of
    // the delta button does; a plain char pointer is meant for ASCII only.
    for (auto* t : texts)
        result.add (juce::CharPointer_UTF8 (t));
    return result;
}
} // namespace

ArtworkPainter::ArtworkPainter (const juce::File& fontDir)
{
    // A missing file leaves its pointer null and construction carries on. The file names are part
    // of the contract with whoever fills fontDir.
    fonts.regular = loadTypeface (fontDir.getChildFile ("UIFONT_REGULAR.ttf"));
    fonts.bold = loadTypeface (fontDir.getChildFile ("UIFONT_MEDIUM.ttf"));
}

juce::Image ArtworkPainter::paint (const k822::resources::ResourceEntry& entry) const
{
    using namespace buttons;
    const juce::String name (entry.fileName);
    // The folder only chooses between the flat and the raised button face. Names of both sets
    // share the list below, which is why some lines accept two names for one icon.
    const bool alt = juce::String (entry.subFolder).isNotEmpty();
    const int w = entry.width, fh = entry.frameHeight(), n = entry.frames;
    const auto face = alt ? Face::flat : Face::raised;

    // Both helpers capture by reference, which is fine because smallButton finishes the strip
    // before it returns. An icon painter that refers to fonts does not outlive this call either.
    auto small = [&] (const IconPainter& icon) { return smallButton (w, fh, n, face, icon); };
    // Several texts stand for successive frames, and the last one repeats if the strip is longer.
    // Heights are given as fractions of the frame height, so captions scale with the table's
    // sizes.
    auto textButton = [&] (std::initializer_list<const char*> texts, float height) { return small (icons::text (fonts, labels (texts), height)); };

    // Pictures.
    if (name == "_K822_background.png")      return panels::background (fonts);
    if (name == "_K822_display_OFF.png")     return panels::displayGlass (fonts, false);
    if (name == "_K822_display_ON.png")      return panels::displayGlass (fonts, true);
    if (name == "_K822_display_EQ.png")      return panels::eqLineArt (fonts);
    if (name == "_K822_display_DRV.png")     return panels::driveLineArt (fonts);
    if (name == "_K822_display_HINT.png")    return panels::hintBar();
    if (name == "logo.png")                  return panels::logo (fonts);

    // Continuous controls and indicators.
    if (name == "K822_aKNOB.png")            return controls::mainKnob (w, n);
    if (name == "K822_KNOB.png")             return controls::smallKnob (w, fh, n);
    if (name == "KNOB_SCRW.png")             return controls::trim (w, fh, n);
    if (name == "K822_SLDR_band.png")        return controls::bandFader (w, fh, n);
    if (name == "K822_SLDR_drive.png")       return controls::driveFader (w, fh, n);
    if (name == "K822_SLDR_Q.png")           return controls::qRange (w, fh, n);
    if (name == "BAR_OFF.png")               return controls::faderLadder (w, fh);
    if (name == "Q_zoom.png")                return controls::qZoomScale (fonts, w, fh);
    if (name == "K822_BAR_IO.png")           return controls::levelBar (w, fh, n);
    if (name == "K822_BAR_IO_pkhld.png")     return controls::holdMarker (w, fh, n);
    if (name == "K822_LED_drive.png")        return controls::driveLamp (w, fh, n);
    // The prefix is 11 characters long, so characters 11 and 12 hold the band number:
    // K822_BAR_EQ07.png gives 7. A single digit works too, since getIntValue stops at the dot.
    if (name.startsWith ("K822_BAR_EQ"))     return controls::spectrumBar (name.substring (11, 13).getIntValue(), w, fh, n);

    // Keys of the side columns.
    if (name == "K822_aBTN_led1_power.png")  return key (fonts, "POWER");
    if (name == "K822_aBTN_led2_flip.png")   return key (fonts, "FLIP EQ");
    if (name == "K822_aBTN_led4_eq.png")     return key (fonts, "EQ");
    if (name == "K822_aBTN_led5_drive.png")  return key (fonts, "DRIVE");
    if (name == "K822_aBTN_led3_scale.png")
    {
        juce::StringArray positions;
        // One label per frame, counted from 1: a table entry with three frames gives the positions
        // 1, 2 and 3.
        for (int i = 1; i <= n; ++i)
            positions.add (juce::String (i));
        return steppedKey (fonts, "SCALE", positions);
    }
    // The number of frames follows from these five labels and not from n, so adding a position
    // means changing the table as well.
    if (name == "K822_aBTN_led6_matrix.png") return steppedKey (fonts, "MATRIX", labels ({ "STEREO", "L", "R", "MID", "SIDE" }));
    // Both stepped keys share one veil because it carries no caption.
    if (name == "K822_aBTN_led3_scale_off.png" || name == "K822_aBTN_led6_matrix_off.png") return keyVeil();
    if (name == "K822_aBTN_push_overlay.png") return pushOverlay();

    // Switches and selectors.
    if (name == "S_button.png")              return roundSwitch (w, fh, false);
    if (name == "S_button_DRK.png")          return roundSwitch (w, fh, true);
    if (name == "K822_BTN_link.png")         return linkToggle (w, fh);
    if (name.startsWith ("K822_BTN_graph_")) return viewSelector (w, fh, n);
    if (name == "K822_aBTN_led6_solo.png")   return solo (fonts, w, fh);
    if (name == "activate.png")              return badge (fonts, w, true);
    if (name == "deactivate.png")            return badge (fonts, w, false);

    // Small buttons of the top bar, the browser and the alternative set.
    if (name == "K822_BTN_bypass.png")       return small (icons::bypass());
    if (name == "ICON_01_bypass.png")        return small (icons::power());
    if (name == "ICON_02_phase.png")         return small (icons::phase());
    if (name == "ICON_03_tooltip.png")       return small (icons::help());
    if (name == "ICON_20_menu.png" || name == "ICON_13_menu.png") return small (icons::menu());
    if (name == "ICON_09_arrow_LEFT.png" || name == "ICON_07_arrow_LEFT.png")   return small (icons::arrow (true));
    if (name == "ICON_11_arrow_RIGHT.png" || name == "ICON_09_arrow_RIGHT.png") return small (icons::arrow (false));
    if (name == "ICON_19_GCC.png")           return small (icons::windowSize());
    if (name == "ICON_Close_BTN.png")        return small (icons::close());
    if (name == "ICON_13_state_switch.png" || name == "ICON_11_state_switch.png") return small (icons::abSwitch (fonts));
    if (name == "ICON_14_state_copy.png" || name == "ICON_12_state_copy.png")     return small (icons::abCopy (fonts));
    if (name == "ICON_10_program_name.png")  return small (icons::nameField (fonts));
    if (name == "ICON_08_save.png" || name == "ICON_06_save.png")       return small (icons::save (fonts, false));
    if (name == "ICON_12_save_as.png" || name == "ICON_10_save_as.png") return small (icons::save (fonts, true));
    if (name == "ICON_03_dual_mono.png")     return small (icons::dualMono());
    if (name == "ICON_03_delta.png")         return textButton ({ "\xce\x94" }, (float) fh * 0.55f);
    if (name == "ICON_17_MSLR.png")          return textButton ({ "M/S" }, (float) fh * 0.42f);
    if (name == "ICON_18_MSLR_solo.png")     return textButton ({ "SOLO" }, (float) fh * 0.38f);
    if (name == "ICON_04_os.png")            return textButton ({ "OS" }, (float) fh * 0.42f);
    if (name == "ICON_05_os_type.png")       return textButton ({ "ECO", "HQ", "MAX" }, (float) fh * 0.34f);
    if (name == "ICON_07_MOD.png")           return textButton ({ "MOD" }, (float) fh * 0.38f);
    if (name == "K822_BTN_rms_peak.png")     return textButton ({ "RMS", "PEAK" }, (float) fh * 0.62f);
    if (name == "BTN_meter_mode_IN.png")     return textButton ({ "IN RMS", "IN PEAK" }, (float) fh * 0.36f);
    if (name == "BTN_meter_mode_OUT.png")    return textButton ({ "OUT RMS", "OUT PEAK" }, (float) fh * 0.36f);

    // Names are compared exactly, including upper and lower case, so a misspelt table entry ends
    // here as well.
    return {};
}
} // namespace k822art
