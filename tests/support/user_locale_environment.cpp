// With ZOV_TEST_USER_LOCALE set, a test runs in the user's locale taken from the
// environment, as the programs do (Qt calls setlocale(LC_ALL, "") at start): under
// da_DK.UTF-8 printf and strtod use a decimal comma, which no file or result of ours may show.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

class UserLocale : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("ZOV_TEST_USER_LOCALE")) {
            ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
        }
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new UserLocale);

} // namespace
