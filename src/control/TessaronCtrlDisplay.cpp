// The colours and display switches, the tags and the About box.
#include "control/TessaronCtrl.h"

#include "res/Resource.h"

#include <cstdlib>

// A new colour shows at the next paint that redraws the background.
#define COLOR_PROPERTY(Accessor, color)                                                                      \
    OLE_COLOR CTessaronCtrl::Get##Accessor()                                                                 \
    {                                                                                                        \
        LOG_DEBUG("CTessaronCtrl::Get" #Accessor "() | ");                                                   \
        return m_Colors.color;                                                                               \
    }                                                                                                        \
    void CTessaronCtrl::Set##Accessor(OLE_COLOR newVal)                                                      \
    {                                                                                                        \
        LOG_DEBUG("CTessaronCtrl::Set" #Accessor "() | ");                                                   \
        SetProperty(m_Colors.color, newVal);                                                                 \
    }

COLOR_PROPERTY(ClrWavForm, clrWavForm)
COLOR_PROPERTY(ClrDivider, clrDivider)
COLOR_PROPERTY(ClrHScrollBar, clrHScrollBar)
COLOR_PROPERTY(ClrScaleLine, clrScaleLine)
COLOR_PROPERTY(ClrScale, clrScale)
COLOR_PROPERTY(BkclrScale, bkclrScale)
COLOR_PROPERTY(BkclrPanel, bkclrPanel)
COLOR_PROPERTY(BkclrDrawWav, bkclrDrawWav)
COLOR_PROPERTY(BkclrHScroll, bkclrHScroll)
COLOR_PROPERTY(clrSelectWavForm, clrSelectWavForm)
COLOR_PROPERTY(clrSelectBkg, clrSelectBkg)

long CTessaronCtrl::GetIsHideVScaleBar()
{
    LOG_DEBUG("CTessaronCtrl::GetIsHideVScaleBar() | ");
    return m_IsHideVScaleBar;
}

void CTessaronCtrl::SetIsHideVScaleBar(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetIsHideVScaleBar() | ");
    SetProperty(m_IsHideVScaleBar, newVal);
    m_draw.m_bHideVScale = newVal != 0;
    UpdateDisplay();
}

long CTessaronCtrl::GetIsHideHScaleBar()
{
    LOG_DEBUG("CTessaronCtrl::GetIsHideHScaleBar() | ");
    return m_IsHideHScaleBar;
}

void CTessaronCtrl::SetIsHideHScaleBar(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetIsHideHScaleBar() | ");
    SetProperty(m_IsHideHScaleBar, newVal);
    m_draw.m_bHideHScale = newVal != 0;
    UpdateDisplay();
}

long CTessaronCtrl::GetIsHideMouse()
{
    LOG_DEBUG("CTessaronCtrl::GetIsHideMouse() | ");
    return m_IsHideMouse;
}

void CTessaronCtrl::SetIsHideMouse(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetIsHideMouse() | ");
    SetProperty(m_IsHideMouse, newVal == 0 || newVal == 1 ? newVal : m_IsHideMouse);
}

long CTessaronCtrl::GetIsDrawWav()
{
    LOG_TRACE("CTessaronCtrl::GetIsDrawWav() | ");
    return m_IsDrawWav;
}

void CTessaronCtrl::SetIsDrawWav(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetIsDrawWav() | ");
    SetProperty(m_IsDrawWav, newVal);
}

long CTessaronCtrl::GetIsShowTagBar()
{
    LOG_DEBUG("CTessaronCtrl::GetIsShowTagBar() | ");
    return m_IsShowTagBar;
}

void CTessaronCtrl::SetIsShowTagBar(long newVal)
{
    LOG_DEBUG("CTessaronCtrl::SetIsShowTagBar() | ");
    SetProperty(m_IsShowTagBar, newVal);
}

/// On success `taginfo` becomes the new tag's handle.
long CTessaronCtrl::AppendOneTagInfo(std::string& taginfo)
{
    LOG_DEBUG("CTessaronCtrl::AppendOneTagInfo(taginfo:0X%x, len:%d )", log_address(taginfo.data()),
              taginfo.size());
    if (!m_bIsFileLoaded) {
        LOG_ERROR("CTessaronCtrl::AppendOneTagInfo() not load file");
        return kNoFileForTag;
    }
    DoInvalidate();
    return m_TagManager.AppendTagInfo(taginfo);
}

long CTessaronCtrl::DeleteOneTag(const std::string& taginfo)
{
    LOG_DEBUG("CTessaronCtrl::DeleteOneTag(taginfo:0X%x)", log_address(taginfo.data()));
    DoInvalidate();
    return m_TagManager.RemoveTag(std::strtoul(taginfo.c_str(), nullptr, 16));
}

long CTessaronCtrl::ClearAllTag()
{
    LOG_DEBUG("CTessaronCtrl::ClearAllTag()");
    DoInvalidate();
    return m_TagManager.RemoveAll();
}

void CTessaronCtrl::AboutBox()
{
    LOG_DEBUG("CTessaronCtrl::AboutBox() | ");
    ShowDialog(IDD_ABOUTBOX);
}
