/*
 * Checks the control's settings: how they are read from ini files, set and read back by name, and
 * what they do to the sound mixer. The tests that touch volumes put a fake mixer in place first,
 * set its state, act through the control and then read the mixer again. Most tests are tables of
 * cases run in order on one control, so a case may build on what the one before it left.
 */
#include "control/Fixture.h"
#include "support/FakeMixer.h"

namespace {

using Parameters = ControlTest;

// Builds its own controls and not the fixture's, whose control exists before the test body could
// write the ini files and change the current folder. Too large a number is cut to the limit: 70000
// becomes 65535 and 500 becomes 100.
TEST(Settings, ComeFromTheCurrentFolderWithinTheirLimits)
{
    const TempFolder folder;
    const InFolder current(folder);
    WriteText("Tessaron.ini", "[Setting]\nTempPath=" +
                                  folder / "new/deep\nBufferSize=20\nInitSetVol=70000\n"
                                           "InitSetBoostOn=0\nReAdjustVol=500\nm_edit_sample_rate=8000\n");
    WriteText("brindlewave.ini", "[Setting]\nAutoTuneVolumeEnable=0\n");
    WriteWav("a.wav", Noise(16000));
    Control set;
    EXPECT_EQ(set.GetParam("TempPath"), folder / "new\\deep\\");
    EXPECT_EQ(set("GetRecBufferSize"), 1280);
    EXPECT_EQ(set.GetParam("InitSetVol"), "65535");
    EXPECT_EQ(set.GetParam("InitSetBoostOn"), "0");
    EXPECT_EQ(set.GetParam("ReAdjustVol"), "100.000000");
    EXPECT_EQ(set.GetParam("AutoTuneVolumeEnable"), "0");
    ASSERT_EQ(set("OpenFile", "a.wav"), kOk);
    EXPECT_EQ(set("nSamplesPerSec"), 8000);

    // Now every value is unusable. A folder cannot lie below the file a.wav, so the control falls
    // back to one that exists, and the other settings take their defaults; the sample rate stays
    // that of the file.
    WriteText("Tessaron.ini",
              "[Setting]\nTempPath=a.wav\\below\nBufferSize=-3\nReAdjustVol=loud\nm_edit_sample_rate=0\n");
    Control bad;
    EXPECT_TRUE(Exists(bad.GetParam("TempPath")));
    EXPECT_EQ(bad("GetBufferLenInMs"), 50);
    EXPECT_EQ(bad.GetParam("ReAdjustVol"), "0.800000");
    ASSERT_EQ(bad("OpenFile", "a.wav"), kOk);
    EXPECT_EQ(bad("nSamplesPerSec"), 16000);
}

TEST_F(Parameters, ValuesAreCheckedAndClamped)
{
    control.SetParam("AutoTuneVolumeEnable", "0");
    // A plain file, so that the TempPath case below names a folder that cannot be made.
    WriteText(folder / "file", "");
    // An empty readBack means that the value is not read back. Text that is no number still
    // answers kOk but changes nothing: after 123, "loud" leaves 123. A refused TempPath likewise
    // leaves the old one.
    const struct {
        std::string name, value;
        long result;
        std::string readBack = {};
    } cases[] = {
        {"InitSetVol", "-5", kOk, "0"},
        {"InitSetVol", "123", kOk, "123"},
        {"InitSetVol", "loud", kOk, "123"},
        {"ReAdjustVol", "0", kOk, "0.010000"},
        {"InitSetBoostOn", "yes", kOk, "0"},
        {"OriRecordFile", "take.wav", kOk, "take.wav"},
        {"TempPath", folder / "file\\below", kBadArgument, temp.Path()},
        {"tempPath", "x", kBadArgument},
        {"m_edit_sample_rate", "0", kBadArgument},
        {"RecordVScaleLineArr", "LineAtPos=5000;LineColor=255#LineAtPos=-10000", kOk},
        {"RecordVScaleLineArr", "LineAtPos=5000#LineAtPos=12345", kBadArgument},
        {"RecordVScaleLineArr", "LineAtPos=35000", kBadArgument},
        {"RecordHScaleStartLine", "LineAtPosInMs=0", kBadArgument},
        {"RecordHScaleStartLine", "LineColor=255", kOk},
    };
    for (const auto& [name, value, result, readBack] : cases) {
        EXPECT_EQ(control.SetParam(name, value), result) << name << '=' << value;
        if (!readBack.empty()) {
            EXPECT_EQ(control.GetParam(name), readBack) << name << '=' << value;
        }
    }
    EXPECT_EQ(control("SetBufferLenInMs", 0), kBadSize);
}

TEST_F(Parameters, ArraysBoundTheTexts)
{
    const std::string name = "InitSetVol";
    // Holds the name without a closing zero, so the length of the array has to end the text.
    const HostBytes unterminated(Bytes(name.begin(), name.end()));
    EXPECT_EQ(control("SetParam", unterminated, HostBytes(Bytes{'4', '2'})), kOk);
    EXPECT_EQ(control("SetParam", name, "42"), kNullPointer);

    // The smaller of the real and the stated size counts, and it must be at least 11. A refusal
    // sets the size to 10 and leaves the text empty, even where 99 was stated for an array of 4;
    // success leaves the size alone.
    const struct {
        long real, stated, result, after;
    } cases[] = {{11, 11, kOk, 11},
                 {11, 10, kBufferTooSmall, 10},
                 {4, 99, kBufferTooSmall, 10},
                 {11, 9999, kOk, 9999}};
    for (const auto& [real, stated, result, after] : cases) {
        const HostBytes target(real);
        long size = stated;
        EXPECT_EQ(control("GetParam", unterminated, target, &size), result);
        EXPECT_EQ(size, after);
        EXPECT_EQ(target.Text(), result == kOk ? "42" : "");
    }
}

TEST_F(Parameters, ReAdjustVolSpillsIntoTheBoost)
{
    FakeMixer mixer(ControlModule());
    // The boost counts as another 65535 on top of the volume. Doubling 40000 gives 80000, which
    // becomes the boost and 14465; halving 65535 + 20000 gives 42767 without it. Four times 50000
    // is more than both can hold, so the volume stops at 65535, and a hundredth of 50000, 500, is
    // raised to 1000.
    const struct {
        const char* factor;
        DWORD volume, boost, newVolume, newBoost;
    } cases[] = {{"2", 40000, 0, 14465, 1},
                 {"0.5", 20000, 1, 42767, 0},
                 {"4", 50000, 0, 65535, 1},
                 {"0.01", 50000, 0, 1000, 0}};
    for (const auto& [factor, volume, boost, newVolume, newBoost] : cases) {
        mixer.MicVolume() = volume;
        mixer.Boost() = boost;
        control.SetParam("ReAdjustVol", factor);
        EXPECT_EQ(mixer.MicVolume(), newVolume) << factor;
        EXPECT_EQ(mixer.Boost(), newBoost) << factor;
    }
}

TEST_F(Parameters, TheGainControlStartsFromItsSettingsAndFollowsTheBlocks)
{
    FakeMixer mixer(ControlModule());
    mixer.MicVolume() = 5000;
    mixer.Boost() = 0;
    control.SetParam("AutoTuneVolumeEnable", "0");
    control("SetAGCEnabled", 1);
    EXPECT_EQ(control("RecVolume"), 5000);
    // With the tuning off, the mixer kept its 5000; with it on, the same call sets a starting
    // volume and turns the boost on.
    control.SetParam("AutoTuneVolumeEnable", "1");
    control("SetAGCEnabled", 1);
    EXPECT_EQ(control("RecVolume"), 26214);
    EXPECT_EQ(mixer.Boost(), 1u);

    control.SetParam("RealTimePlayForRecord", "1");
    ASSERT_EQ(control("RealTimePlay", HostBytes(std::string(kStreamFormat))), kOk);
    // 3200 samples are 6400 bytes, or 200 ms of this stream, and loud enough for the volume to
    // come down.
    control("AppendPlayData", HostBytes(Noise(3200)), 6400);
    EXPECT_LT(control("RecVolume"), 26214);

    control.Put("Volume", 30000);
    EXPECT_EQ(mixer.SpeakerVolume(), 30000u);
    control("SelectMicphone");
    EXPECT_EQ(mixer.Selector().values[1], 1u);
}

TEST_F(Parameters, SelectMicphoneLeavesOnlyTheMicrophoneOn)
{
    FakeMixer mixer(ControlModule());
    // A MUX selects one line and a MIXER may have several on, so the second case starts with two
    // others selected.
    const struct {
        DWORD type;
        std::vector<DWORD> before;
    } cases[] = {{MIXERCONTROL_CONTROLTYPE_MUX, {1, 0, 0}}, {MIXERCONTROL_CONTROLTYPE_MIXER, {1, 0, 1}}};
    for (const auto& [type, before] : cases) {
        mixer.Selector().type = type;
        mixer.Selector().values = before;
        control("SelectMicphone");
        // The parentheses keep the macro from splitting the list at its commas.
        EXPECT_EQ(mixer.Selector().values, (std::vector<DWORD>{0, 1, 0})) << std::hex << type;
    }
}

TEST_F(Parameters, NamesTheSoundDevices)
{
    // The product is above zero only if none of the three answers is zero.
    EXPECT_GT(control("IsCanPlay") * control("IsCanRecord") * control("GetMixerDevNum"), 0);
    unique_variant names;
    ASSERT_EQ(control.Invoke(control.IdOf("GetSoundCardInfo"), DISPATCH_METHOD, {}, &names), S_OK);
    EXPECT_TRUE(std::wstring(names.bstrVal).ends_with(L'\n'));
}

} // namespace
