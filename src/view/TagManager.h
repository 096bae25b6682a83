// The tags of one control, in an upper and a lower band of the wave area.
#pragma once

#include "view/AreaManager.h"

#include <string>
#include <string_view>

class CTagManager {
public:
    virtual ~CTagManager() = default;

    /// Each of these answers 0, or 1 when a band did not.
    virtual int Draw(CDC& dc) const;
    virtual int RemoveAll();
    virtual int RecalcLayout();

    /// The wave rectangle and the shown samples, for the next layout.
    virtual int SetRect(const RECT& wave);
    virtual int SetShowRange(long start, long end);

    /// `kind` is "UP" or "DOWN"; any other answers -1.
    virtual int AddTag(std::string_view kind, std::unique_ptr<CTagInfo> pTag);
    /// Adds the tag that a key=value text describes and replaces the text with the tag's handle in
    /// hexadecimal. Without a valid position it answers -1 and changes nothing.
    virtual int AppendTagInfo(std::string& description);
    /// 0, or -1 when no tag has that handle.
    virtual int RemoveTag(TagHandle handle);

private:
    CUPAreaManager m_UpArea;
    CDOWNAreaManager m_DownArea;
};
