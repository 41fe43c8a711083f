/*
 * Registers the shared GUI environment with GoogleTest before any test runs.
 */
#include "widgets/WidgetTestUtils.h"

namespace
{
[[maybe_unused]] auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment (new k822test::GuiEnvironment());
}
