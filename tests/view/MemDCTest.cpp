/*
 * Draws through a CMemDC and checks that the target changes only once that object is destroyed,
 * with and without copying the target's pixels first.
 */
#include "view/MemDC.h"

#include "support/Canvas.h"

TEST(MemDC, HandsOverItsAreaAtTheEndInTheTargetsCoordinates)
{
    constexpr COLORREF kOld = 0x112233, kNew = 0x445566;
    constexpr RECT kArea{10, 20, 30, 40};
    for (const bool copyFirst : {false, true}) {
        Canvas canvas(50, 50);
        CDC target(canvas.Dc());
        target.FillSolidRect(canvas.Bounds(), kOld);
        {
            CMemDC dc(target, &kArea, copyFirst, true);
            dc.FillSolidRect({0, 0, 15, 25}, kNew);
            EXPECT_EQ(canvas.Count(kNew), 0);
        }
        EXPECT_EQ(canvas.BoxOf(kNew), (RECT{10, 20, 15, 25}));
        // Without the copy, the whole 20 by 20 area loses its old colour.
        EXPECT_EQ(canvas.Count(kOld), 50 * 50 - (copyFirst ? 5 * 5 : 20 * 20));
    }
}
