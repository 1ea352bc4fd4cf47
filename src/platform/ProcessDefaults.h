#pragma once

// What the program sets for its process before anything else runs: the local time zone read
// once, and freed memory kept for the next list instead of handed back to the system.
void SetProcessDefaults();
