#pragma once

// What the program sets for its process before anything else runs: the local time zone read
// once, freed memory kept for the next list instead of handed back to the system, and the
// local engine's set-up (SetEngineDefaults).
void SetProcessDefaults();

// The local engine's process-wide set-up, which holds only before its first connection: it
// keeps no statistics of its memory, whose global lock every allocation of every connection
// takes (connections reading side by side waited on it more than they read). Made once, from
// SetProcessDefaults and before the first connection a DbAdo opens.
void SetEngineDefaults();
