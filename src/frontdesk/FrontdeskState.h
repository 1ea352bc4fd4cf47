#pragma once
// Back to a fresh process for the front desk: the rate-type cache (tests).
void ResetFrontdeskState();
