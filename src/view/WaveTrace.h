// Turns sample values into rows of the wave rectangle, and columns into the line that draws them.
#pragma once

#include "framework/Gdi.h"
#include "view/PeakScanner.h"

#include <atomic>
#include <span>
#include <vector>

/// The vertical display factor, shared by every control in the process. Nothing bounds it.
inline std::atomic<float> g_fWaveVScale = 1.0f;

/// Places samples in a wave rectangle that has a height, at the vertical factor of the moment.
class CAmplitudeAxis {
public:
    /// 16-bit audio fills the height; an 8-bit step is one row. The two 8-bit rules round differently.
    enum class Rule { Words, FileBytes, RecordBytes };

    CAmplitudeAxis(const RECT& wave, Rule rule);
    /// The 16-bit rule with a given number of amplitude units per row.
    CAmplitudeAxis(const RECT& wave, float unitsPerRow);

    long Mid() const { return m_mid; }
    bool IsReduced() const { return m_factor < 1; }
    /// 8-bit samples come widened to 16 bits.
    long RowOf(short sample) const;

private:
    long m_top;
    long m_bottom;
    long m_mid;
    Rule m_rule = Rule::Words;
    float m_factor = g_fWaveVScale;
    float m_unitsPerRow;
};

/// The line from (`left`, mid) to the bottom and then the top of each column in turn.
class CWaveTrace {
public:
    CWaveTrace(long left, std::span<const Peak> columns, const CAmplitudeAxis& axis);

    /// Draws the columns [first, end), as far as they exist.
    void Draw(CDC& dc, COLORREF color, long first, long end) const;
    std::span<const POINT> Points() const { return m_points; }

private:
    std::vector<POINT> m_points;
};
