#pragma once

#include "support/XServerPreparation.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace k822test
{
// The framework's GUI side for a whole test program (message manager, desktop, image
// cache), so cached images and the message thread live as long as the program. A
// program that opens real windows in a bare X server creates the window-manager atoms
// first. Header only: each program compiles it with its own framework settings.
class JuceEnvironment : public ::testing::Environment
{
public:
    enum class Display { any, bareXServer };

    explicit JuceEnvironment (Display d) : display (d) {}

    void SetUp() override
    {
        if (display == Display::bareXServer)
            createWindowManagerAtoms();

        framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override { framework.reset(); }

private:
    Display display;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
};
} // namespace k822test
