#pragma once
// The reset of what the forms layer keeps between calls: the pickers and editors that later
// subsystems register in gFormServices().

// Back to a fresh process (tests).
void ResetFormsState();
