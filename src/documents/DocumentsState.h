#pragma once
// The reset of what the document windows keep between calls: the services that the start-up
// wiring registers for them.

// Back to a fresh process (tests).
void ResetDocumentsState();
