#pragma once

#include <array>
#include <cstddef>

// The embedded resource set, in the order the build embeds it. The artwork generator
// draws every image of this table at its size, the build reads the file names from
// here, and the tests check the embedded data against it. The editor itself never
// uses this table: it reaches each resource through its BinaryData identifier.
//
// Deliberately free of JUCE so the artwork generator can include it on its own.
namespace k822::resources
{
struct ResourceEntry
{
    const char* fileName;   // the file's name as embedded
    const char* subFolder;  // sub-folder of the generated set ("" for the top level)
    const char* identifier; // the BinaryData identifier the build derives from the name
    int width;              // pixel size (0 for fonts)
    int height;
    int frames;             // film-strip frames stacked vertically (1 for single pictures)

    constexpr bool isFont() const noexcept { return width == 0; }
    constexpr int frameHeight() const noexcept { return frames > 0 ? height / frames : 0; }
};

// Second files of a same-named pair, and the rest of the alternative icon set, live in
// this sub-folder; the embedded identifier of such a pair's second file ends in "2".
inline constexpr const char* alternativeSetFolder = "alt";

// Roles of the images that no file name in the widget tables names: bypass
// K822_BTN_bypass, polarity ICON_02_phase (first), A/B ICON_13_state_switch, A/B copy
// ICON_14_state_copy, settings ICON_20_menu, browser previous/next ICON_09_arrow_LEFT
// and ICON_11_arrow_RIGHT, window size ICON_19_GCC, band-on and engine switches
// S_button, trims KNOB_SCRW. Strips for the accepted but unused look kinds: button 11
// ICON_01_bypass, 12 ICON_05_os_type, 17 ICON_04_os, 18 alt/ICON_02_phase, 25
// ICON_17_MSLR, 26 ICON_18_MSLR_solo, 35 alt/ICON_13_menu; slider 13 K822_KNOB, 14
// K822_aBTN_led3_scale (+ _off), 17 K822_aBTN_led6_matrix (+ _off), 21 Q_zoom.
inline constexpr std::array<ResourceEntry, 84> resourceTable { {
    { "ICON_01_bypass.png", "", "ICON_01_bypass_png", 60, 76, 2 },
    { "ICON_02_phase.png", "", "ICON_02_phase_png", 58, 76, 2 },
    { "K822_BAR_IO_pkhld.png", "", "K822_BAR_IO_pkhld_png", 50, 9772, 28 },
    { "ICON_19_GCC.png", "", "ICON_19_GCC_png", 50, 48, 2 },
    { "_K822_display_EQ.png", "", "_K822_display_EQ_png", 1284, 612, 1 },
    { "BAR_OFF.png", "", "BAR_OFF_png", 77, 349, 1 },
    { "_K822_display_OFF.png", "", "_K822_display_OFF_png", 1284, 612, 1 },
    { "Q_zoom.png", "", "Q_zoom_png", 40, 500, 1 },
    { "_K822_display_DRV.png", "", "_K822_display_DRV_png", 1284, 612, 1 },
    { "_K822_display_HINT.png", "", "_K822_display_HINT_png", 1278, 45, 1 },
    { "_K822_display_ON.png", "", "_K822_display_ON_png", 1284, 612, 1 },
    { "ICON_03_tooltip.png", "", "ICON_03_tooltip_png", 50, 76, 2 },
    { "UIFONT_MEDIUM.ttf", "", "UIFONT_MEDIUM_ttf", 0, 0, 0 },
    { "UIFONT_REGULAR.ttf", "", "UIFONT_REGULAR_ttf", 0, 0, 0 },
    { "UIFONT_SEMIBOLDITALIC.ttf", "", "UIFONT_SEMIBOLDITALIC_ttf", 0, 0, 0 },
    { "_K822_background.png", "", "_K822_background_png", 1862, 978, 1 },
    { "ICON_20_menu.png", "", "ICON_20_menu_png", 62, 76, 2 },
    { "K822_aBTN_led1_power.png", "", "K822_aBTN_led1_power_png", 184, 396, 2 },
    { "K822_aBTN_led2_flip.png", "", "K822_aBTN_led2_flip_png", 184, 396, 2 },
    { "K822_aBTN_led3_scale.png", "", "K822_aBTN_led3_scale_png", 184, 2970, 15 },
    { "ICON_13_state_switch.png", "", "ICON_13_state_switch_png", 96, 76, 2 },
    { "ICON_14_state_copy.png", "", "ICON_14_state_copy_png", 64, 152, 4 },
    { "ICON_17_MSLR.png", "", "ICON_17_MSLR_png", 70, 76, 2 },
    { "ICON_18_MSLR_solo.png", "", "ICON_18_MSLR_solo_png", 70, 76, 2 },
    { "ICON_09_arrow_LEFT.png", "", "ICON_09_arrow_LEFT_png", 22, 76, 2 },
    { "ICON_10_program_name.png", "", "ICON_10_program_name_png", 300, 76, 2 },
    { "ICON_11_arrow_RIGHT.png", "", "ICON_11_arrow_RIGHT_png", 22, 76, 2 },
    { "ICON_12_save_as.png", "", "ICON_12_save_as_png", 62, 76, 2 },
    { "ICON_04_os.png", "", "ICON_04_os_png", 65, 76, 2 },
    { "ICON_05_os_type.png", "", "ICON_05_os_type_png", 89, 102, 3 },
    { "ICON_07_MOD.png", "", "ICON_07_MOD_png", 62, 76, 2 },
    { "ICON_08_save.png", "", "ICON_08_save_png", 62, 76, 2 },
    { "K822_BAR_EQ05.png", "", "K822_BAR_EQ05_png", 77, 9772, 28 },
    { "K822_BAR_EQ06.png", "", "K822_BAR_EQ06_png", 77, 9772, 28 },
    { "K822_BAR_EQ07.png", "", "K822_BAR_EQ07_png", 77, 9772, 28 },
    { "K822_BAR_EQ08.png", "", "K822_BAR_EQ08_png", 77, 9772, 28 },
    { "K822_BAR_EQ02.png", "", "K822_BAR_EQ02_png", 77, 9772, 28 },
    { "K822_aBTN_led6_solo.png", "", "K822_aBTN_led6_solo_png", 40, 80, 2 },
    { "K822_BAR_EQ03.png", "", "K822_BAR_EQ03_png", 77, 9772, 28 },
    { "K822_BAR_EQ04.png", "", "K822_BAR_EQ04_png", 77, 9772, 28 },
    { "K822_aBTN_led3_scale_off.png", "", "K822_aBTN_led3_scale_off_png", 184, 198, 1 },
    { "K822_aBTN_led6_matrix_off.png", "", "K822_aBTN_led6_matrix_off_png", 184, 198, 1 },
    { "K822_aBTN_led6_matrix.png", "", "K822_aBTN_led6_matrix_png", 184, 990, 5 },
    { "K822_BAR_EQ01.png", "", "K822_BAR_EQ01_png", 77, 9772, 28 },
    { "K822_aBTN_led4_eq.png", "", "K822_aBTN_led4_eq_png", 184, 396, 2 },
    { "K822_aBTN_led5_drive.png", "", "K822_aBTN_led5_drive_png", 184, 396, 2 },
    { "K822_aBTN_push_overlay.png", "", "K822_aBTN_push_overlay_png", 184, 198, 1 },
    { "K822_aKNOB.png", "", "K822_aKNOB_png", 167, 30227, 181 },
    { "K822_SLDR_Q.png", "", "K822_SLDR_Q_png", 91, 2240, 70 },
    { "activate.png", "", "activate_png", 48, 48, 1 },
    { "BTN_meter_mode_IN.png", "", "BTN_meter_mode_IN_png", 50, 34, 2 },
    { "BTN_meter_mode_OUT.png", "", "BTN_meter_mode_OUT_png", 50, 34, 2 },
    { "K822_KNOB.png", "", "K822_KNOB_png", 50, 4760, 140 },
    { "K822_LED_drive.png", "", "K822_LED_drive_png", 111, 12166, 158 },
    { "K822_SLDR_band.png", "", "K822_SLDR_band_png", 92, 54793, 157 },
    { "K822_SLDR_drive.png", "", "K822_SLDR_drive_png", 115, 55142, 158 },
    { "K822_BAR_IO.png", "", "K822_BAR_IO_png", 50, 9772, 28 },
    { "K822_BTN_bypass.png", "", "K822_BTN_bypass_png", 60, 76, 2 },
    { "K822_BTN_link.png", "", "K822_BTN_link_png", 56, 84, 2 },
    { "K822_BTN_rms_peak.png", "", "K822_BTN_rms_peak_png", 50, 34, 2 },
    { "K822_BTN_graph_3.png", "", "K822_BTN_graph_3_png", 126, 126, 3 },
    { "K822_BTN_graph_4.png", "", "K822_BTN_graph_4_png", 126, 168, 4 },
    { "K822_BAR_EQ09.png", "", "K822_BAR_EQ09_png", 77, 9772, 28 },
    { "K822_BAR_EQ10.png", "", "K822_BAR_EQ10_png", 77, 9772, 28 },
    { "ICON_Close_BTN.png", "", "ICON_Close_BTN_png", 40, 80, 2 },
    { "logo.png", "", "logo_png", 512, 512, 1 },
    { "S_button.png", "", "S_button_png", 65, 130, 2 },
    { "S_button_DRK.png", "", "S_button_DRK_png", 65, 130, 2 },
    { "ICON_07_MOD.png", "alt", "ICON_07_MOD_png2", 62, 76, 2 },
    { "ICON_11_state_switch.png", "alt", "ICON_11_state_switch_png", 96, 76, 2 },
    { "ICON_12_state_copy.png", "alt", "ICON_12_state_copy_png", 64, 152, 4 },
    { "ICON_13_menu.png", "alt", "ICON_13_menu_png", 62, 76, 2 },
    { "ICON_03_delta.png", "alt", "ICON_03_delta_png", 50, 76, 2 },
    { "ICON_03_dual_mono.png", "alt", "ICON_03_dual_mono_png", 50, 76, 2 },
    { "ICON_04_os.png", "alt", "ICON_04_os_png2", 65, 76, 2 },
    { "ICON_05_os_type.png", "alt", "ICON_05_os_type_png2", 89, 102, 3 },
    { "deactivate.png", "", "deactivate_png", 48, 48, 1 },
    { "ICON_01_bypass.png", "alt", "ICON_01_bypass_png2", 60, 76, 2 },
    { "KNOB_SCRW.png", "", "KNOB_SCRW_png", 150, 3939, 101 },
    { "ICON_02_phase.png", "alt", "ICON_02_phase_png2", 58, 76, 2 },
    { "ICON_06_save.png", "alt", "ICON_06_save_png", 62, 76, 2 },
    { "ICON_07_arrow_LEFT.png", "alt", "ICON_07_arrow_LEFT_png", 22, 76, 2 },
    { "ICON_09_arrow_RIGHT.png", "alt", "ICON_09_arrow_RIGHT_png", 22, 76, 2 },
    { "ICON_10_save_as.png", "alt", "ICON_10_save_as_png", 62, 76, 2 },
} };

} // namespace k822::resources
