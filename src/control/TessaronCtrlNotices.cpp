// The devices' callbacks. They run on the devices' threads, so they only copy what they have into a notice.
//
// Whoever stops a device delivers the notices before starting it again. A notice therefore always belongs to
// the playback or the take that the control's state describes.
#include "control/TessaronCtrl.h"

void CTessaronCtrl::BufferPlayEnd(long, long, void* pUser)
{
    LOG_TRACE("CTessaronCtrl::BufferPlayEnd() | ");
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    run_guarded("CTessaronCtrl::BufferPlayEnd()",
                [=] { self->m_Notices.Post([self] { self->OnBlockPlayed(); }); });
}

void CTessaronCtrl::EndOfPlaying(void* pUser)
{
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    run_guarded("CTessaronCtrl::EndOfPlaying()",
                [=] { self->m_Notices.Post([self] { self->OnPlaybackEnded(); }); });
}

void CTessaronCtrl::RealTimeBufferPlayEnd(char* pData, unsigned long dwBytes, long, unsigned long,
                                          void* pUser)
{
    LOG_TRACE("CTessaronCtrl::RealTimeBufferPlayEnd() | ");
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    run_guarded("CTessaronCtrl::RealTimeBufferPlayEnd()", [=] {
        self->m_Notices.Post(
            [self, played = Bytes(pData, pData + dwBytes)] { self->AssembleBlocks(played); });
    });
}

void CTessaronCtrl::EndOfStream(void* pUser)
{
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    run_guarded("CTessaronCtrl::EndOfPlaying()",
                [=] { self->m_Notices.Post([self] { self->OnStreamEnded(); }); });
}

void CTessaronCtrl::OnStereoSoundIn(char* pData, unsigned long dwBytes, void* pUser)
{
    if (dwBytes == 0)
        return;
    auto* self = static_cast<CTessaronCtrl*>(pUser);
    run_guarded("CTessaronCtrl::OnStereoSoundIn()", [=] {
        self->m_Notices.Post(
            [self, frames = Bytes(pData, pData + dwBytes)] { self->TakeStereoBlock(frames); });
    });
}
