#include "support/Canvas.h"

#include "support/Files.h"

#include <algorithm>

namespace {

template <class Visit>
void ForEachPixel(const Canvas& canvas, COLORREF color, RECT area, Visit visit)
{
    const RECT bounds = canvas.Bounds();
    IntersectRect(&area, &area, &bounds);
    for (long y = area.top; y < area.bottom; ++y) {
        for (long x = area.left; x < area.right; ++x) {
            if (canvas.At(x, y) == color)
                visit(x, y);
        }
    }
}

void Append(Bytes& bytes, const void* data, std::size_t size)
{
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

} // namespace

Canvas::Canvas(int width, int height) : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr))
{
    const BITMAPINFO info{Header(), {}};
    m_bitmap.reset(CreateDIBSection(Dc(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
    SelectObject(Dc(), m_bitmap.get());
}

BITMAPINFOHEADER Canvas::Header() const
{
    // A negative height puts the top row first.
    return {sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
}

std::span<const std::uint32_t> Canvas::Pixels() const
{
    GdiFlush();
    return {static_cast<const std::uint32_t*>(m_bits), static_cast<std::size_t>(m_width * m_height)};
}

COLORREF Canvas::At(int x, int y) const
{
    const std::uint32_t pixel = Pixels()[y * m_width + x];
    return RGB(pixel >> 16, pixel >> 8, pixel);
}

int Canvas::Count(COLORREF color, const RECT& area) const
{
    int count = 0;
    ForEachPixel(*this, color, area, [&](long, long) { ++count; });
    return count;
}

RECT Canvas::BoxOf(COLORREF color, const RECT& area) const
{
    RECT box{};
    ForEachPixel(*this, color, area, [&](long x, long y) {
        const RECT pixel{x, y, x + 1, y + 1};
        UnionRect(&box, &box, &pixel);
    });
    return box;
}

void Canvas::Save(const std::string& path) const
{
    constexpr DWORD kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const auto pixels = Pixels();
    const BITMAPFILEHEADER file{MAKEWORD('B', 'M'), kHeaders + pixels.size_bytes(), 0, 0, kHeaders};
    const BITMAPINFOHEADER info = Header();

    Bytes bytes;
    Append(bytes, &file, sizeof file);
    Append(bytes, &info, sizeof info);
    Append(bytes, pixels.data(), pixels.size_bytes());
    WriteBytes(path, bytes);
}

testing::AssertionResult SamePicture(const Canvas& expected, const Canvas& actual)
{
    if (expected.Bounds() != actual.Bounds())
        return testing::AssertionFailure() << "the sizes differ";

    const auto pixels = expected.Pixels();
    const auto [wanted, found] = std::ranges::mismatch(pixels, actual.Pixels(), [](auto a, auto b) {
        return (a ^ b) << 8 == 0; // the top byte is unused
    });
    if (wanted == pixels.end())
        return testing::AssertionSuccess();
    const int index = wanted - pixels.begin();
    return testing::AssertionFailure()
           << "pixel (" << index % actual.m_width << ", " << index / actual.m_width << ") is " << *found
           << " instead of " << *wanted;
}

bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b);
}

void PrintTo(const RECT& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
