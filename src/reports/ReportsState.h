#pragma once
// Back to a fresh process for the report layer: the reminder marks, the reminder window's
// one-time notice and the registered stocktake fill (tests).
void ResetReportsState();
