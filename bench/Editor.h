// The control in a window with a 1000-pixel wave, and what the benchmark has it do.
#pragma once

#include "support/Control.h"

#include <random>
#include <stdexcept>

/// Whatever fails throws, so that no failure is timed as quick work.
class Editor {
public:
    /// Editors with different `place` numbers do not hide each other, which would spare one its painting.
    Editor(const TempFolder& temp, int place);

    template <class... Arguments>
    void Call(const char* method, const Arguments&... arguments)
    {
        if (const long result = m_control(method, arguments...))
            throw std::runtime_error(std::string(method) + " answered " + std::to_string(result));
    }

    /// Closes the file, if one is open.
    void Close();
    /// Delete or paste a tenth of a second, anywhere in the file.
    void Delete();
    void Paste();

    /// Returns when the window is up to date.
    void Paint();
    /// Gives the wave another colour, so that no picture that the control has kept will do.
    void Recolor();
    /// Throws unless the window shows a wave, in its present colour.
    void CheckPicture();

private:
    long AnyTime();

    Control m_control;
    const HostBytes m_clip;
    std::mt19937 m_random;
    COLORREF m_color;
};
