// Device contexts, and owners for the objects that are selected into them.
#pragma once

#include "util/Handle.h"
#include "util/Saturate.h"

#include <windows.h>

#include <span>
#include <string_view>

using unique_bitmap = unique_handle<HBITMAP, DeleteObject>;
using unique_font = unique_handle<HFONT, DeleteObject>;
using unique_palette = unique_handle<HPALETTE, DeleteObject>;
using unique_pen = unique_handle<HPEN, DeleteObject>;
using unique_dc = unique_handle<HDC, DeleteDC>;

// A container may hand over any rectangle, also one that is too wide for a long.
constexpr long Width(const RECT& rect)
{
    return saturate(std::int64_t{rect.right} - rect.left);
}

constexpr long Height(const RECT& rect)
{
    return saturate(std::int64_t{rect.bottom} - rect.top);
}

/// The left and top edges are inside, the right and bottom ones are not.
inline bool Contains(const RECT& rect, POINT point)
{
    return PtInRect(&rect, point);
}

/// A solid pen, one pixel wide.
unique_pen MakePen(COLORREF color);

/// What an OLE_COLOR looks like: a system colour (0x800000xx) is looked up, any other stays as it is.
COLORREF TranslateColor(DWORD oleColor);

/// Draws on a device context that someone else owns. Without a handle every call does nothing.
class CDC {
public:
    explicit CDC(HDC hDC = nullptr) : m_hDC(hDC) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    HDC GetSafeHdc() const { return m_hDC; }
    bool IsPrinting() const;

    /// Lines leave out their last point. Without a colour they are drawn with the selected pen.
    void Line(POINT from, POINT to);
    void Line(POINT from, POINT to, COLORREF color);
    void Polyline(std::span<const POINT> points);
    /// Also leaves `color` as the background colour, which later text stands on.
    void FillSolidRect(const RECT& rect, COLORREF color);
    /// A frame along the inside of `rect`.
    void Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
    /// Left- and top-aligned, clipped to `rect`.
    void Text(std::string_view text, RECT rect);
    /// `rect` with its right and bottom moved to where Text() needs them.
    RECT MeasureText(std::string_view text, RECT rect) const;
    /// Covers `area` with the pixels of `source` that begin at `from`.
    bool BitBlt(const RECT& area, const CDC& source, POINT from = {}, DWORD operation = SRCCOPY);

protected:
    HDC m_hDC;
};

/// Draws on a window outside its paint message.
class CClientDC : public CDC {
public:
    explicit CClientDC(HWND window) : CDC(GetDC(window)), m_hWnd(window) {}
    ~CClientDC() override { ReleaseDC(m_hWnd, m_hDC); }

private:
    HWND m_hWnd;
};

/// A memory device context together with the bitmap that it draws on.
class CBmpDC : public CDC {
public:
    /// Makes both anew, compatible with `source`: black, or with `bCopy` what `source` shows at (0, 0).
    /// After a failure it holds nothing.
    bool Create(const CDC& source, long width, long height, bool bCopy = false);
    void Delete();

    explicit operator bool() const { return m_hDC != nullptr; }

private:
    unique_bitmap m_Bitmap; // outlives the context, because a selected bitmap cannot be deleted
    unique_dc m_Context;
};

/// Keeps a pen, font or bitmap selected for a block. The object must outlive it.
class scoped_select {
public:
    scoped_select(const CDC& dc, HGDIOBJ object) : m_hDC(dc.GetSafeHdc()), m_hOld(SelectObject(m_hDC, object))
    {}
    scoped_select(const scoped_select&) = delete;
    scoped_select& operator=(const scoped_select&) = delete;
    ~scoped_select() { SelectObject(m_hDC, m_hOld); }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

/// Draws with a pen of its own for a block.
class scoped_pen {
public:
    scoped_pen(const CDC& dc, COLORREF color) : m_pen(MakePen(color)), m_selection(dc, m_pen.get()) {}

private:
    unique_pen m_pen;
    scoped_select m_selection;
};

/// Changes one attribute for a block, through a call such as SetROP2 that answers the old value.
template <auto Set>
class scoped_attribute {
public:
    scoped_attribute(const CDC& dc, auto value) : m_hDC(dc.GetSafeHdc()), m_old(Set(m_hDC, value)) {}
    scoped_attribute(const scoped_attribute&) = delete;
    scoped_attribute& operator=(const scoped_attribute&) = delete;
    ~scoped_attribute() { Set(m_hDC, m_old); }

private:
    HDC m_hDC;
    decltype(Set(nullptr, 0)) m_old;
};
