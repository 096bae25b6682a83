// A file that the host has named for reading, and what the chunk walk finds in it.
#pragma once

#include "audio/Chunks.h"
#include "audio/RiffProbe.h"
#include "util/FileMgr.h"

#include <string>

class CInputFile {
public:
    /// `sharing` is _SH_DENYNO or _SH_DENYWR.
    CInputFile(const std::string& path, int sharing)
        : m_stream(_fsopen(path.c_str(), "rb", sharing)), m_layout(probe_riff_wave(m_stream.get()))
    {}

    explicit operator bool() const { return static_cast<bool>(m_stream); }
    std::FILE* Stream() { return m_stream.get(); }
    /// Nothing when the file is no WAV file.
    const std::optional<riff_wave_layout>& Layout() const { return m_layout; }

    /// The first `bytes` of a WAV file's data, with the results of ForEachChunk.
    template <class Use>
    long ReadData(std::int64_t bytes, Use use)
    {
        if (_fseeki64(m_stream.get(), m_layout->data_offset, SEEK_SET) != 0)
            return kReadFailed;
        const auto read = [this](std::span<std::uint8_t> chunk, std::int64_t) {
            return std::fread(chunk.data(), 1, chunk.size(), m_stream.get()) == chunk.size();
        };
        return ForEachChunk(bytes, read, use);
    }

private:
    unique_stream m_stream;
    std::optional<riff_wave_layout> m_layout;
};
