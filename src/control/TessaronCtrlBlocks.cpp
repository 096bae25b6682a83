// The way of a block of record data into the store, past the host, and the host's ways of reading it back.
#include "control/TessaronCtrl.h"

#include "control/HostArray.h"
#include "control/StreamHeader.h"
#include "util/AudioLevel.h"
#include "util/Saturate.h"
#include "util/Variant.h"

namespace {

constexpr long kBlocksPerEnergyEvent = 5;

std::vector<std::uint8_t> Channel(std::span<const std::uint8_t> frames, std::size_t sampleBytes, int channel)
{
    std::vector<std::uint8_t> samples(frames.size() / 2);
    for (std::size_t at = 0; at + sampleBytes <= samples.size(); at += sampleBytes)
        std::copy_n(&frames[2 * at + channel * sampleBytes], sampleBytes, &samples[at]);
    return samples;
}

/// The arguments of a channel event. The host may change both.
struct ChannelData {
    explicit ChannelData(std::span<const std::uint8_t> samples)
        : array(samples.size()), length(samples.size())
    {
        array.set_data(samples.data(), samples.size());
    }

    lw_variant array;
    long length;
};

} // namespace

/// The left channel is recorded; the right one only goes to the host.
void CTessaronCtrl::TakeStereoBlock(std::span<const std::uint8_t> frames)
{
    const std::size_t sampleBytes = Store().GetRecordDataFormat().nBlockAlign;
    const Bytes left = Channel(frames, sampleBytes, 0);
    Bytes right = Channel(frames, sampleBytes, 1);
    if (m_bTwoChannelTake)
        return OfferBothChannels(left, std::move(right));

    m_Notices.RunUnbroken(
        m_RecorderNotice, [&] { AssembleBlocks(left); },
        [this, right = std::move(right)] {
            ChannelData data(right);
            FireEvent(kEventRightChannelDataComing, &data.array.get(), data.length);
        });
}

/// What the host leaves of the left channel is recorded.
void CTessaronCtrl::OfferBothChannels(const Bytes& left, Bytes right)
{
    const auto offered = std::make_shared<ChannelData>(left);
    const auto offerLeft = [&] {
        FireEvent(kEventLeftChannelDataComingCanChange, &offered->array.get(), &offered->length);
    };
    const auto keepLeft = [this, offered] {
        const CHostArray kept(&offered->array.get());
        AssembleBlocks(kept.Bytes().first(std::clamp(offered->length, 0L, kept.Size())));
    };
    m_Notices.RunUnbroken(
        m_RecorderNotice, [&] { HandToHost(m_RecorderNotice, offerLeft, keepLeft); },
        [this, right = std::move(right)] {
            ChannelData data(right);
            FireEvent(kEventRightChannelDataComingCanChange, &data.array.get(), &data.length);
        });
}

/// Runs `show`, in which the host holds a block and may change it, then `store`, which keeps the block as the
/// host left it, as work of `device`. What a call from `show` has left for after the block, such as the end
/// of the take, runs once the outermost block that was handed over is stored.
void CTessaronCtrl::HandToHost(CNoticeQueue::CStanding& device, const CNoticeQueue::Notice& show,
                               CNoticeQueue::Notice store)
{
    {
        ++m_nBlocksHanded;
        const scope_exit stored([this] { --m_nBlocksHanded; });
        m_Notices.RunUnbroken(
            device,
            [&] {
                ++m_nBlocksInHand;
                const scope_exit back([this] { --m_nBlocksInHand; });
                show();
            },
            std::move(store));
    }
    if (m_nBlocksHanded == 0)
        FinishAfterBlock();
}

/// Unless a handler of the block has ended the take meanwhile; a Clean drops whatever there is.
void CTessaronCtrl::FinishAfterBlock()
{
    const AfterBlock owed = std::exchange(m_nAfterBlock, AfterBlock::Nothing);
    if (owed != AfterBlock::Clean && m_nAfterBlockTake != m_nTake)
        return;
    switch (owed) {
    case AfterBlock::Nothing:
        break;
    case AfterBlock::Deliver:
        m_Notices.Deliver(TakeNotice());
        break;
    case AfterBlock::End:
        EndTake();
        break;
    case AfterBlock::Clean:
        Clean();
        break;
    }
}

void CTessaronCtrl::AssembleBlocks(std::span<const std::uint8_t> data)
{
    m_BlockAssembly.Append(data);
    while (m_BlockAssembly.Holds(Store().GetRecordBlockBytes()))
        DrawFromBuffer(m_BlockAssembly.Take(Store().GetRecordBlockBytes()));
}

CTessaronCtrl::Bytes CTessaronCtrl::PadToBlock(Bytes data)
{
    const std::uint8_t silence = Store().GetRecordDataFormat().wBitsPerSample == 8 ? 128 : 0;
    data.resize(Store().GetRecordBlockBytes(), silence);
    return data;
}

/// Takes one block. The last of a take may be short.
void CTessaronCtrl::DrawFromBuffer(Bytes data)
{
    const long nBytes = data.size();
    const auto block = std::make_shared<Bytes>(PadToBlock(std::move(data)));
    const auto showToHost = [&] {
        if (const SoundInCallBack callback = m_pSoundInCallBack)
            CallHost([&] { callback(reinterpret_cast<char*>(block->data()), nBytes, 0, this); });
    };
    HandToHost(TakeNotice(), showToHost, [this, block, nBytes] { StoreBlock(*block, nBytes); });
}

void CTessaronCtrl::StoreBlock(Bytes block, long nBytes)
{
    const std::span data = std::span(block).first(nBytes);
    const int clipped = MeasureBlock(data);
    const bool bDrawn = GetIsDrawWav() == 1;
    if (bDrawn)
        std::fill_n(block.begin(), StreamHeaderLength(block), 0);
    if (Store().AddBufferToVector(block) != kOk) {
        LOG_ERROR("CTessaronCtrl::DrawFromBuffer() | new pbufferData Error");
        return;
    }
    m_CutOffBuffer.push_back(clipped);

    CreepThumb();
    m_draw.SetBufferZoomFactor();
    if (bDrawn)
        m_draw.AddRealTimeData(data.data(), nBytes);
    UpdateDisplay();

    const long blocks = Store().GetBuffNums();
    m_Notices.RunUnbroken(
        TakeNotice(), [&] { FireEvent(kEventNewDataComing, blocks); },
        [this, blocks] {
            if (blocks % kBlocksPerEnergyEvent == 0)
                FireEvent(kEventNewDataEnergy);
        });
}

/// Feeds the level to the property and to the gain control. The number of clipped samples.
int CTessaronCtrl::MeasureBlock(std::span<const std::uint8_t> data)
{
    const WAVEFORMATEX format = Store().GetRecordDataFormat();
    int clipped = 0;
    const float level =
        CalcAudioEnergy(data.data(), data.size(), format.wBitsPerSample, m_CutoffLevel, &clipped);
    m_CurAudioEnergy = level;
    m_pAGC->AddFrameEnergy(level, saturate<UINT>(data.size() * 1000.0 / format.nAvgBytesPerSec),
                           m_WaveInMixerDevId);
    return clipped;
}

// A take has no known length, so its thumb only shows movement: a pixel a block, over the track's right half.
void CTessaronCtrl::CreepThumb()
{
    const RECT track = m_draw.GetScrollRect();
    const RECT thumb = m_draw.GetScrollBarRect();
    const long width = Width(track) / 8;
    const long left = thumb.left + 1 + width > track.right ? track.left + Width(track) / 2 : thumb.left + 1;
    m_draw.SetScrollBarRect({left, thumb.top, left + width, thumb.bottom});
}

void CTessaronCtrl::SetSoundInCallBack(UINT* pFunPtr)
{
    LOG_DEBUG("CTessaronCtrl::SetSoundInCallBack(pFunPtr:0X%x) | ", log_address(pFunPtr));
    m_pSoundInCallBack = reinterpret_cast<SoundInCallBack>(pFunPtr);
}

long CTessaronCtrl::GetBufferData(long buffNo, char* buffData)
{
    LOG_DEBUG("CTessaronCtrl::GetBufferData(buffNo:%ld) | ", buffNo);
    if (!m_bIsRecording)
        return kNoData;
    if (buffNo < 0 || buffNo >= Store().GetBuffNums()) {
        LOG_ERROR("CTessaronCtrl::GetBufferData: buf No.%ld Invalid!\n", buffNo);
        return kNoData;
    }
    if (!buffData) {
        LOG_ERROR("CTessaronCtrl::GetBufferData: Null Pointer!\n");
        return kNoData;
    }
    const std::size_t bytes = Store().GetRecordBlockBytes();
    return m_draw.GetBuffData({reinterpret_cast<std::uint8_t*>(buffData), bytes}, buffNo, 1);
}

long CTessaronCtrl::GetRecData(long buffNo, VARIANT* buffData)
{
    LOG_TRACE("CTessaronCtrl::GetRecData(buffNo:%ld, buffData:0X%x) | ", buffNo, log_address(buffData));
    if (!m_bIsRecording && !m_bHasRecordedData)
        return kNoData;
    if (buffNo < 0 || buffNo >= Store().GetBuffNums()) {
        LOG_ERROR("CTessaronCtrl::GetRecData: buf No.%ld Invalid!\n", buffNo);
        return kNoData;
    }
    const CHostArray target(buffData);
    if (!target)
        return kNullPointer;
    if (target.Size() < Store().GetRecordBlockBytes())
        return kBufferTooSmall;
    return m_draw.GetBuffData(target.Bytes(), buffNo, 1);
}

// Hosts size their buffer for GetBufferData() by this, so it is never less than a block that is held.
long CTessaronCtrl::GetRecBufferSize()
{
    LOG_TRACE("CTessaronCtrl::GetRecBufferSize() | ");
    return m_bIsRecording || m_bHasRecordedData ? std::max(m_nRecBufferSize, Store().GetRecordBlockBytes())
                                                : m_nRecBufferSize;
}

long CTessaronCtrl::GetCutoffSampleNum(long nBuffNum)
{
    LOG_TRACE("CTessaronCtrl::GetCutoffSampleNum() | ");
    const long size = m_CutOffBuffer.size();
    if (nBuffNum >= 1 && nBuffNum <= size)
        return m_CutOffBuffer[nBuffNum - 1];
    LOG_WARN("CTessaronCtrl::GetCutoffSampleNum() | Index num is invalid. nBuffNum[%ld] is large than "
             "CutOffBuffer's size[%ld]",
             saturate(nBuffNum - 1LL), size);
    return kFailed;
}
