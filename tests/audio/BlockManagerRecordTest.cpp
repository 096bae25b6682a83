/*
 * Appends recorded buffers to the store and reads them back by buffer index or by byte offset, as
 * one continuous run. The fixture is also the host that supplies the block size, so a test can
 * change that size while recorded data is held. The last test loads a file next to the recording,
 * since each has a format of its own.
 */
#include "StoreFixture.h"

namespace {

using BlockManagerRecord = StoreFixture;

TEST_F(BlockManagerRecord, BuffersKeepTheLengthTheyWereStoredWith)
{
    store.SetRecordDataFormat(PcmFormat(16000, 16));
    EXPECT_EQ(store.GetRecordBlockBytes(), 1600);
    const Samples take = Noise(4000);
    for (int i = 0; i < 4000; i += 800)
        ASSERT_EQ(store.AddBufferToVector(ToBytes(Slice(take, i, i + 800))), kOk);
    EXPECT_EQ(store.AddBufferToVector({}), kBadArgument);
    blockBytes = 6400;

    EXPECT_EQ(store.GetRecordBlockBytes(), 1600);
    EXPECT_EQ(store.GetBuffNums(), 5);
    EXPECT_EQ(store.GetBufferDataLength(), 4000);
    EXPECT_EQ(store.GetBuffDataLengthInSeconds(), 0.25f);

    Samples read(4000);
    // This form starts behind the buffer it names: index 2 leads to sample 3 * 800 = 2400, and the
    // 2400 samples left over stay zero.
    store.GetBuffData(read, 2);
    EXPECT_EQ(read, Join({Slice(take, 2400, 4000), Samples(2400)}));
    store.GetBuffData(read);
    EXPECT_EQ(read, take);

    Bytes range(4000);
    // The range form includes its first buffer, so 3 starts at sample 2400 too. 4000 bytes have
    // room for 2000 samples, of which 1600 exist.
    store.GetBuffData(range, 3, INT32_MAX);
    EXPECT_EQ(ToSamples(range), Join({Slice(take, 2400, 4000), Samples(400)}));
    store.GetBuffData(range, 1, 4);
    EXPECT_EQ(ToSamples(range), Slice(take, 800, 2800));

    EXPECT_EQ(store.FreeVector(), 1);
    EXPECT_EQ(store.GetBufferDataLength(), 0);
}

TEST_F(BlockManagerRecord, AnyRangeCanBeReadAcrossBuffersOfAnyLength)
{
    for (const Bytes& buffer : {Bytes{0, 1, 2}, Bytes{3}, Bytes{4, 5, 6, 7}})
        ASSERT_EQ(store.AddBufferToVector(buffer), kOk);
    for (long offset = 0; offset < 10; ++offset) {
        for (long bytes = -1; bytes < 10; ++bytes) {
            Bytes read(10);
            // Each stored byte equals its offset. Offset 2 with 3 bytes crosses both borders and
            // gives 2, 3, 4; offset 9 or a count of -1 gives nothing.
            const long copied = store.ReadRecordBytes(read.data(), offset, bytes);
            ASSERT_EQ(copied, std::max(0L, std::min(bytes, 8 - offset)));
            for (long i = 0; i < 10; ++i)
                ASSERT_EQ(read[i], i < copied ? offset + i : 0);
        }
    }
}

TEST_F(BlockManagerRecord, FormatAndBuffersAreIndependentOfALoadedFile)
{
    store.SetRecordDataFormat(PcmFormat(11025, 8));
    EXPECT_EQ(store.GetSampleWidth(), 8);
    ASSERT_EQ(store.AddBufferToVector(Bytes(100)), kOk);

    ASSERT_EQ(Load(Noise(64)), kOk);
    store.SetRecordDataFormat(PcmFormat(8000, 8));
    EXPECT_EQ(store.GetWavDataLength(), 64);
    EXPECT_EQ(store.GetSampleRate(), 16000);
    EXPECT_EQ(store.GetRecSampleRate(), 8000);
    store.CloseWavFile();
    // The length counts two bytes as one sample even in an 8-bit format, so 100 bytes give 50.
    EXPECT_EQ(store.GetBufferDataLength(), 50);
    EXPECT_EQ(store.GetSampleWidth(), 8);
}

} // namespace
