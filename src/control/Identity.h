// The identifiers under which hosts know the control. res/Tessaron.idl states them too.
#pragma once

#include <windows.h>

inline constexpr GUID LIBID_TESSARONLib{
    0x0e985b02, 0x0f1f, 0x4add, {0xab, 0x23, 0xbf, 0x32, 0xa0, 0x33, 0x08, 0xff}};
inline constexpr IID IID_DTessaron{
    0x30e140e4, 0x3741, 0x4697, {0x98, 0xe1, 0x42, 0xd4, 0xb5, 0x14, 0x18, 0x59}};
inline constexpr IID IID_DTessaronEvents{
    0xda5314ec, 0x7769, 0x4aa3, {0x96, 0x46, 0x4f, 0x6b, 0xc3, 0x99, 0xc8, 0x74}};
inline constexpr CLSID CLSID_Tessaron{
    0x15893b3c, 0x02bb, 0x4802, {0x89, 0xbc, 0xa7, 0xb5, 0x5f, 0xed, 0x0d, 0x44}};
inline constexpr CLSID CLSID_TessaronPropPage{
    0x220cc8d6, 0xa36e, 0x4328, {0xac, 0x06, 0xc3, 0xc8, 0x64, 0xbd, 0x89, 0xa1}};

enum TessaronEvent : LONG {
    kEventEndPlay = 1,
    kEventChangeSelPos = 2,
    kEventChangeShowPos = 3,
    kEventMessage = 4,           // never fired
    kEventProgressIndicator = 5, // never fired
    kEventValidShowRange = 6,    // never fired
    kEventNewDataComing = 7,
    kEventIsPCM = 8,
    kEventNewDataEnergy = 9,
    kEventRightChannelDataComing = 10,
    kEventLeftChannelDataComingCanChange = 11,  // not in the type library
    kEventRightChannelDataComingCanChange = 12, // not in the type library
};
