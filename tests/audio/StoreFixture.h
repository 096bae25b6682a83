// A store in a scratch folder, with a host that remembers what it was told.
#pragma once

#include "audio/BlockManager.h"
#include "support/Signals.h"
#include "util/ResultCodes.h"

#include <gtest/gtest.h>

// The fixture is its own host: it hands itself to the store and answers the questions about block
// size and temporary folder. A test changes the first answer by setting blockBytes.
struct StoreFixture : testing::Test, IStoreHost {
    StoreFixture()
    {
        store.SetCurrCtrl(this);
        store.SetTempFileNames(folder / "medium", folder / "clip");
    }

    long GetBufferLenInBytes() const override { return blockBytes; }
    std::string GetTempFolder() const override { return folder.Path(); }

    long Load(const Samples& samples, const std::string& name = "take.wav")
    {
        // Closing first releases the earlier source, which cannot be overwritten while it is
        // loaded, and drops its edits.
        store.CloseWavFile();
        WriteWav(folder / name, samples);
        return store.LoadWavFile(folder / name, kWavFile, {}, nullptr);
    }

    long LoadHeaderless(const Bytes& bytes, WORD bits)
    {
        store.CloseWavFile();
        WriteBytes(folder / "take.pcm", bytes);
        return store.LoadWavFile(folder / "take.pcm", kHeaderlessFile, PcmFormat(8000, bits), nullptr);
    }

    long Insert(long position, const Samples& samples)
    {
        return store.InsertWavData(position, samples.size() * sizeof(short), samples.data());
    }

    /// Every sample, also those beyond the reported length.
    Samples Audio() const
    {
        // The reported length is rounded down, for example from 16003 to 16000, so there is room
        // for eight more. A negative read result gives an empty list.
        Samples samples(store.GetWavDataLength() + 8);
        const long bytes = store.ReadWavBytes(samples.data(), 0, samples.size() * sizeof(short));
        return Slice(samples, 0, std::max(bytes, 0L) / sizeof(short));
    }

    TempFolder folder;
    // Declared after `folder` and therefore destroyed before it, so the store is gone when its
    // folder is removed.
    CBlockManager store;
    long blockBytes = 1600;
};
