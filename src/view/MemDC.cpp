/*
 * Swaps the handle in the base class for a memory bitmap's, so callers draw through one CDC
 * interface wherever the pixels go. The constructor chooses between bitmap and target and records
 * the choice in m_bOffscreen. The destructor reads it and makes the copy, so the target must
 * outlive this object.
 */
#include "view/MemDC.h"

#include <array>

CMemDC::CMemDC(CDC& target, const RECT* pArea, bool bCopyFirst, bool bPalette)
    : CDC(target.GetSafeHdc()), m_pTargetDC(&target), m_bPalette(bPalette)
{
    if (pArea)
        m_rcArea = *pArea;
    else if (GetClipBox(m_hDC, &m_rcArea) == ERROR)
        return;

    m_bOffscreen = !target.IsPrinting() && m_Bitmap.Create(target, Width(m_rcArea), Height(m_rcArea));
    if (!m_bOffscreen)
        return;

    m_hDC = m_Bitmap.GetSafeHdc();
    // Puts the area's corner on the bitmap's first pixel: with an area from (100, 50), drawing at
    // (110, 60) reaches pixel (10, 10).
    SetWindowOrgEx(m_hDC, m_rcArea.left, m_rcArea.top, nullptr);
    if (bCopyFirst)
        BitBlt(m_rcArea, target, {m_rcArea.left, m_rcArea.top});
}

CMemDC::~CMemDC()
{
    if (!m_bOffscreen)
        return;

    const HDC hTarget = m_pTargetDC->GetSafeHdc();
    unique_palette palette;
    HPALETTE hOldPalette = nullptr;
    if (m_bPalette && MakePalette(palette)) {
        hOldPalette = SelectPalette(hTarget, palette.get(), FALSE);
        RealizePalette(hTarget);
    }
    m_pTargetDC->BitBlt(m_rcArea, *this, {m_rcArea.left, m_rcArea.top});
    // The palette has to leave the target before `palette` goes out of scope.
    if (hOldPalette)
        SelectPalette(hTarget, hOldPalette, TRUE);
}

bool CMemDC::MakePalette(unique_palette& palette, const CDC* pDC) const
{
    // The system keeps the other twenty entries for itself.
    constexpr WORD kEntries = 236;

    const HDC hDC = pDC ? pDC->GetSafeHdc() : m_hDC;
    if (!(GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE))
        return false;

    // Zeroed, so entries that the bitmap's table lacks come out black.
    std::array<RGBQUAD, kEntries> table{};
    GetDIBColorTable(hDC, 0, kEntries, table.data());

    struct {
        WORD version = 0x300;
        WORD count = kEntries;
        std::array<PALETTEENTRY, kEntries> entries{};
    } logical;
    for (WORD i = 0; i < kEntries; ++i)
        logical.entries[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    palette.reset(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical)));
    return static_cast<bool>(palette);
}
