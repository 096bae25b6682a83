#include "control/BitmapFile.h"

#include "framework/Gdi.h"
#include "util/File.h"

#include <vector>

bool SaveBitmapToFile(const std::string& path, HBITMAP bitmap)
{
    BITMAP about;
    if (!bitmap || !GetObjectA(bitmap, sizeof about, &about))
        return false;

    BITMAPINFO info{{sizeof info.bmiHeader, about.bmWidth, about.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
    std::vector<RGBQUAD> pixels(static_cast<std::size_t>(about.bmWidth) * about.bmHeight);
    const CClientDC screen(nullptr);
    if (!GetDIBits(screen.GetSafeHdc(), bitmap, 0, about.bmHeight, pixels.data(), &info, DIB_RGB_COLORS))
        return false;

    constexpr WORD kSignature = 'B' | 'M' << 8;
    constexpr DWORD kPixelOffset = sizeof(BITMAPFILEHEADER) + sizeof info.bmiHeader;
    const DWORD pixelBytes = pixels.size() * sizeof(RGBQUAD);
    const BITMAPFILEHEADER header{kSignature, kPixelOffset + pixelBytes, 0, 0, kPixelOffset};
    CFile file(path, CFile::Mode::Create);
    return file && file.Write(&header, sizeof header) && file.Write(&info.bmiHeader, sizeof info.bmiHeader) &&
           file.Write(pixels.data(), pixelBytes);
}
