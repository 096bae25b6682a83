#include "device/MicSelector.h"

#include "support/FakeMixer.h"

#include <gtest/gtest.h>

namespace {

TEST(MicSelector, FindsTheMicrophoneByTypeOrElseByName)
{
    constexpr DWORD kMux = MIXERCONTROL_CONTROLTYPE_MUX, kMix = MIXERCONTROL_CONTROLTYPE_MIXER;
    constexpr DWORD kMic = MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,
                    kOther = MIXERLINE_COMPONENTTYPE_SRC_ANALOG;
    const struct {
        DWORD selector, secondType;
        const wchar_t* thirdName;
        std::vector<DWORD> before, selected;
    } cases[] = {
        {kMux, kMic, L"Microphone", {1, 0, 0}, {0, 1, 0}},
        {kMix, kMic, L"CD", {1, 0, 1}, {0, 1, 0}},
        {kMux, kOther, L"Microphone", {1, 0, 0}, {0, 0, 1}},
        {kMux, kOther, L"microphone", {1, 0, 0}, {1, 0, 0}},
        {MIXERCONTROL_CONTROLTYPE_SINGLESELECT, kMic, L"CD", {1, 0, 0}, {1, 0, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        FakeMixer mixer;
        mixer.Selector().type = row.selector;
        mixer.Selector().values = row.before;
        mixer.Microphone().type = row.secondType;
        mixer.lines.back().name = row.thirdName;

        MicSelector selector;
        EXPECT_TRUE(selector.init() && selector.select_mic());
        EXPECT_EQ(mixer.Selector().values, row.selected);
        LONG value = 0;
        selector.amdGetMicSelectValue(value);
        EXPECT_EQ(value, row.selected[1] || row.selected[2]);
        EXPECT_TRUE(selector.uninit());
        EXPECT_EQ(mixer.openHandles, 0);
    }
}

TEST(MicSelector, PrefersTheSingleSelectionWhereTheRecordingHasBoth)
{
    FakeMixer mixer;
    auto& controls = mixer.Recording().controls;
    controls.insert(controls.begin() + 1, {MIXERCONTROL_CONTROLTYPE_MIXER, L"Mix", {1, 0, 1}});

    MicSelector selector;
    EXPECT_TRUE(selector.init() && selector.select_mic() && selector.uninit());
    EXPECT_EQ(controls[1].values, (std::vector<DWORD>{1, 0, 1}));
    EXPECT_EQ(controls[2].values, (std::vector<DWORD>{0, 1, 0}));
}

} // namespace
