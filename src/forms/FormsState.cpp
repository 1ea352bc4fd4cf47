#include "FormsState.h"

#include "FormHosts.h"

void ResetFormsState() { ResetFormServices(); }
