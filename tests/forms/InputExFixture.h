/*
 * Sets up document types for tests of the input dialog and reads back what a save stored.
 * makeDetailDocument creates the data tables in the account database through run, then writes the
 * descriptions of their fields and grid columns to the database behind gDbSys, so both must be
 * open before it is called. Host supplies the window and its boxes, allowAll the permission
 * answers, and setText fills a field of the controller under test. The tests then query the
 * account with one and count.
 */
#pragma once
// The input dialog's controller on a test account set: a host window with the form's three
// multi-line boxes, a document type with detail rows of its own, every right granted, and
// reading back what a save stored.

#include "DbSchema.h"
#include "InputExController.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlGrid.h"

#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace InputExTest
{
// A window to build the fields on, with its three multi-line boxes.
struct Host
{
    // Parent of the boxes listed below, so it deletes them and the pointers in remarks last only
    // as long as this Host.
    QWidget w;
    QList<QPlainTextEdit *> remarks;
    Host()
    {
        w.setObjectName(QStringLiteral("dlgInputEx"));
        for (int i = 0; i < 3; ++i)
            remarks << new QPlainTextEdit(&w);
    }
};

// Stops at the first statement that fails and returns false; statements already executed stay in
// effect, as no transaction is opened here.
inline bool run(DbAdo &db, const QString &neutralSql)
{
    const auto engine = db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    // One neutral statement can map to several for an engine, and these run in the order given.
    for (const QString &s : DbSchema::SplitStatements(neutralSql))
        for (const QString &m : DbSchema::MapStatement(s, engine))
            if (QSqlQuery q(db.Database()); !q.exec(m)) {
                qWarning() << q.lastError().text() << m;
                return false;
            }
    return true;
}

// A document type 9001 on table T_Doc with detail rows in T_DocD (grid type 9002), and a
// project-like type 4048 on the same table.
inline bool makeDetailDocument(DbAdo &account)
{
    gSysVer = 1;
    if (!run(account, QStringLiteral("CREATE TABLE T_Doc (ID INT PRIMARY KEY, OrderNo INT DEFAULT 0, Code TEXT(50), "
                                     "Name TEXT(100), TotalPrice DOUBLE DEFAULT 0, BillMan TEXT(50), PrjManager TEXT(50), "
                                     "FZMan TEXT(50), JSMan TEXT(50));\n"
                                     "CREATE TABLE T_DocD (ID INT PRIMARY KEY, PID INT DEFAULT 0, CLCode TEXT(50), "
                                     "Amount DOUBLE, Price DOUBLE, SumP DOUBLE, UseDate DATETIME);")))
        return false;
    DbAdo &cfg = *gDbSys;
    // arg replaces every occurrence of the lowest marker, so %1 fills both the end of the ID and
    // OrderNo: arg(1) gives ID 991001 and OrderNo 1. The last argument is NotNull, set to 1 only
    // for Code of type 9001.
    const QString field = QStringLiteral(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (99100%1, %2, '%3', '%4', 0, %5, %6, 1, 1, 0, 0, 0, 0, %7, %1)");
    // Here %2 serves as Key, Caption and Name alike, so each column is titled with its own key;
    // number 2 gives ID 990002.
    const QString disp = QStringLiteral(
        "INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
        "SqlNo, SQLFlag, EditType) VALUES (99000%1, 9002, %1, '%2', '%2', '%2', 900, %3, 1, '', 0, 0, 0, 'tpEdit')");
    // The grid lists BarCode and CLName although T_DocD has no such columns, while PID is in the
    // table but not in the grid.
    QStringList sql{
        "INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableSub, TableSubView, GridTypeC) "
        "VALUES (9001, 0, 1, 'T_Doc', '测试单', 9001, 'T_DocD', '', 9002)",
        "INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType) VALUES (4048, 0, 2, 'T_Doc', '项目', 4048)",
        field.arg(1).arg(9001).arg("Code", "编号").arg(1).arg(2).arg(1),
        field.arg(2).arg(9001).arg("Name", "名称").arg(1).arg(4).arg(0),
        field.arg(3).arg(9001).arg("TotalPrice", "金额").arg(2).arg(2).arg(0),
        field.arg(4).arg(4048).arg("Code", "编号").arg(1).arg(2).arg(0),
        field.arg(5).arg(4048).arg("PrjManager", "经理").arg(2).arg(2).arg(0),
        field.arg(6).arg(4048).arg("FZMan", "副经理").arg(2).arg(4).arg(0),
        field.arg(7).arg(4048).arg("JSMan", "工程师").arg(3).arg(2).arg(0),
        "INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) "
        "VALUES (9002, 0, 1, 0, 0, 'T_DocD', '明细')",
        disp.arg(1).arg("ID").arg(3),
        disp.arg(2).arg("CLCode").arg(8),
        disp.arg(3).arg("BarCode").arg(8),
        disp.arg(4).arg("CLName").arg(8),
        disp.arg(5).arg("Amount").arg(5),
        disp.arg(6).arg("Price").arg(5),
        disp.arg(7).arg("SumP").arg(5),
        disp.arg(8).arg("UseDate").arg(7),
    };
    for (const QString &s : sql)
        if (!cfg.ExecuteSql(s)) {
            qWarning() << cfg.LastError() << s;
            return false;
        }
    // Has to follow the inserts, since the GridDisp rows must exist when it reads them.
    InitGridDispFromDB();
    return true;
}

// Allows everything; counts the rights asked.
inline InputExServices allowAll(QList<QPair<int, int>> *asked = nullptr)
{
    InputExServices s;
    s.isPermDenied = [](int, int) { return false; };
    // Only this callback records what was asked; isPermDenied leaves no trace. The list is held by
    // pointer and must outlive the returned services.
    s.checkPermDenied = [asked](int r, int o) {
        if (asked)
            asked->append({r, o});
        return false;
    };
    return s;
}

inline QString one(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && rs->RecordCount() > 0 ? rs->Value(0).toString() : QStringLiteral("<none>");
}

inline int count(DbAdo &db, const QString &sql) { return one(db, sql).toInt(); }

inline void setText(InputExController &c, const QString &field, const QString &text)
{
    ControlItem *i = c.Items()->GetItem(field);
    // On a missing field this marks the test failed but returns from setText only; the calling
    // test goes on.
    QVERIFY2(i, qPrintable(field));
    i->SetText(text);
}
}  // namespace InputExTest
