// A device context that collects a picture off screen and hands it to its target in one copy.
#pragma once

#include "framework/Gdi.h"

/// Takes the target's coordinates. When printing, or without memory for the bitmap, it draws straight on the
/// target.
class CMemDC : public CDC {
public:
    /// Covers `pArea`, or the target's clip box when that is null.
    explicit CMemDC(CDC& target, const RECT* pArea = nullptr, bool bCopyFirst = false, bool bPalette = false);
    ~CMemDC() override;

    /// A palette from the colour table of the bitmap in `pDC` (null: this one). False on a device without
    /// palettes.
    bool MakePalette(unique_palette& palette, const CDC* pDC = nullptr) const;

private:
    CBmpDC m_Bitmap;
    CDC* m_pTargetDC;
    RECT m_rcArea{};
    bool m_bOffscreen = false;
    bool m_bPalette;
};
