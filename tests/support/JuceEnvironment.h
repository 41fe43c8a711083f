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

    // Made once the framework runs: the sans-serif face every test starts with.
    using FaceSource = juce::Typeface::Ptr (*)();

    // Without a face source, tests start with the framework's own face.
    explicit JuceEnvironment (Display d, FaceSource source = nullptr) : display (d), faceSource (source) {}

    void SetUp() override
    {
        if (display == Display::bareXServer)
            createWindowManagerAtoms();

        framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

        if (faceSource != nullptr)
            face = faceSource();
    }

    void TearDown() override
    {
        face = nullptr;
        framework.reset();
    }

    // The default look is shared by the whole program and an editor installs its own
    // face there: every test starts and ends with the program's face, so no test sees
    // what an earlier one installed.
    class DefaultLookReset : public ::testing::EmptyTestEventListener
    {
    public:
        explicit DefaultLookReset (JuceEnvironment& e) : environment (e) {}

        void OnTestStart (const ::testing::TestInfo&) override { environment.resetDefaultLook(); }
        void OnTestEnd (const ::testing::TestInfo&) override { environment.resetDefaultLook(); }

    private:
        JuceEnvironment& environment;
    };

private:
    void resetDefaultLook()
    {
        if (framework != nullptr)
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (face);
    }

    Display display;
    FaceSource faceSource;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
    juce::Typeface::Ptr face;
};
} // namespace k822test
