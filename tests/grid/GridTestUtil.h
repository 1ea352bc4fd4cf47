#pragma once
// Shared helpers of the grid-layer tests: the error log, grid types written into the
// configuration database, and rights entries of the logged-in operator.

#include "DbAdo.h"
#include "DbSchema.h"
#include "FlexGrid.h"
#include "GridTables.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlRights.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace GridTest
{
// Creates the "Log" folder (the logger never does) so that log lines can be read back.
inline void EnableLog()
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    QFile::remove(ErrLogPath());
}

inline QStringList LogLines()
{
    QFile f(ErrLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            lines << QString::fromLocal8Bit(l);
    return lines;
}

// One GridDisp column: key, caption, data type, width, hidden.
struct Col
{
    QString key;
    QString caption;
    int dataType = 8;
    int width = 1000;
    bool hidden = false;
};

// Writes a GridList row and its GridDisp rows (OrderNo 1..n) into gDbSys.
inline bool AddGridType(int gridType, int fixRows, const QList<Col> &cols, int softID = 27, int rowHeight = 0,
                        int wordWrap = 0)
{
    DbAdo &db = *gDbSys;
    bool ok = db.ExecuteSql(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, "
                                           "TblName, ChineseName) Values (%1, %2, %3, %4, %5, 'T', 'T')")
                                .arg(gridType).arg(softID).arg(fixRows).arg(rowHeight).arg(wordWrap));
    int order = 1;
    for (const Col &c : cols) {
        ok = db.ExecuteSql(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, Name, Width, "
                                          "DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag) Values "
                                          "(%1, %2, %3, %4, %4, %5, %6, 1, '', %7, 0, 0)")
                                 .arg(gridType).arg(order++).arg(SqlText(c.key), SqlText(c.caption))
                                 .arg(c.width).arg(c.dataType).arg(c.hidden ? 1 : 0))
             && ok;
    }
    return ok;
}

using GridTables::Column;
using GridTables::CreateTable;
using GridTables::MakeGrid;

// Records what the loaders show on the progress bar.
class RecordingProgress : public MainWindowService
{
public:
    RecordingProgress() { InstallMainWindow(this); }
    ~RecordingProgress() override { InstallMainWindow(nullptr); }
    void SetProgressOn(const QString &strProg) override { captions << strProg; on = true; }
    void SetProgressValue(int lValue) override { values << lValue; }
    void SetProgressOff(const QString &) override { on = false; }
    QStringList captions;
    QList<int> values;
    bool on = false;
};

// Gives the logged-in operator (gUserID) a permission string for a right.
inline void SetRight(int rightID, const QString &permString)
{
    auto p = std::make_shared<clsPerm>();
    p->UserID = gUserID;
    p->MsgID = rightID;
    p->RoleID = QString::number(rightID);
    p->PermString = permString;
    gPermDict.insert(p->Key(), p);
}
}
