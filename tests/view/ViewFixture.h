// A view with a host of its own, whose eleven colours all differ.
#pragma once

#include "support/Canvas.h"
#include "support/Signals.h"
#include "util/ResultCodes.h"
#include "view/DrawAudioFile.h"

#include <gtest/gtest.h>

#include <memory>

// The fixture is itself the view's host: the view asks it for window, colours and folder, so a
// test steers the view by changing these members.
struct ViewFixture : testing::Test, IViewHost {
    ViewFixture()
    {
        view.SetCurrCtrl(this);
        view.m_BlockManager.SetTempFileNames(folder / "medium", folder / "clip");
    }
    // The scale is a global and would otherwise carry over into the next test.
    ~ViewFixture() { g_fWaveVScale = 1; }

    // As many bytes as 1600 samples of 16 bits, the block size that Record uses.
    long GetBufferLenInBytes() const override { return 3200; }
    std::string GetTempFolder() const override { return folder.Path(); }
    const ViewColors& Colors() const override { return colors; }
    std::optional<RECT> ClientRect() const override { return window; }
    bool IsFileLoaded() const override { return true; }

    void Resize(long width, long height)
    {
        // Set before OnSize, because ClientRect answers from it.
        window = RECT{0, 0, width, height};
        view.OnSize(width, height);
    }

    long Load(const Samples& samples, const std::string& name = "take.wav")
    {
        // Closes the previous file first, since the same name may be written again.
        view.CloseWavFile();
        WriteWav(folder / name, samples);
        return view.LoadWavFile(folder / name, kWavFile, nullptr, {});
    }

    long Insert(long position, const Samples& samples)
    {
        // The length is passed in bytes, not samples.
        return view.InsertWavData(position, samples.size() * sizeof(short), samples.data());
    }

    /// Starts the record view afresh and stores whole blocks.
    void Record(const Samples& samples, WORD bits = 16)
    {
        // Old blocks and real-time data go before the new format is set. The bits change only that
        // format, not the samples handed over.
        view.m_BlockManager.FreeVector();
        view.ClearRealTimeData();
        view.m_BlockManager.SetRecordDataFormat(PcmFormat(16000, bits));
        view.m_bBufferMode = true;
        // A remainder is dropped: 4000 samples give two blocks and lose 800.
        for (std::size_t i = 0; i + 1600 <= samples.size(); i += 1600)
            view.m_BlockManager.AddBufferToVector(ToBytes(Slice(samples, i, i + 1600)));
    }

    /// The picture that `paint` leaves on a black canvas of the window's size.
    std::unique_ptr<Canvas> Painted(auto paint)
    {
        // The window must hold a value here; right and bottom serve as its size because it starts
        // at 0, 0.
        auto canvas = std::make_unique<Canvas>(window->right, window->bottom);
        CDC dc(canvas->Dc());
        // Invoking it this way accepts a member function of the view as well as a lambda.
        std::invoke(paint, view, dc);
        return canvas;
    }

    std::unique_ptr<Canvas> Paint()
    {
        return Painted([this](CDrawAudioFile&, CDC& dc) { view.Draw(dc, *window); });
    }

    std::pair<long, long> Shown() const { return {view.GetStartShowPos(), view.GetEndShowPos()}; }
    std::pair<long, long> Selection() const { return {view.GetSelStart(), view.GetSelEnd()}; }

    // Declared before the view, so the folder outlives it.
    TempFolder folder;
    CDrawAudioFile view;
    // Optional, so that a test can take the client area away.
    std::optional<RECT> window = RECT{0, 0, 541, 300}; // a wave of 500 by 275 pixels, its middle at 147
    // Tests tell the painted parts apart by colour, so a new value must not repeat another.
    ViewColors colors{.clrWavForm = 0xABF01C,
                      .clrDivider = 0x2626A4,
                      .bkclrScale = 0x515151,
                      .clrHScrollBar = 0x80C010,
                      .bkclrPanel = 0x92A2AA,
                      .bkclrDrawWav = 0x101010,
                      .bkclrHScroll = 0x202020,
                      .clrScaleLine = 0x4F2C04,
                      .clrScale = 0xF0F0F0,
                      .clrSelectWavForm = 0x400040,
                      .clrSelectBkg = 0xE0E0FF};
};

// Gives EXPECT_EQ a typed pair, as a bare braced list cannot be a macro argument there.
inline std::pair<long, long> Range(long start, long end)
{
    return {start, end};
}
