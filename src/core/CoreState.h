#pragma once
// The reset of everything the core layer keeps between calls: the run's facts (gRun(),
// "SysInfo.ini"), the registry and settings paths, the pending error, and the hooks and
// services that higher layers install here (business-option reader, toolbar pictures, file
// dialogs, tray icons, printers).

// Back to a fresh process (tests).
void ResetCoreState();
