#include "support/JuceEnvironment.h"

#if K822_TEST_EMBEDDED_FACE
 #include "BinaryData.h"
#endif

// Built into the programs whose folder asks for the framework's GUI side (see
// k822_use_juce_environment in tests/CMakeLists.txt), once per program.
namespace
{
#if K822_TEST_BARE_X_SERVER
constexpr auto display = k822test::JuceEnvironment::Display::bareXServer;
#else
constexpr auto display = k822test::JuceEnvironment::Display::any;
#endif

#if K822_TEST_EMBEDDED_FACE
// Pages, widgets and the browser always run under the editor, which installs this face.
juce::Typeface::Ptr embeddedFace()
{
    return juce::Typeface::createSystemTypefaceFor (BinaryData::UIFONT_REGULAR_ttf, BinaryData::UIFONT_REGULAR_ttfSize);
}
constexpr k822test::JuceEnvironment::FaceSource faceSource = embeddedFace;
#else
constexpr k822test::JuceEnvironment::FaceSource faceSource = nullptr;
#endif

[[maybe_unused]] const bool registered = [] {
    auto* environment = new k822test::JuceEnvironment (display, faceSource);
    ::testing::AddGlobalTestEnvironment (environment);
    ::testing::UnitTest::GetInstance()->listeners().Append (new k822test::JuceEnvironment::DefaultLookReset (*environment));
    return true;
}();
} // namespace
