#pragma once
// Back to a fresh process for the bill model: the member grade and discount type caches and
// the registered log user (tests).
void ResetBillsState();
