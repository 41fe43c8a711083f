#include "RenderApp.h"

#include <juce_events/juce_events.h>

#include <iostream>

#ifndef K822_DEFAULT_BUNDLE
 #define K822_DEFAULT_BUNDLE ""
#endif

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Makes this thread the message thread, which VST3 wants for loading, state and set-up.
    juce::ScopedJuceInitialiser_GUI framework;
    return k822host::RenderApp::run (args, juce::File (K822_DEFAULT_BUNDLE), std::cout, std::cerr);
}
