#include "support/JuceEnvironment.h"

// Built into the programs whose folder asks for the framework's GUI side (see
// k822_use_juce_environment in tests/CMakeLists.txt), once per program.
namespace
{
#if K822_TEST_BARE_X_SERVER
constexpr auto display = k822test::JuceEnvironment::Display::bareXServer;
#else
constexpr auto display = k822test::JuceEnvironment::Display::any;
#endif

[[maybe_unused]] auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new k822test::JuceEnvironment (display));
} // namespace
