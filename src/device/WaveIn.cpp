#include "device/WaveIn.h"

#include "audio/WavHeader.h"
#include "util/Boundary.h"

namespace {

constexpr int kBuffers = 25;
constexpr WORD kChannels = 2;

} // namespace

CWaveIn::CWaveIn()
{
    LOG_DEBUG("CWaveIn::CWaveIn() | ");
    CreateThread(THREAD_PRIORITY_TIME_CRITICAL);
}

CWaveIn::~CWaveIn()
{
    LOG_DEBUG("CWaveIn::~CWaveIn() | ");
    StopRecording();
    EndThread();
}

BOOL CWaveIn::InitInstance()
{
    m_ThreadID = GetCurrentThreadId();
    LOG_INFO("CWaveIn::InitInstance() | WaveIn ThreadID:%ld", m_ThreadID);
    return TRUE;
}

void CWaveIn::SetRecordWaveFormat(const WAVEFORMATEX* pWaveFormat)
{
    LOG_DEBUG("CWaveIn::SetRecordWaveFormat(pWaveFormat:0X%x) | ", log_address(pWaveFormat));
    m_WaveFormat = pWaveFormat ? *pWaveFormat : PcmFormat(16000, 16, kChannels);
}

BOOL CWaveIn::Record(const WAVEFORMATEX* pWaveFormat, UINT* pMixerId)
{
    LOG_DEBUG("CWaveIn::Record(pWaveFormat:0X%x) | ", log_address(pWaveFormat));
    const long blockBytes = m_pCtrl ? m_pCtrl->GetBufferLenInBytes() : 0;
    BOOL started = FALSE;
    Invoke([&] {
        CloseDevice();
        started =
            SetLayout(pWaveFormat, blockBytes) && OpenDevice(pMixerId) && QueueBuffers() && StartDevice();
        m_bRecording = started;
        if (!started)
            CloseDevice();
    });
    return started;
}

BOOL CWaveIn::SetLayout(const WAVEFORMATEX* pWaveFormat, long blockBytes)
{
    SetRecordWaveFormat(pWaveFormat);
    const WAVEFORMATEX wanted = m_WaveFormat;
    m_WaveFormat.nChannels = kChannels;
    const auto format = DeviceFormat(m_WaveFormat);
    const long frames =
        format && blockBytes <= kMaxBlockBytes ? blockBytes / (format->wBitsPerSample / 8) : 0;
    if (frames < 1) {
        LOG_ERROR("CWaveIn::Record() | cannot record %lu Hz, %d bits in blocks of %ld bytes",
                  wanted.nSamplesPerSec, wanted.wBitsPerSample, blockBytes);
        return FALSE;
    }

    m_WaveFormat = *format;
    m_dwBufferSize = frames * format->nBlockAlign;
    LOG_INFO(
        "CWaveIn::Record() | SamplesPerSec:%ld wBitsPerSample:%d cbSize:%d nBlockAlign:%d BufferSize:%ld",
        wanted.nSamplesPerSec, wanted.wBitsPerSample, wanted.cbSize, wanted.nBlockAlign, m_dwBufferSize);
    return TRUE;
}

BOOL CWaveIn::OpenDevice(UINT* pMixerId)
{
    if (m_DeviceId == kDeviceIdNotSet)
        m_DeviceId = GetWaveInMixerId(16000, 16, kChannels);
    if (const UINT devices = waveInGetNumDevs(); devices < 1) {
        LOG_ERROR("CWaveIn::Record() | waveInGetNumDevs() return: %d", devices);
        return FALSE;
    }

    const UINT deviceId = m_bDeviceIdInActive ? m_DeviceId : WAVE_MAPPER;
    HWAVEIN device = nullptr;
    if (waveInOpen(&device, deviceId, &m_WaveFormat, m_ThreadID, 0, CALLBACK_THREAD) != MMSYSERR_NOERROR) {
        LOG_ERROR("CWaveIn::Record() | WaveInOpen(...) return error.");
        return FALSE;
    }
    m_hWaveIn = device;
    LOG_INFO("CWaveIn::Record() | WaveInOpen(...) success m_hWaveIn:%d", log_address(device));

    MMRESULT result = MMSYSERR_NOERROR;
    if (pMixerId)
        *pMixerId = MixerIdOf(device, deviceId, result);
    if (result != MMSYSERR_NOERROR)
        LOG_ERROR("CWaveIn::Record() | mixerGetID Error");
    return TRUE;
}

BOOL CWaveIn::QueueBuffers()
{
    try {
        m_Queued.reserve(kBuffers);
        while (m_pBuffer.size() < kBuffers)
            m_pBuffer.push_back(std::make_unique<WaveBlock>(m_dwBufferSize));
    } catch (const std::bad_alloc&) {
        LOG_ERROR("CWaveIn::Record() | m_pBuffer malloc Error!");
        return FALSE;
    }
    for (const auto& buffer : m_pBuffer) {
        if (const MMRESULT result = waveInPrepareHeader(m_hWaveIn, &buffer->header, sizeof(WAVEHDR)))
            LOG_ERROR("CWaveIn::Record() | WaveInPrepareHeader Error: Result:%d", result);
        if (const MMRESULT result = Queue(*buffer))
            LOG_ERROR("CWaveIn::Record() | WaveInAddBuffer Error: Result:%d", result);
    }
    return !m_Queued.empty();
}

MMRESULT CWaveIn::Queue(WaveBlock& buffer)
{
    // A reset hands back untouched buffers too, which must not look full from their last round.
    buffer.header.dwBytesRecorded = 0;
    buffer.header.dwFlags &= ~WHDR_DONE;
    const MMRESULT result = waveInAddBuffer(m_hWaveIn, &buffer.header, sizeof(WAVEHDR));
    if (result == MMSYSERR_NOERROR)
        m_Queued.push_back(&buffer);
    return result;
}

BOOL CWaveIn::StartDevice()
{
    if (const MMRESULT result = waveInStart(m_hWaveIn)) {
        LOG_ERROR("CWaveIn::Record() | WaveInStart Error: Result:%d", result);
        return FALSE;
    }
    LOG_INFO("CWaveIn::Record() | WaveInStart Success");
    return TRUE;
}

void CWaveIn::StopRecording()
{
    LOG_DEBUG("CWaveIn::StopRecording() | ");
    const DWORD caller = GetCurrentThreadId();
    Invoke([&] {
        LOG_INFO("CWaveIn::StopRecording() | m_bRecording == %s", m_bRecording ? "TRUE" : "FALSE");
        if (!m_bRecording)
            return;
        LOG_INFO("CWaveIn::StopRecording() | StopRecording ThreadID:%ld This:%d m_bRecording == FALSE",
                 caller, log_address(this));
        CloseDevice();
    });
}

void CWaveIn::CloseDevice()
{
    m_bRecording = FALSE;
    if (!m_hWaveIn)
        return;

    // A device that has been unplugged refuses every reset; keeping it would leave the recorder useless.
    if (const MMRESULT result = waveInReset(m_hWaveIn))
        LOG_ERROR("CWaveIn::StopRecording() | waveInReset() Error: Result:%d", result);
    else
        LOG_INFO("CWaveIn::StopRecording() | waveInReset() Success");
    WaitForDrain(
        [this] {
            OnWIM_DATA();
            return m_Queued.empty();
        },
        [](DWORD timeoutMs) { SkipMessage(MM_WIM_DATA, timeoutMs); });

    CleanAllBuffer();
    if (const MMRESULT result = waveInClose(m_hWaveIn.exchange(nullptr)))
        LOG_ERROR("CWaveIn::StopRecording() | waveInClose Failed. ErrorId:%d", result);
    else
        LOG_INFO("CWaveIn::StopRecording() | waveInClose Success");
}

void CWaveIn::CleanAllBuffer()
{
    LOG_DEBUG("CWaveIn::CleanAllBuffer() | ");
    for (int id = 0; id < std::ssize(m_pBuffer); ++id) {
        const MMRESULT result = waveInUnprepareHeader(m_hWaveIn, &m_pBuffer[id]->header, sizeof(WAVEHDR));
        if (result != MMSYSERR_NOERROR)
            LOG_ERROR("CWaveIn::StopRecording() | waveInUnprepareHeader Failed. BufferId:%d, Error Id:%d", id,
                      result);
        if (result == WAVERR_STILLPLAYING)
            Abandon(m_pBuffer[id]);
    }
    m_Queued.clear();
    m_pBuffer.clear();
}

void CWaveIn::OnThreadMessage(const MSG& message)
{
    if (message.message == MM_WIM_OPEN)
        OnWIM_OPEN();
    else if (message.message == MM_WIM_DATA)
        OnWIM_DATA();
    else if (message.message == MM_WIM_CLOSE)
        OnWIM_CLOSE();
}

void CWaveIn::OnWIM_OPEN()
{
    LOG_DEBUG("CWaveIn::OnWIM_OPEN() | ");
}

void CWaveIn::OnWIM_CLOSE()
{
    LOG_DEBUG("CWaveIn::OnWIM_CLOSE() | ");
}

void CWaveIn::OnWIM_DATA()
{
    LOG_TRACE("CWaveIn::OnWIM_DATA() | ");
    // One round at most, so that a stop gets its turn even when the callback is slower than the device.
    for (auto left = m_Queued.size(); left > 0 && m_Queued.front()->IsDone(); --left) {
        WaveBlock& buffer = *m_Queued.front();
        m_Queued.erase(m_Queued.begin());
        const WAVEHDR& header = buffer.header;
        if (header.dwBytesRecorded == m_dwBufferSize) {
            HandOn(buffer);
        } else if (m_bRecording) {
            LOG_INFO("{");
            LOG_INFO("\tdwBufferLength:%ld", header.dwBufferLength);
            LOG_INFO("\tdwBytesRecorded:%ld", header.dwBytesRecorded);
            LOG_INFO("\tdwFlags:0X%lx", header.dwFlags);
            LOG_INFO("}");
        }
    }
}

void CWaveIn::HandOn(WaveBlock& buffer)
{
    if (WavInCallBack)
        run_guarded("WavInCallBack", [&] { WavInCallBack(buffer.data.data(), m_dwBufferSize, m_pUser); });
    LOG_DEBUG("CWaveIn::OnWIM_DATA() | m_bRecording:%d, WavInCallBack(%d, %ld, %d)", m_bRecording,
              log_address(buffer.data.data()), m_dwBufferSize, log_address(m_pUser));
    if (!m_bRecording)
        return;

    const MMRESULT result = Queue(buffer);
    LOG_TRACE("CWaveIn::OnWIM_DATA() |  ThreadID:%ld This:%d m_bRecording == TRUE, waveInAddBuffer(%d, %d)",
              m_ThreadID, log_address(this), log_address(m_hWaveIn), log_address(&buffer.header));
    if (result != MMSYSERR_NOERROR)
        LOG_ERROR("CWaveIn::OnWIM_DATA() | waveInAddBuffer Error Result:%d", result);
}
