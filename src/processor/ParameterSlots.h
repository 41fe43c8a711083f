#pragma once

#include "dsp/ChainSlot.h"

#include <juce_core/juce_core.h>

namespace k822
{
// The chain slot a parameter id sets; ChainSetting::none for a parameter the chains do
// not read and for an unknown id. Ids compare by their exact text. Resolved once per
// parameter when the processor is built, never on a change.
ChainSlot chainSlotFor (const juce::String& id);
} // namespace k822
