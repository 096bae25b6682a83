// The devices' callbacks. They run on the devices' threads, so they only leave what they have where the
// control's thread reads it, in memory made before the device started, and wake that thread. Nothing there
// allocates, so no notice can be lost for want of memory.
//
// Whoever stops a device delivers that device's notice, and the work begun ahead of it, before starting it
// again. A notice therefore always belongs to the playback or the take that the control's state describes.
// The other devices' notices wait for the message loop: they still run, and behind a handler slower than
// their blocks the call would never return.
#include "control/TessaronCtrl.h"

namespace {

// Room for this much of a take or a stream, however small its blocks, while the control's thread is busy.
constexpr std::size_t kRingBytes = 4 << 20;
// And for a few of the longest blocks, which are seconds each.
constexpr std::size_t kMinRingBlocks = 8;

std::span<const std::uint8_t> Unsigned(std::span<const char> block)
{
    return {reinterpret_cast<const std::uint8_t*>(block.data()), block.size()};
}

} // namespace

void CTessaronCtrl::ResetRing(CBlockRing& ring, std::size_t blockBytes)
{
    ring.Reset(blockBytes, std::max(kMinRingBlocks, kRingBytes / std::max<std::size_t>(blockBytes, 1)));
}

void CTessaronCtrl::BufferPlayEnd(long, long, void* pUser)
{
    LOG_TRACE("CTessaronCtrl::BufferPlayEnd() | ");
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    ++self->m_nBlocksPlayed;
    self->m_PlayerNotice.Post();
}

void CTessaronCtrl::EndOfPlaying(void* pUser)
{
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    self->m_bPlaybackEndOwed = true;
    self->m_PlayerNotice.Post();
}

void CTessaronCtrl::RealTimeBufferPlayEnd(char* pData, unsigned long dwBytes, long, unsigned long,
                                          void* pUser)
{
    LOG_TRACE("CTessaronCtrl::RealTimeBufferPlayEnd() | ");
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    if (!self->m_StreamedBlocks.Put({pData, dwBytes}))
        LOG_ERROR("CTessaronCtrl::RealTimeBufferPlayEnd() | a played block of %lu bytes is lost", dwBytes);
    self->m_StreamNotice.Post();
}

void CTessaronCtrl::EndOfStream(void* pUser)
{
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    self->m_bStreamEndOwed = true;
    self->m_StreamNotice.Post();
}

void CTessaronCtrl::OnStereoSoundIn(char* pData, unsigned long dwBytes, void* pUser)
{
    if (dwBytes == 0)
        return;
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    if (!self->m_RecordedBlocks.Put({pData, dwBytes}))
        LOG_ERROR("CTessaronCtrl::OnStereoSoundIn() | a recorded block of %lu bytes is lost", dwBytes);
    self->m_RecorderNotice.Post();
}

// The end is read first: whatever the device told before it is then in view too.
void CTessaronCtrl::TakePlayerNews()
{
    const bool bEnded = m_bPlaybackEndOwed.exchange(false);
    for (long blocks = m_nBlocksPlayed.exchange(0); blocks > 0; --blocks)
        OnBlockPlayed();
    if (bEnded)
        OnPlaybackEnded();
}

// One block a turn, with the notice queued again first when more wait: whoever delivers the queue meanwhile,
// a handler that stops the device for one, then takes the rest in order, and input gets its turn between.
// A last short block has a turn of its own too, so that its handlers find what those of the others do.
void CTessaronCtrl::TakeStreamNews()
{
    // Read first, so that every block played before the end is in the ring by now. The notice comes back
    // after every block, the last one too, since only a turn that finds no block may end the stream.
    const bool bEnded = m_bStreamEndOwed;
    const bool bTaken = m_StreamedBlocks.TakeOne([this](std::span<const char> block) {
        m_StreamNotice.PostAgain();
        AssembleBlocks(Unsigned(block));
    });
    // Inside a call that ends the stream, that call stores the rest and takes the end.
    if (bTaken || !bEnded || IsCollecting())
        return;
    if (m_BlockAssembly.Holds(1)) {
        m_StreamNotice.PostAgain();
        DrawFromBuffer(m_BlockAssembly.Take(Store().GetRecordBlockBytes()));
    } else {
        StopStream();
    }
}

void CTessaronCtrl::TakeRecorderNews()
{
    m_RecordedBlocks.TakeOne([this](std::span<const char> block) {
        if (m_RecordedBlocks.HasWaiting())
            m_RecorderNotice.PostAgain();
        TakeStereoBlock(Unsigned(block));
    });
}
