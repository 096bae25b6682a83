#include "util/Variant.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, TakesNoMoreThanItsArrayHolds)
{
    lw_variant variant(3);
    ASSERT_EQ(variant.get().vt, VT_ARRAY | VT_I1);
    EXPECT_EQ(variant.set_data("abc", 3), 0);
    EXPECT_EQ(variant.set_data("wxyz", 4), -1);
    EXPECT_EQ(variant.set_data(nullptr, 3), 0);
    const SAFEARRAY& array = *variant.get().parray;
    EXPECT_EQ(std::string(static_cast<char*>(array.pvData), array.rgsabound[0].cElements), "abc");
    EXPECT_EQ(array.cLocks, 0u);

    variant.create(0);
    EXPECT_EQ(variant.get().vt, VT_EMPTY);
    EXPECT_EQ(variant.set_data("", 0), -1);
}

} // namespace
