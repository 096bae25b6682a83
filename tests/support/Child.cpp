#include "support/Child.h"

#include "log/LogPath.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string ChildCommand(const std::string& role)
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    return "TEST_CHILD_ROLE=" + role + " wine '" + log_get_module_file_name(nullptr) +
           "' --gtest_brief=1 --gtest_filter=" + test.test_suite_name() + "." + test.name();
}

std::string ChildRole()
{
    const char* role = std::getenv("TEST_CHILD_ROLE");
    return role ? role : "";
}
