/*
 * Wraps GDI drawing calls around the handle in `m_hDC`. Lines end up in Polyline() and frames in
 * FillSolidRect(). CBmpDC gives the same calls a bitmap of its own: Create() sets the handle once
 * both objects exist, and Delete() clears it before they go.
 */
#include "framework/Gdi.h"

#include <algorithm>
#include <utility>

unique_pen MakePen(COLORREF color)
{
    // Width 0 keeps the pen one pixel wide under any mapping mode.
    return unique_pen(CreatePen(PS_SOLID, 0, color));
}

COLORREF TranslateColor(DWORD oleColor)
{
    constexpr DWORD kSystemColor = 0x80;
    // The top byte decides: 0x80000005 asks GetSysColor() for index 5, while 0x000000FF is
    // returned unchanged.
    return oleColor >> 24 == kSystemColor ? GetSysColor(LOWORD(oleColor)) : oleColor;
}

bool CDC::IsPrinting() const
{
    const int technology = GetDeviceCaps(m_hDC, TECHNOLOGY);
    return technology == DT_RASPRINTER || technology == DT_PLOTTER;
}

void CDC::Line(POINT from, POINT to)
{
    const POINT points[] = {from, to};
    Polyline(points);
}

void CDC::Line(POINT from, POINT to, COLORREF color)
{
    const scoped_pen pen(*this, color);
    Line(from, to);
}

void CDC::Polyline(std::span<const POINT> points)
{
    ::Polyline(m_hDC, points.data(), static_cast<int>(points.size()));
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    // An opaque text without characters fills a rectangle and needs no brush.
    SetBkColor(m_hDC, color);
    if (!IsRectEmpty(&rect))
        ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void CDC::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const auto [left, top, right, bottom] = rect;
    // The first two strips stop one pixel short, which leaves the top right and bottom left
    // corners to `bottomRight`. For {0, 0, 10, 10} the top strip covers x 0 to 8, and the right
    // one x 9 over the full height.
    FillSolidRect({left, top, right - 1, top + 1}, topLeft);
    FillSolidRect({left, top, left + 1, bottom - 1}, topLeft);
    FillSolidRect({right - 1, top, right, bottom}, bottomRight);
    FillSolidRect({left, bottom - 1, right, bottom}, bottomRight);
}

void CDC::Text(std::string_view text, RECT rect)
{
    DrawTextA(m_hDC, text.data(), static_cast<int>(text.size()), &rect, 0);
}

RECT CDC::MeasureText(std::string_view text, RECT rect) const
{
    DrawTextA(m_hDC, text.data(), static_cast<int>(text.size()), &rect, DT_CALCRECT);
    return rect;
}

bool CDC::BitBlt(const RECT& area, const CDC& source, POINT from, DWORD operation)
{
    return ::BitBlt(m_hDC, area.left, area.top, Width(area), Height(area), source.m_hDC, from.x, from.y,
                    operation);
}

bool CBmpDC::Create(const CDC& source, long width, long height, bool bCopy)
{
    Delete();

    // A bitmap without pixels would come out monochrome, and so would every bitmap made compatible with it.
    const RECT area{0, 0, std::max(width, 1L), std::max(height, 1L)};
    // Made compatible with `source` and not with the new context, which starts out with a
    // monochrome bitmap.
    unique_bitmap bitmap(CreateCompatibleBitmap(source.GetSafeHdc(), area.right, area.bottom));
    unique_dc context(CreateCompatibleDC(source.GetSafeHdc()));
    if (!bitmap || !context || !SelectObject(context.get(), bitmap.get()))
        return false;

    m_Bitmap = std::move(bitmap);
    m_Context = std::move(context);
    m_hDC = m_Context.get();
    // The pixels of a new bitmap are undefined, so one of the two branches has to fill them.
    if (bCopy)
        BitBlt(area, source);
    else
        PatBlt(m_hDC, 0, 0, area.right, area.bottom, BLACKNESS);
    return true;
}

void CBmpDC::Delete()
{
    m_hDC = nullptr;
    m_Context.reset();
    m_Bitmap.reset();
}
