// Time stamps, and the temp-file names that are made of them.
#pragma once

#include "log/LogMutex.h"

#include <string>

class CTimeStampNamer {
public:
    /// The local time, as in 2024_03_01_09_03_07. It repeats within a second: name files with MakeTempName.
    std::string GetTimeStampName();

private:
    Log_Win32_Process_Mutex m_Mutex{"__Tessaron_Process_Mutex__", true};
};

CTimeStampNamer& GetTimeStampNamer();

/// A path that no other call gives, in any control or process: folder, prefix, time stamp, a suffix, ".tmp".
/// `folder` is empty or ends with a separator. No file is made.
std::string MakeTempName(const std::string& folder, const std::string& prefix);
