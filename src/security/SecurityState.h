#pragma once
// The reset of everything the rights layer keeps between calls: the operator's rights, the
// allowed warehouses, the secret fields and the hooks installed here (secret-field chooser,
// grid exporter, the grid layer's services). The operator himself is a fact of the run (RunValues.h).

// Back to a fresh process (tests).
void ResetSecurityState();
