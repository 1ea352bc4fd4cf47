#include "FormsState.h"

#include "FormHosts.h"
#include "mdlDoc.h"

void ResetFormsState()
{
    ResetFormServices();
    SetInputDialogRunner(nullptr);
}
