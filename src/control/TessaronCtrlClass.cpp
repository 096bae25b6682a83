// What containers need of the class: its factory, its registration and its persisted properties.
#include "control/TessaronCtrl.h"

#include "res/Resource.h"

namespace {

constexpr long kPersistedVersion = 0x00010000;

constexpr struct {
    const wchar_t* name;
    OLE_COLOR ViewColors::*color;
    OLE_COLOR fallback;
} kPersistedColors[] = {
    {L"clrWavForm", &ViewColors::clrWavForm, 0xABF01C},
    {L"clrDivider", &ViewColors::clrDivider, 0x2626A4},
    {L"bkclrScale", &ViewColors::bkclrScale, 0x515151},
    {L"clrHScrollBar", &ViewColors::clrHScrollBar, 0xABF01C},
    {L"bkclrPanel", &ViewColors::bkclrPanel, 0x92A2AA},
    {L"bkclrDrawWav", &ViewColors::bkclrDrawWav, 0},
    {L"bkclrHScroll", &ViewColors::bkclrHScroll, 0},
    {L"clrScaleLine", &ViewColors::clrScaleLine, 0x4F2C04},
    {L"clrScale", &ViewColors::clrScale, 0xFFFFFF},
    {L"clrSelectWavForm", &ViewColors::clrSelectWavForm, 0},
    {L"clrSelectBkg", &ViewColors::clrSelectBkg, 0xFFFFFF},
};

} // namespace

HRESULT CTessaronCtrl::CTessaronCtrlFactory::OnCreateObject(IUnknown* outer, REFIID iid, void** out)
{
    return Publish(std::make_unique<CTessaronCtrl>(), outer, iid, out);
}

bool CTessaronCtrl::CTessaronCtrlFactory::UpdateRegistry(bool bRegister)
{
    if (!bRegister)
        return UnregisterServerClass();
    return RegisterControlClass({IDS_TESSARON, IDB_TESSARON, kMiscStatus, LIBID_TESSARONLib, L"1.0"});
}

UINT CTessaronCtrl::GetUserTypeNameID() const
{
    return IDS_TESSARON;
}

// The order is that of saved streams.
void CTessaronCtrl::DoPropExchange(CPropExchange& exchange)
{
    LOG_DEBUG("CTessaronCtrl::DoPropExchange() | ");
    exchange.ExchangeVersion(kPersistedVersion);
    COleControl::DoPropExchange(exchange);
    for (const auto& [name, color, fallback] : kPersistedColors)
        PX_Color(exchange, name, m_Colors.*color, fallback);

    // The view follows these two only when the host sets the properties.
    PX_Bool(exchange, L"IsHideVScaleBar", m_IsHideVScaleBar, false);
    PX_Bool(exchange, L"IsHideHScaleBar", m_IsHideHScaleBar, false);
}

void CTessaronCtrl::OnResetState()
{
    LOG_DEBUG("CTessaronCtrl::OnResetState() | ");
    COleControl::OnResetState();
}
