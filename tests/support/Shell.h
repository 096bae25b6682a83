// Runs the machine's own tools (sox, ffmpeg, mpg123) from under Wine, as independent writers and readers.
#pragma once

#include "support/Files.h"

/// Runs a shell command in `folder` and waits for it. True when it succeeded.
[[nodiscard]] bool Shell(const TempFolder& folder, const std::string& command);
