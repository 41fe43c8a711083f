#pragma once

#include <cstdint>

// What a chain does with one setting: the kind, and for the banded and per-engine kinds
// the band (0..9) or engine (0..5). The processor resolves every parameter to its slot
// once; a change then travels as the slot and the value, never as text.
enum class ChainSetting : std::uint8_t
{
    none, // a parameter the chains do not read
    bypass,
    polarity,
    mainOut,
    drive,
    scale,
    voicing,
    voicingSat,
    eqSat,
    eqMulti,
    driveMulti,
    matrixMode,
    matrixSolo,
    trimIn,
    trimOut,
    driveAmount,
    driveEngineActive,
    bandActive,
    bandMinQ,
    bandMaxQ,
    bandGain,
    bandLink
};

struct ChainSlot
{
    ChainSetting setting = ChainSetting::none;
    int index = 0;

    constexpr bool operator== (const ChainSlot& other) const noexcept
    {
        return setting == other.setting && index == other.index;
    }
    constexpr bool operator!= (const ChainSlot& other) const noexcept { return ! (*this == other); }
};
