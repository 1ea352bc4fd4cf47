#pragma once
// Back to a fresh process for the front desk: the rate-type cache, the settlement's step
// hook and the technician busy flag (tests).
void ResetFrontdeskState();
