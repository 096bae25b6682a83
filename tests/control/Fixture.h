// What the control's tests share: a control with a folder of its own, and the texts and codes they all use.
#pragma once

#include "support/Control.h"
#include "support/Wait.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>

enum ControlStatus : long { kRecording, kPlaying, kPausing, kResting };

inline constexpr char kStreamFormat[] =
    "__KIND_STR__=1;__SAMPLERATE_STR__=16000;__BITRATE_STR__=16;__CHANNLES_STR__=1";

/// The wave is 500 pixels wide, from x = 1, and its rows are 10 to 184.
class ControlTest : public testing::Test {
protected:
    ControlTest() { control.SetParam("TempPath", temp.Path()); }

    /// Opens these samples as a WAV file, with no event left over.
    void Open(const Samples& samples)
    {
        const std::string path = folder / ("sound" + std::to_string(++m_files) + ".wav");
        WriteWav(path, samples);
        ASSERT_EQ(control("OpenFile", path), kOk);
        control.Repaint();
        control.TakeEvents();
    }

    [[nodiscard]] bool WaitFor(DISPID event, long count = 1)
    {
        return WaitUntil([&] { return control.CountOf(event) >= count; });
    }

    TempFolder folder;
    TempFolder temp;
    Control control{541, 200};

private:
    int m_files = 0;
};

/// Makes a folder the current one for a block.
class InFolder {
public:
    explicit InFolder(const TempFolder& folder) { SetCurrentDirectoryA(folder.Path().c_str()); }
    ~InFolder() { SetCurrentDirectoryA(BinFolder().c_str()); }
};
