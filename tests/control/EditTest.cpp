/*
 * Checks the control's editing calls against sample-exact expectations: the audio, the events
 * fired, the sizes handed back and the undo history. Positions go in as milliseconds while events
 * report samples, 16 to the millisecond here. Refused calls must leave audio, events and the
 * caller's arguments untouched, and the array tests vary the element type and the way the array is
 * passed.
 */
#include "control/Fixture.h"

#include <climits>
#include <cstring>

namespace {

using Edit = ControlTest;

TEST_F(Edit, EditsAndUndosGiveTheExactSamplesAndTheirEvents)
{
    const Samples sound = Noise(32000);
    Open(sound);
    std::vector<Samples> history{sound};
    const auto expect = [&](const Samples& audio, long selStart, long selEnd) {
        const Events events{{kEventChangeShowPos, {0, static_cast<long>(audio.size())}},
                            {kEventChangeSelPos, {selStart, selEnd}}};
        // Taking the events also empties the list, so each edit is compared with its own two
        // events only.
        EXPECT_EQ(control.TakeEvents(), events);
        EXPECT_EQ(control.Audio(), audio);
        history.push_back(audio);
    };

    const HostBytes clip(20000);
    long size = 20000;
    // 500 to 1000 ms is samples 8000 to 16000, or 16000 bytes. size goes in as the room available,
    // 20000, and comes back as the bytes written.
    ASSERT_EQ(control("Cut", 500, 1000, &size, clip), kOk);
    EXPECT_EQ(size, 16000);
    expect(Join({Slice(sound, 0, 8000), Slice(sound, 16000, 32000)}), -1, -1);

    // A position past the end appends: the 8000 samples land at 24000, which GetStartPosInMs gives
    // as 24000 / 16 = 1500.
    ASSERT_EQ(control("Paste", 99999, size, clip), kOk);
    expect(Join({history.back(), Slice(sound, 8000, 16000)}), 24000, 32000);
    EXPECT_EQ(control("GetStartPosInMs"), 1500);

    // A length of 0 ms still inserts one millisecond, 16 samples.
    ASSERT_EQ(control("InsertSilence", 0, 0), kOk);
    expect(Join({Samples(16), history.back()}), 0, 16);

    ASSERT_EQ(control("Delete", 100, INT_MAX), kOk);
    expect(Slice(history.back(), 0, 1600), -1, -1);

    // Each undo reports the length it brings back, and the last one, with nothing left to undo, nothing.
    Events undone;
    // The lengths brought back are 32016, 32000, 24000 and 32000; the fifth undo fires nothing.
    // Saving in between must fire no event either, since all events are compared together at the
    // end.
    for (; !history.empty(); history.pop_back()) {
        ASSERT_EQ(control("SaveFile", folder / "out.wav"), kOk);
        EXPECT_EQ(ReadBytes(folder / "out.wav"), WavBytes(history.back()));
        control("Undo");
        if (history.size() > 1)
            undone.push_back(
                {kEventChangeShowPos, {0, static_cast<long>(history[history.size() - 2].size())}});
    }
    EXPECT_EQ(control.Audio(), sound);
    EXPECT_EQ(control.TakeEvents(), undone);
}

TEST_F(Edit, BadArgumentsChangeNothing)
{
    const Samples sound = Noise(16000);
    Open(sound);
    const HostBytes small(100), large(32000), texts(16000, VT_BSTR), variants(4000, VT_VARIANT);
    const auto cut = [&](long start, long end, long size, const auto& array) {
        const long stated = size;
        const long result = control("Cut", start, end, &size, array);
        EXPECT_EQ(size, stated);
        return result;
    };
    EXPECT_EQ(cut(0, -1, 32000, large), kOutOfRange);
    EXPECT_EQ(cut(20, 10, 32000, large), kOutOfRange);
    EXPECT_EQ(cut(0, 1000, 0, large), kBadSize);
    // The whole second needs 16000 * 2 = 32000 bytes, so one byte less is refused, as is a
    // sufficient figure stated for a 100-byte array.
    EXPECT_EQ(cut(0, 1000, 31999, large), kBufferTooSmall);
    EXPECT_EQ(cut(0, 1000, 32000, small), kBufferTooSmall);
    // These two arrays have room enough; it is their element type that gets them refused.
    EXPECT_EQ(cut(0, 1000, 32000, texts), kNullPointer);
    EXPECT_EQ(cut(0, 1000, 32000, variants), kNullPointer);
    EXPECT_EQ(cut(0, 1000, 32000, 7), kNullPointer);
    EXPECT_EQ(control("Cut", 0, 1000, static_cast<long*>(nullptr), large), kNullPointer);

    EXPECT_EQ(control("Paste", 0, -1, small), kBadSize);
    EXPECT_EQ(control("Paste", 0, 102, small), kBadArgument);
    EXPECT_EQ(control("InsertSilence", 1001, 10), kOutOfRange);
    EXPECT_EQ(control("InsertSilence", 0, -1), kBadSize);
    EXPECT_EQ(control("InsertSilence", 0, INT_MAX), kOutOfMemory);
    EXPECT_EQ(control("PasteFromClipboard"), kOk);
    EXPECT_EQ(control.Audio(), sound);
    EXPECT_EQ(control.TakeEvents(), Events{});
    // A refusal must also unlock the array, since a locked SAFEARRAY cannot be destroyed by its
    // owner.
    EXPECT_EQ(large.variant.parray->cLocks, 0u);
}

TEST_F(Edit, TakesArraysOfNumbersByValueAndByReference)
{
    const Samples sound = Noise(160);
    Open(sound);
    for (const VARTYPE type : {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_R4, VT_I8, VT_R8}) {
        SCOPED_TRACE(type);
        // 320 bytes, and just as many when the element is 8 bytes long.
        const HostBytes array(320 / HostBytes(1, type).variant.parray->cbElements, type);
        VARIANT byReference{};
        byReference.vt = VT_BYREF | VT_ARRAY | type;
        byReference.pparray = &array.variant.parray;
        // The array by value, by reference, and through a reference to that reference. These plain
        // VARIANT copies own nothing; array keeps and frees the data.
        for (const VARIANT& argument :
             {static_cast<VARIANT>(array.variant), byReference, ToVariant(&byReference)}) {
            long size = 320;
            std::memset(array.variant.parray->pvData, 0, size);
            // The range is clamped to the 10 ms that exist, which is 160 samples or 320 bytes.
            ASSERT_EQ(control("Copy", -5, INT_MAX, &size, argument), kOk);
            EXPECT_EQ(ToSamples(array.Read()), sound);
            EXPECT_EQ(control("Paste", 0, 320, argument), kOk);
            EXPECT_EQ(control("Cut", 0, 10, &size, argument), kOk);
            EXPECT_EQ(control("Undo"), kOk);
            EXPECT_EQ(control("Undo"), kOk);
            EXPECT_EQ(control.Audio(), sound);
        }
    }
    // The array's own size bounds the copy, whatever the host states.
    const HostBytes words(100, VT_I2);
    long size = 320;
    EXPECT_EQ(control("Copy", 0, INT_MAX, &size, words), kBufferTooSmall);
    EXPECT_EQ(control("Paste", 0, 202, words), kBadArgument);
}

} // namespace
