/*
 * Drives one control through the edits, repaints and checks that the benchmark needs. Delete and
 * Paste handle equal lengths, so pairs of them keep the file's size, and both need an open file
 * longer than one clip. Recolor and CheckPicture share the wave's colour.
 */
#include "Editor.h"

#include "framework/Gdi.h"

namespace {

constexpr int kWidth = 1041;
constexpr int kHeight = 300;
constexpr POINT kInsideWave{kWidth / 2, kHeight / 2 - 10}; // a little above the centre line

constexpr long kClipMs = 100;
// 16 samples per ms x 100 ms = 1,600 samples, or 3,200 bytes in Paste.
constexpr long kClipSamples = 16 * kClipMs;

} // namespace

Editor::Editor(const TempFolder& temp, int place)
    : m_control(kWidth, kHeight), m_clip(Noise(kClipSamples)), m_color(m_control("clrWavForm"))
{
    m_control.SetParam("TempPath", temp.Path());
    SetWindowPos(m_control.container->Window(), nullptr, 0, place * kHeight, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Paint();
}

void Editor::Close()
{
    if (m_control.Float("AudioLength") > 0)
        Call("Close");
    Paint();
}

void Editor::Delete()
{
    const long start = AnyTime();
    Call("Delete", start, start + kClipMs);
}

void Editor::Paste()
{
    Call("Paste", AnyTime(), kClipSamples * 2, m_clip);
}

long Editor::AnyTime()
{
    const long lengthMs = static_cast<long>(m_control.Float("AudioLength") * 1000);
    // For an hour, a start from 0 to 3,599,899, so that a whole clip fits behind it.
    return m_random() % (lengthMs - kClipMs);
}

void Editor::Paint()
{
    m_control.Repaint();
    // GDI may hold drawing calls back in a batch; this puts them on the clock.
    GdiFlush();
}

void Editor::Recolor()
{
    // Flips one bit of the blue, so a second call brings the first colour back.
    m_color ^= RGB(0, 0, 0x40);
    m_control.Put("clrWavForm", m_color);
}

void Editor::CheckPicture()
{
    const CClientDC dc(m_control.container->ControlWindow());
    if (GetPixel(dc.GetSafeHdc(), kInsideWave.x, kInsideWave.y) != m_color)
        throw std::runtime_error("the wave was not painted");
}
