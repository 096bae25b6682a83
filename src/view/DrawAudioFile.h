// The view: owns the store, and keeps and paints the layout, zoom, selection and cursors of one control.
#pragma once

#include "audio/BlockManager.h"
#include "framework/Gdi.h"
#include "util/Lock.h"
#include "view/PeakCache.h"
#include "view/ViewHost.h"
#include "view/WaveTrace.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

/// An amplitude level that the host wants marked.
struct VScaleLineInfo {
    long LineAtPos;
    COLORREF LineColor;
};

/// Belongs to the control's thread. Positions are samples, with -1 for none, and x is in client pixels. Until
/// it is laid out the view has no width, and a pixel is a sample. Painting throws when memory runs out.
class CDrawAudioFile {
public:
    CDrawAudioFile();
    virtual ~CDrawAudioFile();

    long SetCurrCtrl(IViewHost* pCtrl);

    // ---- Loading, reading and editing. Edits answer with the store's result, and must not bypass the view.

    /// Shows the file whole. The arguments and results are those of CBlockManager::LoadWavFile.
    long LoadWavFile(const std::string& name, long type, WavHeader* pHeader, const WAVEFORMATEX& format);
    long CloseWavFile();
    long SaveWavFile(const std::string& name);
    CDrawAudioFile& SetFileLoaded(bool bLoaded);

    long GetWavData(void* buffer, long pos, long count) const;
    long GetBuffData(std::span<std::uint8_t> buffer, long first, long count) const;
    long GetBuffData(std::span<short> samples) const;
    long GetBuffData(std::span<short> samples, long n) const;

    /// Both answer kNoData when the samples cannot be read.
    long CopyWavData(long pos, long count, void* buffer) const;
    long CutWavData(long pos, long count, void* buffer);
    long DeleteWavData(long pos, long count);
    /// Selects what it has inserted.
    long InsertWavData(long pos, long bytes, const void* data);
    long PasteFromClipBoard();
    long Undo();

    // ---- Layout

    long InitDrawRgn(const RECT& client);
    /// The layout follows at the next paint.
    void OnSize(int, int) { m_bNeedLayout = true; }

    RECT GetDrawWavRect() const { return m_rectDrawWav; }
    RECT GetVScaleRect() const { return m_rectVScale; }
    RECT GetBottomRect() const { return m_rectBottom; }
    /// The scroll track.
    RECT GetScrollRect() const { return m_rectScroll; }
    /// The scroll thumb.
    RECT GetScrollBarRect() const { return m_rectScrollBar; }
    long SetScrollBarRect(const RECT& thumb);

    // ---- Zooming and scrolling

    long ZoomInToNextLevel();
    long ZoomOutToNextLevel();
    /// Shows from `start` to `end`, at the nearest whole number of samples a pixel.
    long Zoom(long start, long end);
    long ZoomAll();
    /// Does nothing unless the control has a window and a file.
    long SetShowRange(long start, long end);
    /// Moves the thumb's left edge to `x`, and the shown range with it.
    long SetCurFilePosition(long x);
    long SetMaxZoomFactor();
    long SetMaxBufferZoomFactor();

    bool IsZoomAll() const { return m_nZoomFactor == m_nMaxZoomFactor; }
    /// Samples per pixel.
    long GetZoomFactor() const { return m_nZoomFactor; }
    long GetStartShowPos() const { return m_lShowStart; }
    long GetEndShowPos() const { return m_lShowEnd; }
    long GetStartDrawPos() const { return m_lStartDrawPos; }
    /// The share of the wave's width that holds data, 1 at most.
    float GetEndValidPercent() const;

    /// The x of the thumb that makes `sample` the first one drawn.
    long SampleToScrollPos(long sample) const;
    long SampleToPixel(long sample);
    long PixelToSample(long x) const;

    // ---- Selection and cursors. The two that select ignore an x of -1 and two equal ones.

    long SetSelectByPixels(long x1, long x2);
    /// Selects from `start` to `end`, whose pixels are `x1` and `x2`.
    long DrawSelectionRect(long x1, long x2, long start, long end);
    /// Clears the selection.
    long SetSelectRect(const RECT& = {});
    /// Puts the anchor at `x1` and the edit cursor at `x2`.
    long SetCursorByPixel(long x1, long x2);
    long SetPlayPos(long sample);

    long GetSelStart() const { return m_lSelStart; }
    long GetSelEnd() const { return m_lSelEnd; }
    long GetPlayPos() const { return m_lPlayPos; }
    long GetCursorPos();
    /// In seconds, or -1.
    float GetCursorTime() const;
    /// The selection in pixels. Without one it has no width, and stands where sample -1 would.
    RECT GetSelectRect() const;

    // ---- Painting

    /// Lays out what has changed, then paints the whole picture at (0, 0) in the size of `bounds`.
    long Draw(CDC& target, const RECT& bounds, bool bWithWave = true);
    long DrawVScale(CDC& dc) const;
    long DrawHScale(CDC& dc);
    long DrawScrollBar(CDC& dc);
    long DrawCursor(CDC& dc) const;
    long DrawPlayCursor(CDC& dc) const;
    /// For a caller that must name a painter and wants nothing painted.
    long DrawNothing(CDC&) const { return 0; }

    /// These two choose among the renderers below them.
    long DrawWave16(CDC& dc);
    long DrawWave8(CDC& dc);
    long DrawWavFile16(CDC& dc);
    long DrawWavFileSamples16(CDC& dc);
    long DrawWavFile8(CDC& dc);
    long DrawPeakFile16(CDC& dc);
    long DrawBuffWave16(CDC& dc);
    long DrawBuffWave8(CDC& dc);
    long DrawRealTimeQueue16(CDC& dc) const;

    // ---- The record view. For each new block: move the thumb, SetBufferZoomFactor(), AddRealTimeData().

    long SetBufferZoomFactor();
    void AddRealTimeData(const void* data, long bytes);
    /// Forgets all that the view knows of the recording; it must follow the store's FreeVector().
    void ClearRealTimeData();
    /// These two draw the columns that are new since the last call, from x = 0, and answer how many.
    long DrawRealTimeWave16(CDC& dc);
    long DrawRealTimeWave8(CDC& dc);
    long DrawRecordScrollBar(CDC& dc);
    long DrawRecordHScale(CDC& dc);

    CBlockManager m_BlockManager;

    // Written by the control alone.
    bool m_bBufferMode = false;     // the record buffers are shown instead of a file
    bool m_bDrawFromBuffer = false; // ... from the store instead of the real-time queue
    bool m_bShowPlayCursor = false;
    bool m_bHideVScale = false;
    bool m_bHideHScale = false;
    std::vector<VScaleLineInfo> m_arrVScaleLine;
    long m_nHScaleStartLineInMs = 0; // 0: no start line
    COLORREF m_clrHScaleStartLine = 0;

private:
    struct TimeAxis {
        long rate;
        long samplesPerUnit; // a position in the record view counts 2-byte units
        long length;         // no label stands beyond it
    };

    static constexpr RECT kUnplaced{-1, -1, -1, -1};
    /// The left edge of the wave, the time scale and the scroll track.
    static constexpr long kLeft = 1;

    // Loading and edits
    void LoadPeaks(const std::string& name);
    void FollowEdit(long oldLength);
    void KeepSelectionInData();

    // Layout
    long WaveWidth() const;
    long TrackWidth() const;
    bool ThumbSpansTrack() const;
    void RescaleThumbToTrack(const RECT& oldTrack, long oldWaveWidth);
    void ResizeThumb(long width);
    void KeepThumbInTrack();
    void FitLayout(long width, long height);
    void UpdateFilePosition();
    void FitShownRange();
    void UpdateRecordPosition();
    long ScrolledPosition(long length) const;

    // Zoom and positions
    long SamplesPerPixel() const;
    std::int64_t DrawnSamples() const;
    long DataLength() const;
    long ShownLength() const;
    /// Whether the shown range holds all the data; the thumb then spans the track.
    bool ShowsAll() const;
    /// Whether the shown range holds all of data `length` samples long.
    bool ShownRangeHolds(long length) const { return m_lShowStart <= 0 && m_lShowEnd >= length; }
    /// The picture starts where the shown range does, so the two are set together.
    void SetShownRange(std::int64_t start, std::int64_t end);
    void PlaceThumb(long left, long width);
    void PlaceThumbFromShownRange();
    void ShowWhole();
    std::int64_t PixelOf(long sample) const;
    long SampleAt(long x) const;
    void Select(long start, long end);
    bool HasSelection() const;

    // Painting
    COLORREF Color(DWORD ViewColors::*property) const;
    bool HasWaveArea() const;
    void DrawLevel(CDC& dc, long level) const;
    void DrawTimeScale(CDC& dc, long columnsPerPixel, bool bGuideLines);
    TimeAxis GetTimeAxis() const;
    void DrawTimeMark(CDC& dc, const TimeAxis& time, long x, std::int64_t position) const;
    void DrawCentreLine(CDC& dc, long from, long to, DWORD ViewColors::*color) const;
    void DrawEnvelope(CDC& dc, const CAmplitudeAxis& axis, std::span<const POINT> points) const;
    void DrawTrace(CDC& dc, const CWaveTrace& trace, long columns) const;
    void DrawFileColumns(CDC& dc, CAmplitudeAxis::Rule rule, std::span<const Peak> columns, long whole) const;
    long DrawFile(CDC& dc, CAmplitudeAxis::Rule rule);
    long DrawBuffers(CDC& dc, SampleSource::Layout layout, CAmplitudeAxis::Rule rule);
    SampleSource FileSamples() const;
    ColumnGrid ShownGrid(long first) const;

    // The record view
    bool HasRecordData() const;
    long BlockUnits() const;
    long RecordedBlocks() const;
    long ScrolledBlocks(long columnsPerPixel) const;
    long StartOfLastBlocks(long blocks) const;

    IViewHost* m_pCtrl = nullptr;
    bool m_bFileLoaded = false;
    bool m_bNeedLayout = true;

    RECT m_rectClient{};
    RECT m_rectScroll = kUnplaced;
    RECT m_rectVScale = kUnplaced;
    RECT m_rectBottom = kUnplaced;
    RECT m_rectHScale = kUnplaced;
    RECT m_rectDrawWav = kUnplaced;
    RECT m_rectScrollBar = kUnplaced;
    long m_nScrollPos = kLeft; // where the last scroll or zoom put the thumb; the paint starts from it
    long m_nAmpPerPixel = 1;

    long m_nZoomFactor = 0; // 0 for a range narrower than the wave, until the next paint
    long m_nPrevZoomFactor = 0;
    long m_nMaxZoomFactor = 0; // at which all the data fits
    float m_fZoomFactor = 0;
    long m_lStartDrawPos = 0; // at the wave's left edge: in the file view, where the shown range starts
    // The file view's one record of what it shows: the picture, the thumb and the host's reports follow it.
    long m_lShowStart = -1;
    long m_lShowEnd = -1;

    long m_lSelStart = -1;
    long m_lSelEnd = -1;
    long m_lCursorPos = -1;
    long m_lAnchorPos = -1;
    long m_lPlayPos = -1;

    CPeakCache m_FilePeaks;
    CPeakCache m_RecordPeaks;

    long m_nRecordBlocks = 300; // shown at 16 bits while the record view scrolls
    long m_nShowBlocks = 0;
    POINT m_ptLastStrip{};
    CLock m_RealTimeLock;             // guards the two below
    std::deque<short> m_RealTimeData; // a (max, min) pair for each column
    long m_nRealTimeDrawn = 0;        // values of the queue, or at 8 bits record units, already in the strip
};
