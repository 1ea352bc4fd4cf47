/*
 * Keeps one callback slot for the whole program, empty until assigned.
 */
#include "EquipFigure.h"

EquipFigureFn &EquipFigure()
{
    static EquipFigureFn figure;
    return figure;
}
