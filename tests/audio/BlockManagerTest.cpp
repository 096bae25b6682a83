/*
 * Loads, edits, reads and saves audio through the store and compares the outcome with samples kept
 * in memory. The loaded file stays open as a source, while inserted samples go to a medium file in
 * the scratch folder; reads join the pieces in edit order. Loading has to come before editing,
 * since an insert without a file is refused, and closing drops the edits together with the medium
 * file.
 */
#include "StoreFixture.h"

#include "support/GuardedBuffer.h"
#include "support/Shell.h"

namespace {

using BlockManager = StoreFixture;

TEST_F(BlockManager, LoadsWavAndHeaderlessFiles)
{
    const Samples samples = Noise(16003);
    WriteWav(folder / "a.wav", samples);
    WavHeader header{};
    ASSERT_EQ(store.LoadWavFile(folder / "a.wav", kWavFile, {}, &header), kOk);
    EXPECT_EQ(header.dataSize, 32006u);
    // The reported length is rounded down from 16003 samples; the three at the end are still
    // stored, as the full read below shows.
    EXPECT_EQ(store.GetWavDataLength(), 16000);
    EXPECT_EQ(store.GetWavDataLengthInSeconds(), 1.0f);
    EXPECT_EQ(Audio(), samples);
    EXPECT_FALSE(CFile(folder / "a.wav", CFile::Mode::Create)) << "the source can be overwritten";

    // The stray last byte must not shift what is appended.
    ASSERT_EQ(LoadHeaderless(Bytes(101, 1), 16), kOk);
    EXPECT_EQ(store.GetWavDataLength(), 48);
    EXPECT_EQ(store.GetSampleRate(), 8000);
    // Position 1000 lies far behind the 50 stored samples, so the insert lands at the end.
    ASSERT_EQ(Insert(1000, {7}), kOk);
    EXPECT_EQ(Audio(), Join({Samples(50, 0x0101), {7}}));
}

TEST_F(BlockManager, RefusedFileLeavesTheStoreAsItWas)
{
    const Samples samples = Noise(64);
    ASSERT_EQ(Load(samples), kOk);
    WriteWav(folder / "stereo.wav", samples, 16000, 2);
    WriteText(folder / "stub.wav", "RIFF");
    // 2 GiB is 2^31 bytes, one more than a signed 32-bit length can express.
    ASSERT_TRUE(Shell(folder, "cp take.wav huge.wav && truncate -s 2G huge.wav"));

    const std::pair<const char*, long> cases[] = {
        {"missing.wav", kCannotOpen}, {"stereo.wav", kNotMono}, {"stub.wav", kFailed}, {"huge.wav", kFailed}};
    for (const auto& [name, result] : cases) {
        EXPECT_EQ(store.LoadWavFile(folder / name, kWavFile, {}, nullptr), result) << name;
        EXPECT_EQ(Audio(), samples) << name;
    }
    // Windows does not delete a file that is open without delete sharing, so this shows that the
    // refused load closed its handle.
    EXPECT_TRUE(DeleteFileA((folder / "stereo.wav").c_str()));
}

TEST_F(BlockManager, ReadsStayInsideTheAudioAndTheBuffer)
{
    const Samples samples = Noise(40);
    ASSERT_EQ(Load(samples), kOk);
    const GuardedBuffer buffer(16);
    const struct {
        long position, count, result;
        Samples copied;
    } cases[] = {
        {3, 8, kOk, Slice(samples, 3, 11)},
        {36, INT32_MAX, kOk, Slice(samples, 36, 40)},
        {40, 8, kOk, {}},
        {INT32_MAX, INT32_MAX, kOk, {}},
        {4, INT32_MIN, kOk, {}},
        {-1, 8, kOutOfRange, {}},
    };
    // INT32_MAX as both position and count would overflow if added, and must simply copy nothing.
    // The end position 40 is valid, -1 is not.
    for (auto [position, count, result, copied] : cases) {
        short* target = buffer.data<short>();
        std::fill_n(target, 8, 0);
        EXPECT_EQ(store.GetWavData(target, position, count), result) << position;
        copied.resize(8);
        EXPECT_EQ(Samples(target, target + 8), copied) << position;
    }
}

TEST_F(BlockManager, SequentialReadingEndsAndBlocksCanBeReadAlone)
{
    ASSERT_EQ(Load(Noise(45)), kOk);
    const Samples inserted = Noise(19, 2);
    ASSERT_EQ(Insert(10, inserted), kOk);

    Samples all;
    Samples chunk(16);
    std::size_t cursor = 0;
    long offset = 0;
    // 45 + 19 samples are 64, four full chunks. The cursor and offset carry the place from call to
    // call, and reading at the end keeps returning 0.
    for (const long expected : {16, 16, 16, 16, 0, 0}) {
        ASSERT_EQ(store.ReadBuffer(cursor, offset, 16, chunk.data()), expected);
        all = Join({all, Slice(chunk, 0, expected)});
    }
    EXPECT_EQ(all, Audio());

    const CBlockPos block = store.GetFilePosList(0)->Blocks()[1];
    // Offset and length are in bytes: skipping 6 means 3 samples, and 32 bytes are samples 3 to 18
    // of the inserted 19.
    EXPECT_EQ(store.ReadBlockData(block, 6, 32, chunk.data()), 32);
    EXPECT_EQ(chunk, Slice(inserted, 3, 19));
    CFile stream;
    ASSERT_EQ(store.GetDataStartPos(block, stream), kOk);
    EXPECT_EQ(stream.Read(chunk.data(), 32), 32u);
    EXPECT_EQ(chunk, Slice(inserted, 0, 16));
}

TEST_F(BlockManager, UnreadableBlockIsAnErrorNotAGap)
{
    ASSERT_EQ(Load(Noise(64)), kOk);
    ASSERT_EQ(Insert(8, Noise(16)), kOk);
    // The 16 inserted samples need 32 bytes of the medium file, so cutting it to 4 makes that
    // block unreadable while the source stays intact.
    ASSERT_TRUE(Shell(folder, "truncate -s 4 medium"));

    Samples buffer(80);
    long count = 0;
    EXPECT_EQ(store.GetWavData(buffer.data(), 0, 80), kFailed);
    EXPECT_EQ(store.RebuildPeakFile(buffer, count), kFailed);
    EXPECT_EQ(store.CutWavData(0, 80), kFailed);
    EXPECT_EQ(store.GetWavDataLength(), 80);
}

TEST_F(BlockManager, KeepsItsMediumFileUntilTheCloseDeletesIt)
{
    ASSERT_EQ(Load({1, 2, 3}), kOk);
    ASSERT_EQ(Insert(1, {8}), kOk);
    // New names count only when a medium file is next created; the insert below still goes to the
    // one in use.
    store.SetTempFileNames(folder / "medium2", folder / "clip2");
    ASSERT_EQ(Insert(3, {9}), kOk);
    ASSERT_EQ(store.CutWavData(0, 1), kOk);
    EXPECT_EQ(Audio(), (Samples{8, 2, 9, 3}));

    store.CloseWavFile();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"take.wav"});
    EXPECT_EQ(store.GetWavDataLength(), 0);
    EXPECT_EQ(Insert(0, {1}), kNoData);

    ASSERT_EQ(Load({1}), kOk);
    ASSERT_EQ(Insert(0, {2}), kOk);
    EXPECT_TRUE(Exists(folder / "medium2"));
}

TEST_F(BlockManager, SavesTheEditedAudioAndGoesOnReadingIt)
{
    ASSERT_EQ(Load(Noise(1000)), kOk);
    ASSERT_EQ(store.DeleteWavData(5, 101), kOk);
    ASSERT_EQ(Insert(300, Noise(50, 2)), kOk);
    // Taken from the store itself, so the test judges the saving and not the edits.
    const Samples edited = Audio();

    EXPECT_EQ(store.SaveWavFile("", {}), kCopyFailed);
    ASSERT_EQ(store.SaveWavFile(folder / "out.wav", Samples{5, -5}), kOk);
    EXPECT_EQ(ReadBytes(folder / "out.wav"), WavBytes(edited));
    EXPECT_EQ(Audio(), edited);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"medium", "out.pkf", "out.wav", "take.wav"}));
    ASSERT_TRUE(Shell(folder, "sox out.wav out.s16"));
    EXPECT_EQ(ToSamples(ReadBytes(folder / "out.s16")), edited);
}

} // namespace
