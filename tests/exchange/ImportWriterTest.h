#pragma once
// The import tests' own pieces (tst_importwriter.cpp and its neighbours tst_import*.cpp): the
// scratch tables an import writes into, a filled preview grid, its data rows, and a count of
// the rows stored.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "TestDb.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "FieldConv.h"
#include "WindowOpeners.h"
#include "clsExcel.h"
#include "dlgImpData.h"
#include "frmDocument.h"
#include "mdlImpData.h"
#include "mdlSoftParm.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTemporaryDir>

namespace ImportWriterTest
{
inline bool makeTables(DbAdo &db)
{
    return db.ExecuteSql("Create Table T_Imp (ID int primary key, ObjID int, GroupID int, Code varchar(20), "
                         "Name varchar(50), Qty float, BDate Timestamp, Note varchar(50), Num int)")
           && db.ExecuteSql("Create Unique Index ux_T_Imp_Code On T_Imp (Code)")
           && db.ExecuteSql("Create Table T_ImpGroup (ID int primary key, OrderNo int, Name varchar(50))")
           && db.ExecuteSql("Insert Into T_ImpGroup (ID, OrderNo, Name) Values (7, 1, 'Spa')");
}

// A preview grid: header row, matching row, then the rows; columns keyed as given.
inline void fill(FlexGrid &g, const QStringList &keys, const QList<QStringList> &rows)
{
    FillImportGrid(g, rows, {});
    for (int c = 0; c < keys.size(); ++c)
        g.SetColKey(c + 1, keys[c]);
}

inline QList<int> dataRows(const FlexGrid &g) { return ChooseImportRows(g, false); }

inline int count(DbAdo &db, const QString &where = QStringLiteral("1=1"))
{
    const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From T_Imp Where ") + where);
    return rs ? Vb::CLng(rs->Value(0)) : -1;
}
}  // namespace ImportWriterTest
