// A WAV file that is either read or written through the multimedia file I/O.
#pragma once

#include "audio/SoundBase.h"
#include "util/Buffer.h"
#include "util/Handle.h"

#include <string>

class CSoundFile : public CSoundBase {
public:
    enum class Mode { Failed, Read, Write };

    /// Creates the file when a format is given, else opens it for reading. Extra format bytes are written
    /// as zeros.
    explicit CSoundFile(const std::string& FileName, const WAVEFORMATEX* format = nullptr);
    ~CSoundFile() override;

    /// Both answer false while a file is open.
    bool CreateWaveFile();
    bool OpenWaveFile();
    /// Fills in the chunk sizes of a written file.
    void Close();

    /// Reads up to the buffer's size and leaves it at the bytes read. False at the data's end.
    bool Read(CBuffer* buffer);
    /// Reads nothing.
    CBuffer* Read() { return nullptr; }
    bool Write(const CBuffer* buffer);
    bool Write(const void* data, long length);

    Mode GetMode() const { return m_Mode; }
    bool IsOK() const { return m_Mode != Mode::Failed; }

private:
    static void CloseFile(HMMIO file);

    bool Open(DWORD flags);
    bool Settle(bool opened, Mode mode);
    bool WriteChunkHeads();
    /// Null, or why the data cannot be reached.
    const char* DescendToData();

    unique_handle<HMMIO, CloseFile> m_hFile;
    std::string m_FileName;
    Mode m_Mode = Mode::Failed;
    MMCKINFO m_MMCKInfoParent{}; // "RIFF"
    MMCKINFO m_MMCKInfoChild{};  // "fmt ", then "data"
    DWORD m_UnreadBytes = 0;
};
