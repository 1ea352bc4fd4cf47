/*
 * Clears the form services, the EquipFigure() pointer and the input dialog runner.
 */
#include "FormsState.h"

#include "EquipFigure.h"
#include "FormHosts.h"
#include "mdlDoc.h"

void ResetFormsState()
{
    ResetFormServices();
    EquipFigure() = nullptr;
    SetInputDialogRunner(nullptr);
}
