// Runs the current test a second time in a process of its own, for what one process cannot show.
#pragma once

#include <string>

/// A command for Shell() that runs the current test with ChildRole() answering `role`, and fails when it
/// does.
std::string ChildCommand(const std::string& role);
/// Empty unless this process was started by a ChildCommand().
std::string ChildRole();
