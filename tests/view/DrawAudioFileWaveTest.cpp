#include "view/ViewFixture.h"

#include "support/ImportPatch.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

/// Quiet noise with lone spikes, so that a sample counted into the wrong column shows.
Samples Spiky(int count, unsigned seed = 1)
{
    Samples samples = Noise(count, seed, 2000);
    const Samples spikes = Noise(count / 500, seed + 1, 32000);
    for (std::size_t i = 0; i < spikes.size(); ++i)
        samples[i * 500 + std::abs(spikes[i]) % 500] = spikes[i];
    return samples;
}

Samples Ramp(int count)
{
    Samples samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<short>(i % 65536 - 32768);
    return samples;
}

long g_bytesRead = 0;
bool g_readsFail = false;
decltype(&ReadFile) g_realReadFile = nullptr;

BOOL WINAPI WatchedReadFile(HANDLE file, void* buffer, DWORD bytes, DWORD* read, OVERLAPPED* position)
{
    g_bytesRead += bytes;
    *read = 0;
    return !g_readsFail && g_realReadFile(file, buffer, bytes, read, position);
}

ImportPatch WatchReads()
{
    const auto address = GetProcAddress(GetModuleHandleA("kernel32"), "ReadFile");
    g_realReadFile = reinterpret_cast<decltype(&ReadFile)>(reinterpret_cast<void*>(address));
    return {"ReadFile", WatchedReadFile};
}

struct Waveform : ViewFixture {
    Waveform() { Resize(141, 301); }

    long Mid() const { return 148; }

    long WordRow(int sample) const
    {
        const auto unit = static_cast<float>(65535.0 / Height(view.GetDrawWavRect()));
        return Mid() - static_cast<long>(sample * g_fWaveVScale.load() / unit);
    }

    static void Stroke(HDC dc, COLORREF color, POINT from, std::initializer_list<POINT> through)
    {
        const scoped_pen pen(CDC(dc), color);
        MoveToEx(dc, from.x, from.y, nullptr);
        for (const POINT point : through)
            LineTo(dc, point.x, point.y);
    }

    /// The plain walk that the renderers must match: every sample in turn. Answers the envelope's rows.
    std::pair<long, long> Walk(HDC dc, const std::function<long(long)>& rowAt) const
    {
        const RECT wave = view.GetDrawWavRect();
        const RECT selection = view.GetSelectRect();
        const long perColumn = view.GetZoomFactor();
        POINT previous{wave.left, Mid()};
        long x = wave.left, top = 0, bottom = 0, highest = Mid(), lowest = Mid();
        for (long i = 0; i < Width(wave) * (perColumn + 1) && x <= wave.right; ++i) {
            long y = rowAt(i);
            y = y > wave.bottom ? wave.bottom - 1 : std::max(y, wave.top);
            highest = std::min(highest, y);
            lowest = std::max(lowest, y);
            top = i % perColumn ? std::min(top, y) : y;
            bottom = i % perColumn ? std::max(bottom, y) : y;
            if ((i + 1) % perColumn)
                continue;
            const bool selected = view.GetSelStart() != -1 && selection.left <= x && x <= selection.right;
            Stroke(dc, selected ? colors.clrSelectWavForm : colors.clrWavForm, previous,
                   {{x, bottom}, {x, top}});
            previous = {x++, top};
        }
        return {highest, lowest};
    }

    testing::AssertionResult FileMatches(const std::function<long(long)>& rowAt)
    {
        Paint();
        const RECT wave = view.GetDrawWavRect();
        Canvas expected(window->right, window->bottom);
        Stroke(expected.Dc(), colors.clrWavForm, {wave.left, Mid()}, {{Width(wave), Mid()}});
        const auto [highest, lowest] =
            Walk(expected.Dc(), [&](long i) { return rowAt(view.GetStartDrawPos() + i); });
        for (const long y : {highest, lowest}) {
            if (g_fWaveVScale < 1)
                Stroke(expected.Dc(), colors.clrScale, {wave.left, y}, {{wave.right, y}});
        }
        return SamePicture(expected, *PaintWave()) << " at zoom " << view.GetZoomFactor();
    }

    testing::AssertionResult Shows(const Samples& samples)
    {
        return FileMatches([&](long i) { return WordRow(i < std::ssize(samples) ? samples[i] : 0); });
    }

    std::unique_ptr<Canvas> PaintWave()
    {
        const bool bytes = view.m_BlockManager.GetSampleWidth() == 8;
        return Painted(bytes ? &CDrawAudioFile::DrawWave8 : &CDrawAudioFile::DrawWave16);
    }
};

} // namespace

TEST_F(Waveform, EqualsThePlainWalkAtEveryZoomAndPosition)
{
    // A ramp has its extremes on the columns' edges, and the peaks cannot tell the lowest value from the
    // next.
    const Samples samples = Join({Spiky(300'000), Ramp(140'000), Samples(20'000, -32768), Spiky(50'003, 7)});
    Load(samples);
    EXPECT_TRUE(Shows(samples));

    const std::pair<long, long> ranges[] = {{0, 40},           {1000, 1300},       {77'777, 90'577},
                                            {5000, 205'000},   {250'001, 490'000}, {300'000, 504'800},
                                            {509'000, 510'000}};
    for (const auto& [start, end] : ranges) {
        view.SetShowRange(start, end);
        EXPECT_TRUE(Shows(samples)) << start;
    }

    view.SetShowRange(1, 333'333);
    view.SetSelectByPixels(20, 60);
    g_fWaveVScale = 0.5f;
    EXPECT_TRUE(Shows(samples));
    view.SetCurFilePosition(30); // the selection now begins left of the wave
    EXPECT_TRUE(Shows(samples));
}

TEST_F(Waveform, DrawsShortDataAndClipsWhatIsTooLoud)
{
    for (const int length : {0, 1, 13, 99, 130}) {
        const Samples samples = Noise(length);
        Load(samples);
        EXPECT_TRUE(Shows(samples)) << length;
    }

    const Samples loud = Join({Samples(500, 30000), Noise(500, 1, 3000), Samples(500, -30000)});
    Load(loud);
    g_fWaveVScale = 4;
    EXPECT_TRUE(Shows(loud));
}

TEST_F(Waveform, FollowsEditsAndUndo)
{
    const Samples loaded = Spiky(400'000);
    const Samples piece = Spiky(30'001, 5);
    const Samples shorter = Join({Slice(loaded, 0, 100'050), Slice(loaded, 130'051, loaded.size())});
    Load(loaded);
    Paint();

    ASSERT_EQ(view.DeleteWavData(100'050, 30'001), kOk);
    EXPECT_TRUE(Shows(shorter));
    ASSERT_EQ(view.Undo(), kOk);
    EXPECT_TRUE(Shows(loaded));

    // The length comes out as it was at the last paint.
    view.DeleteWavData(100'050, 30'001);
    ASSERT_EQ(Insert(77, piece), kOk);
    EXPECT_TRUE(Shows(Join({Slice(shorter, 0, 77), piece, Slice(shorter, 77, shorter.size())})));

    view.Undo();
    Paint();
    WriteBytes(folder / "clip", ToBytes(piece));
    view.SetCursorByPixel(51, 51);
    const long cursor = view.GetCursorPos();
    ASSERT_EQ(view.PasteFromClipBoard(), kOk);
    EXPECT_TRUE(Shows(Join({Slice(shorter, 0, cursor), piece, Slice(shorter, cursor, shorter.size())})));
}

TEST_F(Waveform, EqualsThePlainWalkOverManyPiecesOfBothFiles)
{
    std::vector<Samples> history{Spiky(400'000)};
    Load(history.back());
    std::mt19937 random(1);
    for (int edit = 1; edit <= 120; ++edit) {
        const Samples& now = history.back();
        const long position = random() % now.size();
        const long count = 1 + random() % (edit % 2 ? 200 : 6000); // within a group, or across columns
        if (edit % 7 == 0) {
            view.Undo();
            history.pop_back();
        } else if (random() % 2) {
            view.DeleteWavData(position, count);
            history.push_back(Join({Slice(now, 0, position), Slice(now, position + count, now.size())}));
        } else {
            // Loud, so that a piece shows which is taken for its neighbour in the medium file.
            const Samples piece = Noise(count, edit, 250 * edit);
            Insert(position, piece);
            history.push_back(Join({Slice(now, 0, position), piece, Slice(now, position, now.size())}));
        }
        if (edit % 15 == 0) {
            ASSERT_TRUE(Shows(history.back())) << edit;
        }
    }
    view.SetShowRange(123'457, 350'000);
    EXPECT_TRUE(Shows(history.back()));
}

TEST_F(Waveform, EightBitFilesHaveOneRowAStep)
{
    Bytes bytes;
    for (const short sample : Spiky(300'000))
        bytes.push_back(sample / 256 + 128);
    WriteBytes(folder / "take.pcm", bytes);
    ASSERT_EQ(view.LoadWavFile(folder / "take.pcm", kHeaderlessFile, nullptr, PcmFormat(8000, 8)), kOk);

    const auto rowAt = [&](long i) {
        const float factor = g_fWaveVScale;
        const int value = i < std::ssize(bytes) ? bytes[i] : 128;
        return static_cast<long>(Mid() - static_cast<long>(value * factor) + 128 * factor);
    };
    EXPECT_TRUE(FileMatches(rowAt));
    view.DeleteWavData(0, 5);
    bytes.erase(bytes.begin(), bytes.begin() + 5);
    EXPECT_TRUE(FileMatches(rowAt));
    view.SetShowRange(200'000, 203'000);
    g_fWaveVScale = 0.25f;
    EXPECT_TRUE(FileMatches(rowAt));
}

TEST_F(Waveform, StoredRecordingsEqualThePlainWalk)
{
    view.m_bDrawFromBuffer = true;
    const std::tuple<int, WORD, unsigned> recordings[] = {
        {150, 16, 1}, {150, 16, 3}, {150, 8, 3}, {3, 16, 1}};
    for (const auto& [blocks, bits, seed] : recordings) {
        const Samples samples = Spiky(blocks * 1600, seed);
        Record(samples, bits);
        Paint();
        view.SetSelectByPixels(20, 60);

        Canvas expected(window->right, window->bottom);
        Stroke(expected.Dc(), colors.clrWavForm, {1, Mid()}, {{100, Mid()}});
        Stroke(expected.Dc(), colors.clrSelectWavForm, {20, Mid()}, {{60, Mid()}});
        Walk(expected.Dc(), [&, bits = bits](long i) {
            if (i >= std::ssize(samples))
                return Mid();
            return bits == 16 ? WordRow(samples[i]) : Mid() - ((samples[i] & 0xFF) - 128);
        });
        EXPECT_TRUE(SamePicture(expected, *PaintWave())) << blocks << " blocks of " << bits << " bits";
    }
}

TEST_F(Waveform, ZoomedOutItReadsLittleAlsoAfterAnEditAndADragReadsNothing)
{
    Load(Spiky(1'000'000));
    const ImportPatch watch = WatchReads();
    Paint();
    EXPECT_GT(g_bytesRead, 0);
    EXPECT_LT(g_bytesRead, 20'000);

    g_bytesRead = 0;
    view.SetSelectByPixels(10, 50);
    Paint();
    EXPECT_EQ(g_bytesRead, 0);

    view.DeleteWavData(3, 1001);
    Insert(77, Spiky(1000));
    Paint();
    view.Undo();
    Paint();
    EXPECT_LT(g_bytesRead, 40'000);
}

TEST_F(Waveform, AFailedReadIsFlatAndIsNotRemembered)
{
    const Samples samples = Spiky(300'000);
    Load({});
    Insert(0, samples); // the next paint takes their peaks
    const ImportPatch watch = WatchReads();
    g_readsFail = true;
    EXPECT_TRUE(Shows({}));
    g_readsFail = false;
    EXPECT_TRUE(Shows(samples));
}

TEST_F(Waveform, ThePeakAndSampleRenderersDrawTheSameShape)
{
    // Whole groups to a column, each like the next, so that one group stands for its column.
    Load(Join({Sine(12'800, 1000), Sine(12'800, 1000, 16000, 30000)}));
    Paint();
    const RECT inside{0, 0, 100, 301};
    EXPECT_EQ(Painted(&CDrawAudioFile::DrawPeakFile16)->Count(colors.clrWavForm, inside),
              PaintWave()->Count(colors.clrWavForm, inside));

    view.SetShowRange(0, 100);
    Paint();
    const auto joined = Painted(&CDrawAudioFile::DrawWavFileSamples16);
    EXPECT_EQ(joined->BoxOf(colors.clrWavForm, inside), PaintWave()->BoxOf(colors.clrWavForm, inside));
    EXPECT_GT(joined->Count(colors.clrDivider), 50);
}
