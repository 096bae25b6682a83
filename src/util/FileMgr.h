// The owner of a C stream that is opened by a wide path and shared with other openers.
#pragma once

#include "util/Handle.h"

#include <share.h>

#include <cstdio>
#include <string>

using unique_stream = unique_handle<std::FILE*, std::fclose>;

namespace lw {

template <class String = std::wstring>
class file_mgr_basic {
public:
    file_mgr_basic(String path, String mode, bool open_now = true)
        : m_path(std::move(path)), m_mode(std::move(mode))
    {
        if (open_now)
            open();
    }
    virtual ~file_mgr_basic() = default;

    /// 0, or -1 when the file cannot be opened.
    int open()
    {
        m_stream.reset();
        m_stream.reset(_wfsopen(m_path.c_str(), m_mode.c_str(), _SH_DENYNO));
        return m_stream ? 0 : -1;
    }

    /// Null while no file is open.
    std::FILE* get() const { return m_stream.get(); }

private:
    String m_path;
    String m_mode;
    unique_stream m_stream;
};

} // namespace lw
