#pragma once
// The reset of what the goods layer keeps between calls: the cached warehouse list of the
// stock functions.

// Back to a fresh process (tests).
void ResetGoodsState();
