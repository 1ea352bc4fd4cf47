#pragma once
// How a record field is treated by its ADO data type: number, date, flag or other
// (GetFieldKind and StrToBool live with the data layer's field conversions).

#include "FieldConv.h"

inline bool IsNumberField(int adoType) { return GetFieldKind(adoType) == 1; }
inline bool IsDateField(int adoType) { return GetFieldKind(adoType) == 2; }
