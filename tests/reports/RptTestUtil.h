#pragma once
// Shared helpers of the analysis tests: the grid and table fixtures and the error log.

#include "ErrLogFile.h"
#include "GridTables.h"

namespace RptTest
{
using GridTables::Column;
using GridTables::CreateTable;
using GridTables::MakeGrid;
inline void EnableLog() { ErrLogFile::Enable(); }
inline QString LogText() { return ErrLogFile::Text(); }
}
