// A true-colour bitmap to paint into, read back and look at.
#pragma once

#include "framework/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

/// Black at first.
class Canvas {
public:
    Canvas(int width, int height);

    HDC Dc() const { return m_dc.get(); }
    RECT Bounds() const { return {0, 0, m_width, m_height}; }

    COLORREF At(int x, int y) const;
    /// How many pixels of `area` have this colour.
    int Count(COLORREF color, const RECT& area) const;
    int Count(COLORREF color) const { return Count(color, Bounds()); }
    /// The smallest rectangle around those pixels; all zero when there is none.
    RECT BoxOf(COLORREF color, const RECT& area) const;
    RECT BoxOf(COLORREF color) const { return BoxOf(color, Bounds()); }

    /// Writes a BMP file.
    void Save(const std::string& path) const;

    /// Fails with the first pixel that differs.
    friend testing::AssertionResult SamePicture(const Canvas& expected, const Canvas& actual);

private:
    std::span<const std::uint32_t> Pixels() const;
    BITMAPINFOHEADER Header() const;

    int m_width;
    int m_height;
    void* m_bits = nullptr;
    unique_bitmap m_bitmap;
    unique_dc m_dc;
};

bool operator==(const RECT& a, const RECT& b);
void PrintTo(const RECT& rect, std::ostream* out);
