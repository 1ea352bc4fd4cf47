#pragma once
// The typed-list editor on a test account set: a list of the test's own (groups, items, the
// columns of a wage table, the wage sets), reading back what was stored, cells typed as the
// user types them, and a main window that finds the windows shown.

#include "DbAdo.h"
#include "FakeMainWindow.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "dlgTypeSetEx.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace TypeSetExTest
{
inline QVariant scalar(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

inline void exec(DbAdo &db, const QString &sql)
{
    QVERIFY2(db.ExecuteSql(sql), qPrintable(sql + QLatin1Char(' ') + db.LastError()));
}

inline QString disp(int gridType, int n, const char *key, const char *caption, int dataType)
{
    return QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, "
                          "IsHidden, EditType) Values (%1, %2, %3, '%4', '%5', '%5', 900, %6, 1, 0, 'tpEdit')")
        .arg(gridType * 100 + n)
        .arg(gridType)
        .arg(n)
        .arg(QLatin1String(key), QString::fromUtf8(caption))
        .arg(dataType);
}

// A list of the test's own: groups T_Grp (1 甲组, 2 乙组), items T_Item in group 1 (11 A009,
// 12 B1 in state 2), item layout 9101 with every special column, code list 9103 (the columns
// of a wage table) and, as list 9002, the wage sets of GZ_ZTB with their items GZ_ZTDetail.
inline void addTestList(DbAdo &db)
{
    DbAdo &sys = *gDbSys;
    exec(db, "Create Table T_Grp (ID int primary key, ParentID int default 0, OrderNo int, Code varchar(20), Name varchar(50))");
    exec(db, "Create Table T_Item (ID int primary key, ObjID int, OrderNo int, Code varchar(20), Name varchar(50), "
             "State int default 0, TypeF int default 0, Amount double precision default 0, Flag int default 0, Note varchar(50))");
    exec(db, "Insert Into T_Grp (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, '01', '甲组')");
    exec(db, "Insert Into T_Grp (ID, ParentID, OrderNo, Code, Name) Values (2, 0, 2, '02', '乙组')");
    exec(db, "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (11, 1, 1, 'A009', '一号009', 0)");
    exec(db, "Insert Into T_Item (ID, ObjID, OrderNo, Code, Name, State) Values (12, 1, 2, 'B1', '二号', 2)");
    exec(db, "Insert Into GZ_ZTB (ID, OrderNo, Code, Name) Values (1, 1, '01', '一月工资')");
    exec(db, "Insert Into GZ_ZTB (ID, OrderNo, Code, Name) Values (2, 2, '02', '二月工资')");
    exec(db, "Insert Into GZ_ZTDetail (ID, ObjID, OrderNo, Code, Name) Values (1, 1, 1, 'Old', '旧项目')");
    const struct
    {
        const char *key, *caption;
        int type;
    } items[] = {{"ID", "ID", 3},     {"Code", "编号", 8},     {"Name", "名称", 8},  {"State", "状态", 3},
                 {"TypeF", "类型", 3}, {"Amount", "金额", 5}, {"Flag", "标记", 11}, {"Note", "备注", 8}};
    int n = 0;
    for (const auto &c : items)
        exec(sys, disp(9101, ++n, c.key, c.caption, c.type));
    for (int gridType : {9101, 9102})
        exec(sys, QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, TblName, ChineseName) Values (%1, 0, 1, '', '')")
                      .arg(gridType));
    exec(sys, disp(9102, 1, "ID", "ID", 3));
    exec(sys, disp(9102, 2, "Name", "名称", 8));
    exec(sys, disp(9103, 1, "EmpMan", "姓名", 8));
    exec(sys, disp(9103, 2, "JBGZ", "基本工资", 5));
    exec(sys, disp(9103, 3, "GZBankNumber", "银行帐号", 8));
    exec(sys, disp(9103, 4, "gzbanknumber", "帐号二", 8));
    exec(sys, "Insert Into TypeList (ID, Code, Name, TableName, TableGroup, GridType, GridTypeG, GridTypeCmb) "
              "Values (9001, 'T', '测试列表', 'T_Item', 'T_Grp', 9101, 9102, 9103)");
    exec(sys, "Insert Into TypeList (ID, Code, Name, TableName, TableGroup, GridType, GridTypeG, GridTypeCmb) "
              "Values (9002, 'GZ', '工资帐套', 'GZ_ZTDetail', 'GZ_ZTB', 8003, 9102, 9103)");
    exec(sys, "Insert Into TypeList (ID, Code, Name, TableName, TableGroup, GridType) "
              "Values (9003, 'X', '坏表名', 'T_Item;Drop Table T_Grp', 'T_Grp', 9101)");
    InitGridDispFromDB();
}

inline int rowOf(const FlexGrid &g, const char *key, const QString &text)
{
    const int c = g.ColIndex(QLatin1String(key));
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == text)
            return r;
    return -1;
}

inline QString cell(const FlexGrid &g, int row, const char *key) { return g.TextMatrix(row, g.ColIndex(QLatin1String(key))); }

// Types text into a cell as the user does; false when the edit was refused.
inline bool type(FlexGrid &g, int row, const char *key, const QString &text)
{
    const int col = g.ColIndex(QLatin1String(key));
    g.SetRow(row);
    g.SetCol(col);
    if (!g.BeginEdit(row, col))
        return false;
    g.SetEditText(text);
    g.CommitEdit();
    return g.TextMatrix(row, col) == text || g.TextMatrix(row, col) != QString();
}

inline int count(DbAdo &db, const QString &sql) { return scalar(db, sql).toInt(); }

inline std::unique_ptr<dlgTypeSetEx> open(int list, DbAdo *db = nullptr)
{
    auto w = std::make_unique<dlgTypeSetEx>();
    if (!w->Init(list, db, 0))
        return nullptr;
    w->Load();
    return w;
}

inline void selectRows(FlexGrid &g, const QList<int> &rows)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetIsSelected(r, rows.contains(r));
}

// A main window whose loaded windows are the shown top-level ones.
struct WindowFinder : FakeMainWindow
{
    QWidget *FindWindow(const QString &name) const override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
};
}  // namespace TypeSetExTest
