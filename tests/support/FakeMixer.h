// A mixer with a boost and an input selector, which Wine's does not have.
#pragma once

#include "support/ImportPatch.h"

#include <mmsystem.h>

#include <list>
#include <string>
#include <vector>

/// While it lives it answers for every mixer id in `module`: the test program, or a DLL it has loaded.
/// It starts with speakers and with a recording destination fed by a line input, a microphone and a CD,
/// chosen by a multiplexer, which keeps one of them on whatever is written, or by a mixer, which keeps what
/// is written.
class FakeMixer {
public:
    struct Control {
        DWORD type;
        std::wstring name;
        std::vector<DWORD> values; // for a selector, one for each source
    };
    struct Line {
        DWORD type;
        std::wstring name;
        std::vector<Control> controls;
    };

    explicit FakeMixer(HMODULE module = nullptr);
    ~FakeMixer();

    Line& Speakers() { return lines[0]; }
    Line& Recording() { return lines[1]; }
    Line& Microphone() { return lines[3]; }
    DWORD& SpeakerVolume() { return Speakers().controls.at(0).values[0]; }
    DWORD& MicVolume() { return Microphone().controls.at(0).values[0]; }
    DWORD& Boost() { return Microphone().controls.at(1).values[0]; }
    Control& Selector() { return Recording().controls.at(1); }

    std::vector<Line> lines; // the two destinations, then the recording sources
    int openHandles = 0;

private:
    std::list<ImportPatch> m_patches;
};
