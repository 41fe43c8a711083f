/*
 * Hands GoogleTest the shared GUI environment during static initialisation, before tests run.
 */
#include "widgets/WidgetTestUtils.h"

namespace
{
[[maybe_unused]] auto* const browserGui = ::testing::AddGlobalTestEnvironment (new k822test::GuiEnvironment());
}
