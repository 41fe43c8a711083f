/*
 * Gives the rest of the plug-in one spelling for its names, parameter ids, settings keys and
 * choice texts. The id arrays run in parallel: one index picks the same band or drive engine in
 * each of them, and chainSlotFor passes that index on to the chains. Parameter ids and choice
 * positions end up in saved states, so changing a text or an order changes what older states mean.
 */
#pragma once

#include "dsp/DspTables.h"

#include <juce_core/juce_core.h>

#include <array>

// Names and keys shared by every part of the plug-in (the DSP's own tables, which the
// processor shares, come with dsp/DspTables.h). Identifiers are always compared by
// their text.
namespace k822
{
// Also part of the settings file's name and of its process lock's name, so a new text leads to
// another settings file.
inline const juce::String productName { "K822 Halyard" };
// The root type of the saved state. A state is accepted when its root matches this text in any
// letter case, and is stored again under this exact spelling.
inline const juce::String stateTypeName { "K822" };
inline const juce::String presetFileExtension { ".K822Preset" };
// The child type under which the processor writes redDotState; a state without such settings lets
// the AAX editor load the default preset.
inline const juce::String extraTypeName { "EXTRA" };
inline const juce::String companyName { "Tarnwick Fenlow" };
inline const juce::String versionString { "1.0.3" };

// What an "EXTRA" read answers when the setting does not exist.
inline const juce::String invalidTreeText { "Invalid Tree!!" };

namespace ids
{
inline const juce::String infoDump { "tf_k822_infodump_btn" };
// The host's bypass parameter. Like infoDump, it does not mark the preset as modified when it
// changes.
inline const juce::String bypass { "tf_k822_bypass_btn" };
inline const juce::String polarity { "tf_k822_pol_btn" };
// Registered as a host parameter, yet chainSlotFor has no slot for it; the same holds for
// infoDump, linkMin, linkMax and linkGain.
inline const juce::String flipEq { "tf_k822_flipeq_btn" };
inline const juce::String scale { "tf_k822_scale_box" };
inline const juce::String mainOut { "tf_k822_mainout_sldr" };
inline const juce::String drive { "tf_k822_drive_sldr" };
inline const juce::String voicing { "tf_k822_voi_sldr" };
inline const juce::String voicingSat { "tf_k822_voisat_sldr" };
inline const juce::String eqSat { "tf_k822_eqsat_sldr" };
inline const juce::String linkMin { "tf_k822_linkmin_sldr" };
inline const juce::String linkMax { "tf_k822_linkmax_sldr" };
inline const juce::String linkGain { "tf_k822_linkgain_sldr" };
inline const juce::String eqMulti { "tf_k822_eqmul_sldr" };
inline const juce::String driveMulti { "tf_k822_drivemulti_sldr" };
inline const juce::String matrixMode { "tf_k822_msdi_box" };
inline const juce::String matrixSolo { "tf_k822_msdisolo_btn" };
inline const juce::String trimIn { "tf_k822_ingain_sldr" };
inline const juce::String trimOut { "tf_k822_outgain_sldr" };

// Drive amounts count from 1, their switches from 0.
inline const juce::StringArray driveAmountIds { "tf_k822_sat1_sldr", "tf_k822_sat2_sldr", "tf_k822_sat3_sldr",
                                                "tf_k822_sat4_sldr", "tf_k822_sat5_sldr", "tf_k822_sat6_sldr" };
// Pair these with the amounts by index, not by the number in the text: index 2 is "sat3" here
// above and "drvsat2actv" in this list, shown to the host as "Drive 3" and "Drive 3 Actv".
inline const juce::StringArray driveEngineActiveIds { "tf_k822_drvsat0actv_btn", "tf_k822_drvsat1actv_btn",
                                                      "tf_k822_drvsat2actv_btn", "tf_k822_drvsat3actv_btn",
                                                      "tf_k822_drvsat4actv_btn", "tf_k822_drvsat5actv_btn" };
// Ten switches, index 0 to 9 for the bands the host sees as "EQ1 Actv" to "EQ10 Actv".
inline const juce::StringArray bandActiveIds { "tf_k822_eq0actv_btn", "tf_k822_eq1actv_btn", "tf_k822_eq2actv_btn",
                                               "tf_k822_eq3actv_btn", "tf_k822_eq4actv_btn", "tf_k822_eq5actv_btn",
                                               "tf_k822_eq6actv_btn", "tf_k822_eq7actv_btn", "tf_k822_eq8actv_btn",
                                               "tf_k822_eq9actv_btn" };
} // namespace ids

// These carry a frequency where the other band lists carry a number, so the index is what links
// them: "eqgain1k" is index 5 and belongs with "minq5", "maxq5" and "linkeq5".
inline const juce::StringArray bandGainIds { "tf_k822_eqgain31_sldr",  "tf_k822_eqgain63_sldr",
                                             "tf_k822_eqgain125_sldr", "tf_k822_eqgain250_sldr",
                                             "tf_k822_eqgain500_sldr", "tf_k822_eqgain1k_sldr",
                                             "tf_k822_eqgain2k_sldr",  "tf_k822_eqgain4k_sldr",
                                             "tf_k822_eqgain8k_sldr",  "tf_k822_eqgain16k_sldr" };
// Besides naming the parameters, these ids stand for a band's Q as a whole in setControlActive and
// isControlActive; the max-Q ids are not recognised there.
inline const juce::StringArray bandMinQIds { "tf_k822_minq0_sldr", "tf_k822_minq1_sldr", "tf_k822_minq2_sldr",
                                             "tf_k822_minq3_sldr", "tf_k822_minq4_sldr", "tf_k822_minq5_sldr",
                                             "tf_k822_minq6_sldr", "tf_k822_minq7_sldr", "tf_k822_minq8_sldr",
                                             "tf_k822_minq9_sldr" };
inline const juce::StringArray bandMaxQIds { "tf_k822_maxq0_sldr", "tf_k822_maxq1_sldr", "tf_k822_maxq2_sldr",
                                             "tf_k822_maxq3_sldr", "tf_k822_maxq4_sldr", "tf_k822_maxq5_sldr",
                                             "tf_k822_maxq6_sldr", "tf_k822_maxq7_sldr", "tf_k822_maxq8_sldr",
                                             "tf_k822_maxq9_sldr" };
// Despite the "_btn" ending these are float parameters from 0 to 1 in steps of 1, not bool
// parameters.
inline const juce::StringArray bandLinkIds { "tf_k822_linkeq0_btn", "tf_k822_linkeq1_btn", "tf_k822_linkeq2_btn",
                                             "tf_k822_linkeq3_btn", "tf_k822_linkeq4_btn", "tf_k822_linkeq5_btn",
                                             "tf_k822_linkeq6_btn", "tf_k822_linkeq7_btn", "tf_k822_linkeq8_btn",
                                             "tf_k822_linkeq9_btn" };

// Keys of the "EXTRA" settings.
namespace keys
{
inline const juce::String width { "tf_k822_width" };
inline const juce::String height { "tf_k822_height" };
inline const juce::String version { "tf_k822_version" };
inline const juce::String presetName { "tf_k822_presetname" };
// Set to 1 by the modified-tracking timer once a parameter change has been noted.
inline const juce::String redDotState { "tf_k822_reddotstate" };
inline const juce::String ioMeterMode { "tf_k822_iometermode_btn" };
inline const juce::String graphType { "tf_k822_graphType_sldr" };
inline const juce::String graphRadio { "tf_k822_graphradio_sldr" };
inline const juce::String tooltip { "tf_k822_tooltip_btn" };
} // namespace keys

// Settings keys, one for each band in band order; createParameterLayout registers none of them as
// a parameter.
inline const juce::StringArray backupMinQKeys { "tf_k822_backupminq0", "tf_k822_backupminq1", "tf_k822_backupminq2",
                                                "tf_k822_backupminq3", "tf_k822_backupminq4", "tf_k822_backupminq5",
                                                "tf_k822_backupminq6", "tf_k822_backupminq7", "tf_k822_backupminq8",
                                                "tf_k822_backupminq9" };
inline const juce::StringArray backupMaxQKeys { "tf_k822_backupmaxq0", "tf_k822_backupmaxq1", "tf_k822_backupmaxq2",
                                                "tf_k822_backupmaxq3", "tf_k822_backupmaxq4", "tf_k822_backupmaxq5",
                                                "tf_k822_backupmaxq6", "tf_k822_backupmaxq7", "tf_k822_backupmaxq8",
                                                "tf_k822_backupmaxq9" };

// The position is the parameter's value: "ISO" is 0 and the default, "MIX" is 13. A name inserted
// in the middle would shift the meaning of the values after it.
inline const juce::StringArray scaleNames { "ISO", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb",
                                            "B", "C", "C#/Db", "D", "D#/Eb", "MIX", "MASTER" };
inline const juce::StringArray matrixModeNames { "Stereo", "L", "R", "Mid", "Side" };

// The matrix parameter's values, in the order of matrixModeNames.
enum MatrixMode : int
{
    // Zero doubles as "no unprocessed half in use" in the processor's unprocessedHalfMode, so this
    // mode has to stay 0.
    matrixStereo = 0,
    matrixLeft = 1,
    matrixRight = 2,
    matrixMid = 3,
    matrixSide = 4
};
} // namespace k822
