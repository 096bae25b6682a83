#include "util/TimeStamp.h"

#include "log/LogTime.h"

#include <cstdio>
#include <ctime>

std::string CTimeStampNamer::GetTimeStampName()
{
    const Log_Mutex_Guard guard(&m_Mutex);
    Log_Time_Buffer buffer;
    return log_format_time(buffer, _time64(nullptr), "%Y_%m_%d_%H_%M_%S");
}

CTimeStampNamer& GetTimeStampNamer()
{
    static CTimeStampNamer namer;
    return namer;
}

std::string MakeTempName(const std::string& folder, const std::string& prefix)
{
    // The system's counter, not one of ours, which a second copy of this module in the process would repeat.
    LUID unique{};
    AllocateLocallyUniqueId(&unique);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%lx_%lx.tmp", GetCurrentProcessId(), unique.LowPart);
    return folder + prefix + GetTimeStampNamer().GetTimeStampName() + suffix;
}
