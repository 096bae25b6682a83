// The source file of the store, held open so that nobody can change it underneath the block lists.
#pragma once

#include "audio/WavHeader.h"
#include "util/File.h"

#include <string>

// The types of source file.
inline constexpr long kWavFile = 0;        // samples behind a WavHeader
inline constexpr long kHeaderlessFile = 1; // nothing but samples

class CWaveFile {
public:
    CWaveFile();
    CWaveFile& operator=(CWaveFile&&) = default;
    virtual ~CWaveFile();

    /// kOk, kCannotOpen, kNotMono, or kFailed for a file that is shorter than its header or reaches 2 GiB.
    /// `header` may be null.
    long InitializeFile(const std::string& name, long type, WavHeader* header);
    long CloseWavFile();

    /// The bytes of sample data.
    long GetTotalFileLength() const;
    float GetFileLengthInSeconds() const;
    long GetNumberOfChannels() const;
    long GetSampleRate() const;
    long GetBits() const;

    long IsThereACurrentPeakFile() const;

    const CFile& File() const { return m_File; }
    const std::string& FileName() const { return m_strFileName; }

private:
    long ReadLayout(long type);

    CFile m_File;
    std::string m_strFileName;
    WavHeader m_WavHeader{}; // all zero for a headerless file
    long m_lDataLength = 0;
    bool m_bOpen = false;
};

/// The name of the peak file of `source`, for all who write, read or delete one: `source` with "pkf" in place
/// of the last three characters of its name; never `source` itself.
std::string PeakFileNameOf(const std::string& source);
