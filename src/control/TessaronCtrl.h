// The control that the host sees. Its methods check their arguments, call downward and report to the host.
#pragma once

#include "control/BlockAssembly.h"
#include "control/Identity.h"
#include "device/AutoGainControl.h"
#include "device/MyWavOut.h"
#include "device/RealTimeWaveOut.h"
#include "device/WaveIn.h"
#include "framework/BlockRing.h"
#include "framework/NoticeQueue.h"
#include "framework/ObjectFactory.h"
#include "framework/OleControl.h"
#include "util/ResultCodes.h"
#include "view/DrawAudioFile.h"
#include "view/TagManager.h"

#include <optional>

class CTessaronCtrl;

/// The host's function for each recorded block. It may change the block, and must not keep it.
using SoundInCallBack = void(__cdecl*)(char* data, long lenInBytes, long reserved, CTessaronCtrl* ctrl);

/// Everything here belongs to the host's thread: the devices' callbacks only post notices. Any event handler
/// may call any method, so a method either fires its events last or looks at the state again after them.
/// docs/reference.md describes the methods and properties.
class CTessaronCtrl : public COleControl, private IViewHost, private IDeviceHost {
public:
    class CTessaronCtrlFactory : public COleObjectFactory {
    public:
        CTessaronCtrlFactory() : COleObjectFactory(CLSID_Tessaron, L"TESSARON.TessaronCtrl.1") {}

    private:
        HRESULT OnCreateObject(IUnknown* outer, REFIID iid, void** out) override;
        bool UpdateRegistry(bool bRegister) override;
    };

    CTessaronCtrl();
    ~CTessaronCtrl() override;

    // ---- TessaronCtrlFiles.cpp
    long OpenFile(const char* szWavFileName);
    long Close();
    long SaveFile(const char* szWavFileName);
    long ChangeToMp3(const char* szMp3FileName);
    long UniteWaveFile(const char* File1, const char* File2, const char* OutFile);
    long PlayWithFormat(const char* filename, long kind_index, long SamplesPerSec, long BitsPerSample,
                        long Channels);

    // ---- TessaronCtrlView.cpp
    long GetWavData(long lDataPosition, long lDataSize, short* pDataBuffer);
    long ZoomIn();
    long ZoomOut();
    void HZoom(long zDelta);
    long Zoom(long lStartPos, long lEndPos);
    long ZoomAll();
    long VZoomIn();
    long VZoomOut();
    void BackToOrigionHeight();
    long SetShowRange(long lStart, long lEnd);
    long GetStartShowPos();
    long GetEndShowPos();
    float GetStartValidPercent();
    float GetEndValidPercent();

    // ---- TessaronCtrlSelection.cpp
    long GetStartPos();
    long GetEndPos();
    long SetSelectRange(long lStartPos, long lEndPos);
    long SetSelectStart(long lStart);
    long GetCursorPos();
    long SetCursorPos(long lCursorPos);

    // ---- TessaronCtrlMilliseconds.cpp
    long ZoomInMs(long lStartTime, long lEndTime);
    long GetStartPosInMs();
    long GetEndPosInMs();
    long GetStartShowPosInMs();
    long GetEndShowPosInMs();
    long SetSelectRangeInMs(long lStartTime, long lEndTime);
    long SetShowRangeInMs(long lStart, long lEnd);
    long SetSelectStartInMs(long lStart);
    long SetSelectEndInMs(long lEnd);
    long SetShowStartInMs(long lStart);
    long SetShowEndInMs(long lEnd);
    long PlayRangeInMs(long lStart, long lEnd);
    long GetCursorPosInMs();
    long SetCursorPosInMs(long lCursorTime);

    // ---- TessaronCtrlEdit.cpp
    long Cut(long lStartTime, long lEndTime, long* plBuffSize, VARIANT* pBuffVAT);
    long Copy(long lStartTime, long lEndTime, long* plBuffSize, VARIANT* pBuffVAT);
    long Paste(long lPosTime, long lBuffSize, VARIANT* pBuffVAT);
    long Delete(long lStartTime, long lEndTime);
    long InsertSilence(long lPosTime, long lLength);
    long PasteFromClipboard();
    long Undo();
    long Redo();
    long GetWavHeader(short* pWaveHeader);
    long CopyToClipboard();
    long SetSelectEnd(long lEnd);
    long SetShowStart(long lStart);
    long SetShowEnd(long lEnd);

    // ---- TessaronCtrlDisplay.cpp
    OLE_COLOR GetClrWavForm();
    void SetClrWavForm(OLE_COLOR newVal);
    OLE_COLOR GetClrDivider();
    void SetClrDivider(OLE_COLOR newVal);
    OLE_COLOR GetClrHScrollBar();
    void SetClrHScrollBar(OLE_COLOR newVal);
    OLE_COLOR GetClrScaleLine();
    void SetClrScaleLine(OLE_COLOR newVal);
    OLE_COLOR GetClrScale();
    void SetClrScale(OLE_COLOR newVal);
    OLE_COLOR GetBkclrScale();
    void SetBkclrScale(OLE_COLOR newVal);
    OLE_COLOR GetBkclrPanel();
    void SetBkclrPanel(OLE_COLOR newVal);
    OLE_COLOR GetBkclrDrawWav();
    void SetBkclrDrawWav(OLE_COLOR newVal);
    OLE_COLOR GetBkclrHScroll();
    void SetBkclrHScroll(OLE_COLOR newVal);
    OLE_COLOR GetclrSelectWavForm();
    void SetclrSelectWavForm(OLE_COLOR newVal);
    OLE_COLOR GetclrSelectBkg();
    void SetclrSelectBkg(OLE_COLOR newVal);
    long GetIsHideVScaleBar();
    void SetIsHideVScaleBar(long newVal);
    long GetIsHideHScaleBar();
    void SetIsHideHScaleBar(long newVal);
    long GetIsHideMouse();
    void SetIsHideMouse(long newVal);
    long GetIsDrawWav();
    void SetIsDrawWav(long newVal);
    long GetIsShowTagBar();
    void SetIsShowTagBar(long newVal);
    long AppendOneTagInfo(std::string& taginfo);
    long DeleteOneTag(const std::string& taginfo);
    long ClearAllTag();
    void AboutBox();

    // ---- TessaronCtrlPlayback.cpp
    long Play();
    long PlayRange(long lStart, long lEnd);
    long PausePlay();
    long ResumePlay();
    long StopPlay();
    long OnStatusOfPlay();

    // ---- TessaronCtrlRecording.cpp
    long Recorder();
    long PauseRecorder();
    long StopRecord();
    long Clean();

    // ---- TessaronCtrlBlocks.cpp
    void SetSoundInCallBack(UINT* pFunPtr);
    long GetBufferData(long buffNo, char* buffData);
    long GetRecData(long buffNo, VARIANT* buffData);
    long GetRecBufferSize();
    long GetCutoffSampleNum(long nBuffNum);

    // ---- TessaronCtrlStreams.cpp
    long SetNewBufferData(char* pBufData, long bufLen);
    void SetBufferData(char* pBufData, long nBufLen);
    long RealTimePlay(VARIANT* pPlayParam);
    long AppendPlayData(VARIANT* pDataPtr, long nDataLength);
    long FinishAppendData();
    void SetPlayVolThreshold(float gain);
    float GetPlayVolThreshold() const { return m_PlayVolThreshold; }

    // ---- TessaronCtrlStatus.cpp
    float GetCurrentPosition();
    void SetCurrentPosition(float);
    long GetCurrentStatus();
    void SetCurrentStatus(long newVal);
    float GetAudioLength();
    void SetAudioLength(float newVal);
    float GetCurAudioEnergy();
    void SetCurAudioEnergy(float newVal);
    long GetIsRepeatPlay();
    void SetIsRepeatPlay(long newVal);
    long GetSampleWidth();
    void SetSampleWidth(long newVal);
    long GetnSamplesPerSec();
    void SetnSamplesPerSec(long newVal);
    long GetRecSamplesPerSec();
    void SetRecSamplesPerSec(long newVal);
    long GetCutoffLevel();
    void SetCutoffLevel(long newVal);
    long GetBitRate();
    void SetBitRate(long newVal);
    long GetBufferLenInMs();
    long SetBufferLenInMs(long millisecond);

    // ---- TessaronCtrlParameters.cpp
    long SetParam(VARIANT* pParamNameVAT, VARIANT* pParamValueVAT);
    long GetParam(VARIANT* pParamNameVAT, VARIANT* pParamValueVATToWrite, long* pParamValueVATToWriteLength);
    long TempPath(std::string& path) const;

    // ---- TessaronCtrlMixer.cpp
    long GetVolume();
    void SetVolume(long newVal);
    long GetRecVolume();
    void SetRecVolume(long newVal);
    void SetAccuEnabled(bool bEnable);
    void SetAccuAttackTime(unsigned short uTime);
    void SetAccuReleaseTime(unsigned short uTime);
    void SetAccuAttackLevel(float nLevel);
    void SetAccuReleaseLevel(float nLevel);
    void SetAGCEnabled(bool bEnable);
    void SetAGCLowLevel(float nLevel);
    void SetAGCHighLevel(float nLevel);
    void SetAGCAttackTime(unsigned short uTime);
    long ReAdjustVol(bool bUseConfigSet, float fUseNewEffic);
    long SelectMicphone();
    long IsCanPlay();
    long IsCanRecord();
    long GetMixerDevNum();
    BSTR GetSoundCardInfo();

private:
    using Bytes = CBlockManager::Bytes;

    enum class PlayMode { None, Playback, Stream };
    /// Who has the player: Play(), or PlayRange(), which CurrentStatus does not show until it is paused. A
    /// stream has a player of its own, and CurrentStatus shows it as a take: only PlaybackOn() tells of it.
    enum class PlayerUse { Free, Play, PlayRange, Stream };
    /// What CurrentStatus shows of the player while a playback is on. Only a pause or a resume that reaches
    /// the device changes Playing and Paused into each other.
    enum class PlayState { Resting, Playing, Paused };
    /// The microphone of the take. A paused recorder is still a recording, which nothing else may end.
    enum class RecorderState { Off, Running, Paused };
    enum class StreamInput { None, Played, RecordOnly };
    /// What a call from a block in the host's hands has left for after that block is stored, weakest first.
    /// From End on, the take's end is under way.
    enum class AfterBlock { Nothing, Deliver, End, Clean };
    enum class Status {
        Resting = 0,
        Playing = 1,
        PlayPaused = 0x11,
        Recording = 0x100,
        RecordPaused = 0x1100,
    };

    struct SampleRange {
        long start;
        long end;

        long count() const { return end - start; }
    };

    static constexpr long kNone = -1;        // no position, no selection, no cut-off level
    static constexpr float kQuietLevel = 56; // CurAudioEnergy maps these two to 0 and 100
    static constexpr float kLoudLevel = 90;
    static constexpr DWORD kMiscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST |
                                         OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                                         OLEMISC_RECOMPOSEONRESIZE;

    /// Runs `stop` until a round finds nothing started anew. Whatever the handlers of its events start, the
    /// next stop stops, with the events of that: every playback ends with its EndPlay and every block of a
    /// take with its events. What handlers try to start from the second round on, or from the EndPlay of a
    /// playback that a handler began meanwhile, is refused, so that a host which starts something from every
    /// such event still comes to rest. The rounds are those of the call that the host made: a call nested in
    /// one of them, from a handler or from the stop itself, counts none of its own, though its going round
    /// again is a further round of the host's call too.
    template <class Stop>
    void BringToRest(Stop stop)
    {
        const bool bOutermost = m_nRestRound == 0;
        m_nRest += bOutermost;
        const scope_exit done([this, bOutermost] {
            if (bOutermost)
                m_nRestRound = 0;
        });
        for (int round = 1;; ++round) {
            m_nRestRound = std::max(m_nRestRound, round);
            const unsigned starts = m_nStarts;
            stop();
            if (starts == m_nStarts)
                return;
        }
    }
    bool MayStart(const char* method) const;
    bool LeavesEndToCaller(const char* method) const;
    bool LeavesToBlockInHand(AfterBlock owed, const char* method);
    bool RefusesInHand(const char* method) const;

    template <class Value>
    void SetProperty(Value& property, const Value& value)
    {
        property = value;
        SetModifiedFlag();
    }

    CBlockManager& Store() { return m_draw.m_BlockManager; }
    long FileLength() { return Store().GetWavDataLength(); }
    long RecordLength() { return Store().GetBufferDataLength(); }
    bool HasData() const { return m_bIsFileLoaded || m_bIsRecording; }

    // ---- TessaronCtrl.cpp
    void SettleTempFolder();
    void ReadSettings();
    void ConnectDevices();
    void SetReAdjustFactor(float factor);
    void SetInitVolume(int volume);
    std::string NewTempName(const char* prefix);
    void set_record_temp_path();

    long GetBufferLenInBytes() const override { return m_nBufferLenInBytes; }
    std::string GetTempFolder() const override { return m_strTempPath; }
    void AddTempFile(const std::string& path);
    const ViewColors& Colors() const override { return m_Colors; }
    std::optional<RECT> ClientRect() const override;
    bool IsFileLoaded() const override { return m_bIsFileLoaded; }
    void SetPlayedLevel(float level) override { m_CurAudioEnergy = level; }

    // ---- TessaronCtrlClass.cpp
    CLSID GetClassID() const override { return CLSID_Tessaron; }
    UINT GetUserTypeNameID() const override;
    DWORD GetMiscStatus() const override { return kMiscStatus; }
    std::span<const CLSID> GetPropPageIDs() const override { return {&CLSID_TessaronPropPage, 1}; }
    void DoPropExchange(CPropExchange& exchange) override;
    void OnResetState() override;

    // ---- TessaronCtrlDispatch.cpp
    std::span<const DispatchEntry> GetDispatchMap() const override;

    // ---- TessaronCtrlFiles.cpp
    long Open(const std::string& name);
    void ClearForOpen();
    long AskPcmFormat();
    long Load(const std::string& path);

    // ---- TessaronCtrlView.cpp
    bool CanZoom() const;
    long ZoomByLevel(long (CDrawAudioFile::*step)());
    long ScaleVertically(float factor);
    SampleRange ShownRange() const;
    void RememberShownRange();
    void ReportShownRange(SampleRange range);
    void ReportShownRangeIfChanged(SampleRange range);
    long ScrollToPosition(long x);
    void ShowWholeTrack();

    // ---- TessaronCtrlSelection.cpp
    static SampleRange AroundPoint(long position);
    bool IsInValidRect(POINT point);
    void MoveCursorToPress();
    void PlaceCursor(long position);
    void ReportSelection();
    void ReportCursor();

    // ---- TessaronCtrlMilliseconds.cpp
    long SamplesPerMs() const;
    long ToSamples(long milliseconds) const;
    long ToMilliseconds(long samples) const;

    // ---- TessaronCtrlEdit.cpp
    std::optional<SampleRange> EditRange(long lStartTime, long lEndTime);
    long CopyOut(long lStartTime, long lEndTime, long* plBuffSize, VARIANT* pBuffVAT, bool bCut);
    void ReportEdit();
    long ShowPlaceholder(const char* method);

    // ---- TessaronCtrlPaint.cpp
    void UpdateDisplay();
    void DoInvalidate();
    void Draw();
    void OnDraw(CDC& dc, const RECT& bounds, const RECT& invalid) override;
    void OnDrawInactive(CDC& dc, const RECT& bounds) override;
    void PaintBackground(CDC& dc, const RECT& bounds);
    void PaintResized(CDC& dc, const RECT& bounds);
    void PaintRecording(CDC& dc, const RECT& bounds);
    bool RollStrip(CDC& dc, CDC& scratch);
    void FollowPlayPosition();

    // ---- TessaronCtrlInput.cpp
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnRButtonDown(UINT flags, POINT point) override;
    void OnRButtonUp(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    BOOL OnMouseWheel(UINT flags, short zDelta, POINT point) override;
    void OnKeyDown(UINT key, UINT repeats, UINT flags) override;
    void OnSize(UINT kind, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC& dc) override;
    bool IgnoresMouse() const { return m_IsHideMouse || IsTakeOn(); }
    bool ShowsPlayback() const { return ShownPlayState() != PlayState::Resting; }
    void ShowHoverCursor(POINT point);
    void DragThumb(long x);
    void DragSelection(POINT point);
    void ReportRelease(bool bInWave);

    // ---- TessaronCtrlNotices.cpp: the devices' callbacks, on their threads, and what they leave to read
    static void ResetRing(CBlockRing& ring, std::size_t blockBytes);
    void TakePlayerNews();
    void TakeStreamNews();
    void TakeRecorderNews();
    static void BufferPlayEnd(long lDonePos, long lSamples, void* pUser);
    static void EndOfPlaying(void* pUser);
    static void RealTimeBufferPlayEnd(char* pData, unsigned long dwBytes, long, unsigned long, void* pUser);
    static void EndOfStream(void* pUser);
    static void OnStereoSoundIn(char* pData, unsigned long dwBytes, void* pUser);

    // ---- TessaronCtrlPlayback.cpp
    /// A playback has started whose end the control has not taken yet, though it may have come.
    bool IsPlayerInUse() const { return m_nPlayerUse != PlayerUse::Free; }
    /// Whose playback is on. Every method, the mouse and the paint go by this and never by the device.
    PlayerUse PlaybackOn() const;
    PlayState ShownPlayState() const;
    /// The microphone's take, running or paused, or a stream that is on.
    bool IsTakeOn() const;
    bool WillRepeat() const;
    void EndPlayedOutStream();
    bool CanPlay() const;
    long StartPlay(bool bPaused);
    SampleRange RangeToPlay();
    long StartPlayer(SampleRange range, bool bPaused);
    void HaltPlayer();
    void StopPlayback();
    void SetPlayPosition(long position);
    void OnBlockPlayed();
    void OnPlaybackEnded();

    // ---- TessaronCtrlRecording.cpp
    bool IsRecordingNow() const { return m_nRecorder != RecorderState::Off; }
    std::optional<WAVEFORMATEX> RecordFormat() const;
    void ClearForTake();
    bool StartRecorder(const WAVEFORMATEX& format);
    void BeginTake(const WAVEFORMATEX& format);
    void LeaveRecordView();
    /// The buffers hold a take whose end has come, saved or not: the view shows them as stored.
    bool HasEndedTake() const { return m_bIsRecording && m_draw.m_bDrawFromBuffer; }
    bool HasUnsavedTake() const { return m_bIsRecording && !(HasEndedTake() && m_bTakeSaved); }
    /// The take's end is under way: its last blocks are being stored, or a block in the host's hands has
    /// asked for it.
    bool IsCollecting() const { return m_nCollectedTake == m_nTake || m_nAfterBlock >= AfterBlock::End; }
    long EndTake();
    /// The device whose blocks the take is made of.
    CNoticeQueue::CStanding& TakeNotice()
    {
        return m_nPlayMode == PlayMode::Stream ? m_StreamNotice : m_RecorderNotice;
    }
    long EndRecording();
    bool CollectTake(CNoticeQueue::CStanding& stopped);
    long FinishTake(bool bAlwaysReopen);
    void ResetRecordView();
    void NameEndingTake(bool bPlayedOut = false);
    void NameStreamThatHasPlayedOut();
    long SaveRecordFile(const std::string& file);

    // ---- TessaronCtrlBlocks.cpp
    void TakeStereoBlock(std::span<const std::uint8_t> frames);
    void OfferBothChannels(const Bytes& left, Bytes right);
    void HandToHost(CNoticeQueue::CStanding& device, const CNoticeQueue::Notice& show,
                    CNoticeQueue::Notice store);
    void FinishAfterBlock();
    void AssembleBlocks(std::span<const std::uint8_t> data);
    Bytes PadToBlock(Bytes data);
    void DrawFromBuffer(Bytes data);
    void StoreBlock(Bytes block, long nBytes);
    int MeasureBlock(std::span<const std::uint8_t> data);
    void CreepThumb();

    // ---- TessaronCtrlStreams.cpp
    long BeginPush(const char* pBufData, long bytes);
    bool CloseStream();
    long StopStream();

    // ---- TessaronCtrlStatus.cpp
    static long WholeSampleBytes(long long bytes);
    void SizeBlockForFormat();
    long SamplesPerRecordUnit();

    // ---- TessaronCtrlParameters.cpp
    struct Parameter;
    static std::span<const Parameter> Parameters();
    long SetTempPath(const std::string& folder);
    long SetEditRate(long rate);
    long SetVScaleLines(const std::string& lines);
    long SetHScaleStartLine(const std::string& line);

    // ---- TessaronCtrlMixer.cpp
    bool MayTuneVolume(const char* method) const;
    void StartGainControl();
    void LogGainControlResult();

    // The players read the store and post notices, so both outlive them.
    CNoticeQueue m_Notices{*this};
    // What the devices' threads tell; each notice reads its device's part.
    std::atomic<long> m_nBlocksPlayed = 0;
    std::atomic<bool> m_bPlaybackEndOwed = false;
    std::atomic<bool> m_bStreamEndOwed = false;
    CBlockRing m_StreamedBlocks;
    CBlockRing m_RecordedBlocks;
    CNoticeQueue::CStanding m_PlayerNotice{m_Notices, [this] { TakePlayerNews(); }};
    CNoticeQueue::CStanding m_StreamNotice{m_Notices, [this] { TakeStreamNews(); }};
    CNoticeQueue::CStanding m_RecorderNotice{m_Notices, [this] { TakeRecorderNews(); }};
    CDrawAudioFile m_draw;
    CTagManager m_TagManager;

    // Devices
    const std::unique_ptr<CAutoGainControl> m_pAGC = std::make_unique<CAutoGainControl>();
    const std::unique_ptr<CMyWavOut> m_pWavOut = std::make_unique<CMyWavOut>();
    const std::unique_ptr<CWaveIn> m_pWaveIn = std::make_unique<CWaveIn>();
    CRealTimeWaveOut m_RealTimeWaveOut;
    UINT m_WaveInMixerDevId = kNoMixer;
    UINT m_WaveOutMixerDevId = kNoMixer;

    // Properties
    ViewColors m_Colors;
    long m_IsHideVScaleBar = 0;
    long m_IsHideHScaleBar = 0;
    long m_IsHideMouse = 0;
    long m_IsDrawWav = 1;
    long m_IsShowTagBar = 0;
    long m_IsRepeatPlay = 0;
    long m_nSamplesPerSec = 16000;
    long m_RecSamplesPerSec = 16000;
    long m_SampleWidth = 16;
    long m_BitRate = 24;
    long m_CutoffLevel = kNone;
    float m_CurrentPosition = 0;
    std::atomic<float> m_CurAudioEnergy = kQuietLevel; // also written by the players' threads

    // Settings and named parameters
    std::string m_strTempPath; // with its closing backslash
    std::vector<std::string> m_TempFiles;
    std::string m_strOriRecordFile;
    bool m_bOriRecordFile = false; // the host has named the file of the next take
    struct EndingTake {
        unsigned take;
        std::string file;
        bool bEndPlay = false;   // a stream that has played out
        bool bHostsName = false; // the file is the one that the host named
        bool bNamed = false;     // the file is known
    };
    std::optional<EndingTake> m_EndingTake; // whose end has come, and what that end owes
    float m_ReAdjustVol = 0.8f;
    bool m_init_set_boost_on = true;
    int m_init_set_vol = 26214;
    bool m_AutoTuneVolumeEnable = true;
    float m_PlayVolThreshold = 1;
    bool m_RealTimePlayForRecord = false;
    bool m_RealTimePlayRecordTwoChannelUserProcessData = false;
    bool m_SaveTempFileForEdit = true;
    long m_edit_sample_rate = 16000;

    // The format of the open file, else of the record data, and the block length
    WAVEFORMATEX m_wfx = PcmFormat(16000, 16);
    long m_nBufferLenInMs = 50;
    long m_nBufferLenInBytes = 0;
    long m_nRecBufferSize = 0;
    bool m_bBufferLenFixed = false;

    // The open file
    bool m_bIsFileLoaded = false;
    std::string m_szFileName;
    long m_nOpenFileKind = kWavFile;
    WavHeader m_WavHeader{};

    // Playback
    PlayMode m_nPlayMode = PlayMode::None;
    Status m_nStatus = Status::Resting;       // for whoever looks at a dump: nothing reads it
    PlayerUse m_nPlayerUse = PlayerUse::Free; // stays while paused
    PlayState m_nPlayState = PlayState::Resting;
    bool m_bStoppedByUser = false;

    // The take: a recording, a stream, or data that the host pushes
    bool m_bIsRecording = false; // the view shows the record buffers
    RecorderState m_nRecorder = RecorderState::Off;
    bool m_bHasRecordedData = false; // the buffers hold a finished take
    bool m_bTakeSaved = false;       // the last take that ended reached its file
    bool m_bTwoChannelTake = false;
    bool m_bAssembling = false; // AppendPlayData() is storing blocks
    bool m_bResettingView = false;
    unsigned m_nTake = 0;   // changes when a take ends, which tells a method that a handler got there first
    unsigned m_nStarts = 0; // playbacks, takes and files that the host opens; a rest stops them again
    int m_nRestRound = 0;   // of the host's call that brings the control to rest, 0 for none
    unsigned m_nRest = 0;   // numbers the host's calls that bring the control to rest
    unsigned m_nPlaybackRest = 0;   // the one under way when the playback on began, else 0
    bool m_bEndOfRestStart = false; // the EndPlay of a playback that began while the control came to rest
    std::optional<unsigned> m_nCollectedTake; // while its last blocks are being stored
    int m_nBlocksHanded = 0;                  // to the host and not yet stored
    int m_nBlocksInHand = 0;                  // of those, the ones that the host holds
    AfterBlock m_nAfterBlock = AfterBlock::Nothing;
    unsigned m_nAfterBlockTake = 0; // whose block asked for it
    StreamInput m_nStreamInput = StreamInput::None;
    bool m_bFirstAppend = false;
    SoundInCallBack m_pSoundInCallBack = nullptr;
    std::vector<int> m_CutOffBuffer; // clipped samples, by block
    CBlockAssembly m_BlockAssembly;  // recorded and streamed data
    CBlockAssembly m_cStageBuf;      // data of SetBufferData()
    long m_nStageBlocks = 0;

    // What the host has been told
    long m_lLastShowStart = kNone;
    long m_lLastShowEnd = kNone;

    // The press
    POINT m_ptCur{kNone, kNone};
    POINT m_ptPrev{kNone, kNone};
    bool m_bLButtonDown = false;
    bool m_bOnScrollBar = false;
    bool m_bInWaveRect = false;
    long m_nThumbLeftAtDown = 0;
    const HCURSOR m_hHandCursor = LoadCursorA(nullptr, IDC_HAND);
    HCURSOR m_hOldCursor = nullptr;

    // The cached pictures
    CBmpDC m_BGDC;   // all that the view paints, and the tags
    CBmpDC m_WaveDC; // the rolling strip of a take
    bool m_bFirstPaint = true;
    bool m_bRedrawBG = true;
    bool m_bSizeChanged = false;
    bool m_bRecordStartPending = false; // the strip waits for a new background
    bool m_bWaveDCReady = false;
    long m_nRollingFilled = 0; // columns of the strip that hold data
};
