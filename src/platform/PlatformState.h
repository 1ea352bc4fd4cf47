#pragma once
// The reset of what the platform layer keeps between calls: the fixed clock and the grid's
// display formatter. The installation folder, the registry file, the message service and the
// launcher's recording belong to whoever set them up (the program's start, a test's TestEnv)
// and stay.

// Back to a fresh process (tests).
void ResetPlatformState();
