// Writes a cached picture to disk, for looking into a paint that goes wrong.
#pragma once

#include <windows.h>

#include <string>

/// Writes a BMP file. False when there is no bitmap or the file cannot be written.
bool SaveBitmapToFile(const std::string& path, HBITMAP bitmap);
