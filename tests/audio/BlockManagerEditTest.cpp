/*
 * Edits audio through the fixture's store and checks what it then plays, the block lists it keeps
 * for undo, and its results when a write fails or a size limit is reached. A block names a file
 * and a range of bytes in it: 1 is the loaded WAV, whose samples begin at byte 44, and 2 the
 * medium file that takes inserted audio. Edits leave the loaded file alone and add a list, and
 * Undo returns to the list before. The last test reads from a second thread during all this.
 */
#include "StoreFixture.h"

#include "support/Shell.h"
#include "support/Wait.h"
#include "util/Thread.h"

#include <random>

namespace {

using BlockManagerEdit = StoreFixture;

TEST_F(BlockManagerEdit, RandomEditsAndUndosMatchAPlainVector)
{
    // The fixed seed makes a failing step come back in the next run.
    std::mt19937 random(3);
    std::vector<Samples> history{Noise(1003)};
    ASSERT_EQ(Load(history.back()), kOk);
    // Cutting nothing creates an empty clip file, so that a paste before the first real cut
    // succeeds and matches the empty `clip`. Undo then removes the list this added.
    ASSERT_EQ(store.CutWavData(0, 0), kOk);
    store.Undo();
    Samples clip;

    for (int step = 0; step < 400; ++step) {
        // A copy, because push_back may move the elements of `history`.
        const Samples now = history.back();
        // Up to nine samples beyond the end, which has to work like the end itself; one time in
        // eight the start.
        const long at = random() % 8 ? random() % (now.size() + 10) : 0;
        const long count = random() % 60;
        const Samples fresh = Noise(count * 3 / 2, step);
        const auto replace = [&](long removed, const Samples& added) {
            // Grows even when nothing changes, as the store's history must: a missing list there
            // would put a later undo out of step.
            history.push_back(Join({Slice(now, 0, at), added, Slice(now, at + removed, now.size())}));
        };
        switch (random() % 5) {
        case 0:
            ASSERT_EQ(store.DeleteWavData(at, count), kOk);
            replace(count, {});
            break;
        case 1:
            ASSERT_EQ(Insert(at, fresh), kOk);
            replace(0, fresh);
            break;
        case 2:
            ASSERT_EQ(store.CutWavData(at, count), kOk);
            clip = Slice(now, at, at + count);
            replace(count, {});
            break;
        case 3:
            ASSERT_EQ(store.PasteFromClipBoard(at), kOk);
            replace(0, clip);
            break;
        default:
            store.Undo();
            // Keeps the loaded state, since Undo has no effect once that is reached.
            history.resize(std::max<std::size_t>(history.size() - 1, 1));
        }
        ASSERT_EQ(Audio(), history.back()) << "step " << step;
        // The length is in samples, rounded down to a multiple of 8: 1003 samples count as 1000.
        ASSERT_EQ(store.GetWavDataLength(), std::ssize(history.back()) / 8 * 8);
    }

    for (auto expected = history.rbegin(); expected != history.rend(); ++expected, store.Undo())
        ASSERT_EQ(Audio(), *expected);
    EXPECT_EQ(Audio(), history.front());
}

TEST_F(BlockManagerEdit, HistoryHoldsEveryList)
{
    ASSERT_EQ(Load(Noise(1000)), kOk);
    // Position 50 is byte 144 of the file. Of the 201 bytes 200 are stored, as half a sample
    // cannot be kept; the clip of 401 bytes likewise gives 400.
    ASSERT_EQ(store.InsertWavData(50, 201, Noise(101).data()), kOk);
    WriteBytes(folder / "clip", Bytes(401, 1));
    // Position -1 pastes at the start, as the list before the deletion shows.
    ASSERT_EQ(store.PasteFromClipBoard(-1), kOk);
    ASSERT_EQ(store.DeleteWavData(0, INT32_MAX), kOk);

    EXPECT_EQ(store.GetFilePosList(0), CBlockList());
    // Lists count back from the present: 0 follows the deletion, 3 is the file as loaded.
    EXPECT_EQ(store.GetFilePosList(1),
              (CBlockList{{2, 200, 600}, {1, 44, 144}, {2, 0, 200}, {1, 144, 2044}}));
    EXPECT_EQ(store.GetFilePosList(3), (CBlockList{{1, 44, 2044}}));
    EXPECT_EQ(store.GetFilePosList(4), std::nullopt);

    long begin = 0;
    long end = 0;
    EXPECT_EQ(store.WriteClipToMediumFile(begin, end), kOk);
    // In samples: the medium file held 600 bytes, and the clip added 400.
    EXPECT_EQ(std::pair(begin, end), std::pair(300L, 500L));
}

TEST_F(BlockManagerEdit, FailedEditAddsNoList)
{
    ASSERT_EQ(Load(Noise(100)), kOk);
    EXPECT_EQ(store.PasteFromClipBoard(0), kCannotOpen);
    store.SetTempFileNames(folder / "none\\medium", folder / "none\\clip");
    EXPECT_EQ(Insert(0, {1}), kCannotOpen);
    EXPECT_EQ(store.CutWavData(0, 8), kCannotOpen);

    // /dev/full can be opened but refuses each write for lack of space, which sets a short write
    // apart from a failed open.
    ASSERT_TRUE(Shell(folder, "ln -s /dev/full full1 && ln -s /dev/full full2 && echo abc >clip"));
    store.SetTempFileNames(folder / "full1", folder / "clip");
    EXPECT_EQ(Insert(0, {1}), kShortWrite);
    EXPECT_EQ(store.PasteFromClipBoard(0), kShortWrite);
    store.SetTempFileNames(folder / "full1", folder / "full2");
    EXPECT_EQ(store.CutWavData(0, 8), kShortWrite);
    EXPECT_EQ(store.GetFilePosList(1), std::nullopt);

    // Otherwise the close would try to delete the device.
    ASSERT_TRUE(Shell(folder, "rm full1 full2"));
}

TEST_F(BlockManagerEdit, WorksUpToTwoGibAndRefusesToPassIt)
{
    WriteWav(folder / "huge.wav", {});
    // The file is extended without writing its zeros, so the test needs little disk space.
    ASSERT_TRUE(Shell(folder, "truncate -s 2147483600 huge.wav"));
    ASSERT_EQ(store.LoadWavFile(folder / "huge.wav", kWavFile, {}, nullptr), kOk);
    const long samples = (2147483600 - 44) / 2;

    // 48 more bytes would make 2147483648, one beyond the largest 32-bit signed number; the 46
    // bytes of 23 samples still fit.
    EXPECT_EQ(Insert(0, Noise(24)), kOutOfMemory);
    const Samples added = Noise(23);
    ASSERT_EQ(Insert(samples - 1, added), kOk);
    // Removes the second and third of the added samples, so the tail is a zero, added[0], the
    // other twenty and the last zero of the file.
    ASSERT_EQ(store.DeleteWavData(samples, 2), kOk);
    Samples tail(23, 1);
    ASSERT_EQ(store.GetWavData(tail.data(), samples - 2, INT32_MAX), kOk);
    EXPECT_EQ(tail, Join({{0, added[0]}, Slice(added, 3, 23), {0}}));

    // The medium file has the same limit, however short the audio is.
    ASSERT_EQ(store.DeleteWavData(0, INT32_MAX), kOk);
    ASSERT_TRUE(Shell(folder, "truncate -s 2147483600 medium"));
    EXPECT_EQ(Insert(0, {1, 2}), kOutOfMemory);
}

// Every state that the test below passes through holds one value throughout, so a mix is a torn read.
struct Listener : lw_thread {
    explicit Listener(const CBlockManager& source) : store(source) {}
    // Ends the thread while the members it uses still exist, also when a failed assertion leaves
    // the test early.
    ~Listener() override { stop(); }

    int svc() override
    {
        for (Samples heard(400); !m_nStop; ++reads) {
            for (const auto read : {&CBlockManager::ReadWavBytes, &CBlockManager::ReadRecordBytes}) {
                const long bytes = (store.*read)(heard.data(), 0, 800);
                // An empty read is no fault, as audio may be closed or freed at that moment.
                faults +=
                    bytes < 0 || std::count(heard.begin(), heard.begin() + bytes / 2, heard[0]) != bytes / 2;
            }
            Sleep(0);
        }
        return 0;
    }

    const CBlockManager& store;
    std::atomic<int> reads = 0;
    std::atomic<int> faults = 0;
};

TEST_F(BlockManagerEdit, ReadingIsSafeWhileAnotherThreadEditsRecordsAndCloses)
{
    Listener listener(store);
    ASSERT_EQ(listener.start(), 0);
    // Waits for one full round, so that the edits surely meet a running reader.
    ASSERT_TRUE(WaitUntil([&] { return listener.reads > 0; }));
    for (short value = 1; value <= 30; ++value) {
        ASSERT_EQ(Load(Samples(500, value)), kOk);
        store.FreeVector();
        for (int i = 0; i < 20; ++i) {
            Insert(i * 7, Samples(9, value));
            store.DeleteWavData(i * 11, 5);
            store.AddBufferToVector(ToBytes(Samples(16, value)));
            if (i % 3 == 0)
                store.Undo();
        }
    }
    // Stopped before the check, so that no later read can add a fault.
    listener.stop();
    EXPECT_EQ(listener.faults, 0);
}

} // namespace
