// One band of the wave area with its tags, which it owns, lays out and draws.
#pragma once

#include "view/TagInfo.h"

#include <memory>
#include <vector>

class CAreaManager {
public:
    virtual ~CAreaManager() = default;

    /// Both stop at the first tag that does not answer 0, and pass its answer on.
    virtual int Draw(CDC& dc) const;
    virtual int RecalcLayout();

    virtual int LayoutTag(CTagInfo& tag) const = 0;
    /// Keeps the tag, and answers as LayoutTag() does.
    virtual int AddTag(std::unique_ptr<CTagInfo> pTag);
    /// Deletes the tag and clears the pointer: 0, or -1 when this band does not hold it.
    virtual int RemoveTag(CTagInfo*& pTag);
    virtual int RemoveAll();

    /// Null when this band holds no such tag.
    CTagInfo* FindTag(TagHandle handle) const;

    RECT m_rcArea{};
    long m_lShowStart = 0; // samples
    long m_lShowEnd = 0;

protected:
    /// Places the tag over its span, with its box between two rows.
    int PlaceTag(CTagInfo& tag, long boxTop, long boxBottom) const;

private:
    long TimeToPixel(long ms) const;

    std::vector<std::unique_ptr<CTagInfo>> m_Tags;
};

class CUPAreaManager : public CAreaManager {
public:
    int LayoutTag(CTagInfo& tag) const override;
};

class CDOWNAreaManager : public CAreaManager {
public:
    int LayoutTag(CTagInfo& tag) const override;
};
