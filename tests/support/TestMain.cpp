#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Constructing a processor writes the Default preset into the documents folder,
// so every test gets a HOME of its own that is removed afterwards.
class FreshHomeListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override { home = std::make_unique<k822test::TempHome>(); }
    void OnTestEnd (const ::testing::TestInfo&) override { home.reset(); }

private:
    std::unique_ptr<k822test::TempHome> home;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new FreshHomeListener());
    return RUN_ALL_TESTS();
}
