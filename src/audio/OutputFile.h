// A new audio file that is either finished or gone.
#pragma once

#include "audio/WavHeader.h"
#include "util/File.h"

#include <string>

/// The file is deleted with the object unless it has been kept or has replaced its target.
class COutputFile {
public:
    COutputFile() = default;
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;
    ~COutputFile();

    /// Never takes over an existing file. After a failure GetLastError() says why.
    bool Create(const std::string& path);
    /// Creates a temp file in the folder of `target`. False also when the target could not be replaced.
    bool CreateBeside(const std::string& target);
    const std::string& Path() const { return m_strPath; }

    // These answer kOk or kShortWrite.
    long Write(const void* data, std::size_t bytes);
    /// Writes at the file's start, and leaves the position at the first sample.
    long WriteWavHeader(const WAVEFORMATEX& format, std::uint32_t dataBytes);
    long Overwrite(std::int64_t offset, const void* data, std::size_t bytes);

    /// Lets others write the file, which is still deleted unless it is kept. False when it may be incomplete.
    bool Close() { return m_File.Close(); }
    /// Closes the file and gives up its path.
    std::string Keep();
    /// Puts the file in the place of the target of CreateBeside: kOk, kShortWrite or kCannotOpen.
    long ReplaceTarget();

private:
    CFile m_File;
    std::string m_strPath; // empty while there is nothing to delete
    std::string m_strTarget;
};
