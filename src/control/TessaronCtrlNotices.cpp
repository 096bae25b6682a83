// The devices' callbacks. They run on the devices' threads, so they only copy what they have into a notice.
//
// Whoever stops a device delivers the notices before starting it again. A notice therefore always belongs to
// the playback or the take that the control's state describes.
#include "control/TessaronCtrl.h"

void CTessaronCtrl::PostNotice(void* pUser, void (CTessaronCtrl::*handler)())
{
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    run_guarded("CTessaronCtrl::PostNotice()", [&] { self->m_Notices.Post(std::bind_front(handler, self)); });
}

/// With a copy of the data, which the device takes back when its callback returns.
void CTessaronCtrl::PostNotice(void* pUser, DataHandler handler, std::span<const char> data)
{
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    run_guarded("CTessaronCtrl::PostNotice()", [&] {
        self->m_Notices.Post(std::bind_front(handler, self, Bytes(data.begin(), data.end())));
    });
}

void CTessaronCtrl::BufferPlayEnd(long, long, void* pUser)
{
    LOG_TRACE("CTessaronCtrl::BufferPlayEnd() | ");
    PostNotice(pUser, &CTessaronCtrl::OnBlockPlayed);
}

void CTessaronCtrl::EndOfPlaying(void* pUser)
{
    PostNotice(pUser, &CTessaronCtrl::OnPlaybackEnded);
}

void CTessaronCtrl::RealTimeBufferPlayEnd(char* pData, unsigned long dwBytes, long, unsigned long,
                                          void* pUser)
{
    LOG_TRACE("CTessaronCtrl::RealTimeBufferPlayEnd() | ");
    PostNotice(pUser, &CTessaronCtrl::AssembleBlocks, {pData, dwBytes});
}

void CTessaronCtrl::EndOfStream(void* pUser)
{
    PostNotice(pUser, &CTessaronCtrl::OnStreamEnded);
}

void CTessaronCtrl::OnStereoSoundIn(char* pData, unsigned long dwBytes, void* pUser)
{
    if (dwBytes != 0)
        PostNotice(pUser, &CTessaronCtrl::TakeStereoBlock, {pData, dwBytes});
}
