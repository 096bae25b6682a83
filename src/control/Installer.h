// Self-installation: the control is registered from a copy in the common files folder.
#pragma once

class COleObjectFactory;

/// Installs this module and has the copy register itself, unless the same version or a newer one is
/// registered already. False, with a log line, when that fails.
bool InstallModule(const COleObjectFactory& controlFactory);
