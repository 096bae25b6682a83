// The canonical 44-byte WAV header, the only layout we write and the only one the store loads.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <cstdint>

struct WavHeader {
    using Tag = std::array<char, 4>;

    Tag riffTag;
    std::uint32_t riffSize; // file size - 8
    Tag waveTag;
    Tag formatChunkTag;
    std::uint32_t formatSize;
    std::uint16_t formatTag;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint32_t byteRate;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
    Tag dataTag;
    std::uint32_t dataSize;

    /// The six format fields, without extra bytes.
    constexpr WAVEFORMATEX Format() const
    {
        return {formatTag, channels, sampleRate, byteRate, blockAlign, bitsPerSample, 0};
    }

    constexpr void SetFormat(const WAVEFORMATEX& format)
    {
        formatTag = format.wFormatTag;
        channels = format.nChannels;
        sampleRate = format.nSamplesPerSec;
        byteRate = format.nAvgBytesPerSec;
        blockAlign = format.nBlockAlign;
        bitsPerSample = format.wBitsPerSample;
    }

    /// Sets both size fields.
    constexpr void SetDataSize(std::uint32_t bytes)
    {
        dataSize = bytes;
        riffSize = bytes + sizeof(WavHeader) - 8;
    }
};
static_assert(sizeof(WavHeader) == 44);

/// A PCM format with its block align and byte rate derived.
constexpr WAVEFORMATEX PcmFormat(DWORD rate, WORD bits, WORD channels = 1)
{
    const auto blockAlign = static_cast<WORD>(bits / 8u * channels);
    return {WAVE_FORMAT_PCM, channels, rate, rate * blockAlign, blockAlign, bits, 0};
}

/// Compares the six fields that a header holds.
constexpr bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels &&
           a.nSamplesPerSec == b.nSamplesPerSec && a.nAvgBytesPerSec == b.nAvgBytesPerSec &&
           a.nBlockAlign == b.nBlockAlign && a.wBitsPerSample == b.wBitsPerSample;
}

/// A header for `format` whose two size fields are still 0.
constexpr WavHeader MakeWavHeader(const WAVEFORMATEX& format)
{
    WavHeader header{};
    header.riffTag = {'R', 'I', 'F', 'F'};
    header.waveTag = {'W', 'A', 'V', 'E'};
    header.formatChunkTag = {'f', 'm', 't', ' '};
    header.formatSize = 16;
    header.dataTag = {'d', 'a', 't', 'a'};
    header.SetFormat(format);
    return header;
}

// Ready-made mono 16-bit headers, to be copied and patched.
inline constexpr WavHeader kOpenHeaderTemplate = MakeWavHeader(PcmFormat(16000, 16));
inline constexpr WavHeader kSaveHeaderTemplate = MakeWavHeader(PcmFormat(8000, 16));
inline constexpr WavHeader kConverterHeaderTemplate = kOpenHeaderTemplate;
inline constexpr WavHeader kSpareHeaderTemplate = kOpenHeaderTemplate;

/// The most sample data that a file below 2 GiB holds, so that every byte offset fits a long.
inline constexpr long kMaxDataBytes = INT32_MAX - sizeof(WavHeader);
