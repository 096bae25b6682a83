// A tag: a framed text over a time span, with leader lines to where the span begins and ends.
#pragma once

#include "framework/Gdi.h"

#include <string>

/// The number by which the host names a tag. Never 0, and never given out twice in a process.
using TagHandle = unsigned long;

class CTagInfo {
public:
    CTagInfo();
    CTagInfo(const CTagInfo&) = delete;
    CTagInfo& operator=(const CTagInfo&) = delete;
    virtual ~CTagInfo() = default;

    TagHandle GetHandle() const { return m_Handle; }

    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
    virtual void SetBackColor(COLORREF color) = 0;
    virtual COLORREF GetBackColor() const = 0;
    virtual void SetTextColor(COLORREF color) = 0;
    virtual COLORREF GetTextColor() const = 0;
    /// The colour of the frame and the leader lines.
    virtual void Set3DRectColor(COLORREF color) = 0;
    virtual COLORREF Get3DRectColor() const = 0;
    virtual void SetTime(long beginMs, long endMs) = 0;
    virtual void GetTime(long& beginMs, long& endMs) const = 0;
    virtual long GetBeginTime() const = 0;
    virtual long GetEndTime() const = 0;
    /// Where the leader lines end.
    virtual void SetPoints(const POINT& begin, const POINT& end) = 0;
    virtual void GetPoints(POINT& begin, POINT& end) const = 0;
    virtual void SetRect(const RECT& rect) = 0;
    virtual void GetRect(RECT& rect) const = 0;
    virtual void GetRect2(RECT& rect) const = 0;
    /// 0 to go on with the next tag.
    virtual int Draw(CDC& dc) const = 0;

private:
    TagHandle m_Handle;
};

/// Holds a tag's data and draws nothing.
class CTagInfoCommonImp : public CTagInfo {
public:
    void SetText(const std::string& text) override { m_strText = text; }
    std::string GetText() const override { return m_strText; }
    void SetBackColor(COLORREF color) override { m_clrBack = color; }
    COLORREF GetBackColor() const override { return m_clrBack; }
    void SetTextColor(COLORREF color) override { m_clrText = color; }
    COLORREF GetTextColor() const override { return m_clrText; }
    void Set3DRectColor(COLORREF color) override { m_clr3DRect = color; }
    COLORREF Get3DRectColor() const override { return m_clr3DRect; }
    void SetTime(long beginMs, long endMs) override;
    void GetTime(long& beginMs, long& endMs) const override;
    long GetBeginTime() const override { return m_lBeginMs; }
    long GetEndTime() const override { return m_lEndMs; }
    void SetPoints(const POINT& begin, const POINT& end) override;
    void GetPoints(POINT& begin, POINT& end) const override;
    void SetRect(const RECT& rect) override { m_rcTag = rect; }
    void GetRect(RECT& rect) const override { rect = m_rcTag; }
    void GetRect2(RECT& rect) const override { rect = m_rcTag2; }
    int Draw(CDC&) const override { return 0; }

protected:
    std::string m_strText;
    COLORREF m_clrBack = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clr3DRect = 0;
    long m_lBeginMs = 0;
    long m_lEndMs = 0;
    POINT m_ptBegin{};
    POINT m_ptEnd{};
    RECT m_rcTag{};
    RECT m_rcTag2{};
};

class CTangleTagInfo : public CTagInfoCommonImp {
public:
    int Draw(CDC& dc) const override;

private:
    /// The box around the text, centred on the span.
    RECT TextBox(const CDC& dc) const;
};
