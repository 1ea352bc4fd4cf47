/*
 * Resets the goods layer by forwarding to the stock functions' cache reset.
 */
#include "GoodsState.h"

#include "mdlMtlStock.h"

void ResetGoodsState() { ResetMtlStockCache(); }
