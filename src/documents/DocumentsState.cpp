/*
 * Hands the reset on to ResetDocServices; nothing is kept here.
 */
#include "DocumentsState.h"

#include "DocServices.h"

void ResetDocumentsState() { ResetDocServices(); }
