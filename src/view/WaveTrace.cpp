/*
 * Turns samples into rows, and columns of peaks into one polyline. CWaveTrace asks the axis for
 * two rows per column when it is built. Draw later strokes a slice of the stored points, so parts
 * of one trace can take different colours without a new calculation.
 */
#include "view/WaveTrace.h"

#include "view/Coordinates.h"

#include <algorithm>
#include <cmath>

CAmplitudeAxis::CAmplitudeAxis(const RECT& wave, float unitsPerRow)
    : m_top(wave.top), m_bottom(wave.bottom), m_mid(MiddleRow(wave)), m_unitsPerRow(unitsPerRow)
{}

CAmplitudeAxis::CAmplitudeAxis(const RECT& wave, Rule rule)
    : CAmplitudeAxis(wave, static_cast<float>(65535.0 / Height(wave)))
{
    m_rule = rule;
}

long CAmplitudeAxis::RowOf(short sample) const
{
    // Silence stays on the centre line even at an infinite factor.
    if (sample == 0)
        return m_mid;

    const int step = sample / 256;
    long row = 0;
    switch (m_rule) {
    case Rule::Words:
        row = m_mid - ToCoordinate(sample * m_factor / m_unitsPerRow);
        break;
    case Rule::FileBytes:
        // The product is cut off as a distance from the lowest level: with mid 100, factor 0.5 and
        // step 3, 65.5 becomes 65 and the row 100 - 65 + 64 = 99.
        row = ToCoordinate(m_mid - std::trunc(double{m_factor} * (step + 128)) + double{m_factor} * 128);
        break;
    case Rule::RecordBytes:
        row = ToCoordinate(m_mid - double{m_factor} * step);
        break;
    }
    return row > m_bottom ? m_bottom - 1 : std::max(row, m_top);
}

CWaveTrace::CWaveTrace(long left, std::span<const Peak> columns, const CAmplitudeAxis& axis)
{
    m_points.reserve(columns.size() * 2 + 1);
    m_points.push_back({left, axis.Mid()});
    for (long x = left; const Peak column : columns) {
        const auto [top, bottom] = std::minmax({axis.RowOf(column.max), axis.RowOf(column.min)});
        m_points.push_back({x, bottom});
        m_points.push_back({x++, top});
    }
}

void CWaveTrace::Draw(CDC& dc, COLORREF color, long first, long end) const
{
    first = std::max(first, 0L);
    end = std::min<long>(end, m_points.size() / 2);
    if (first >= end)
        return;
    const scoped_pen pen(dc, color);
    // Column n ends at point 2n + 2, so [2, 4) takes points 4 to 8. It begins at the top of column
    // 1, which joins it to the part before.
    dc.Polyline(Points().subspan(first * 2, (end - first) * 2 + 1));
}
