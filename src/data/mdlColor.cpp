#include "mdlColor.h"

#include "DbAdo.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "clsIniFile.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

namespace
{
const QString kOwner = QStringLiteral("mdlColor");
constexpr int kEntries = kColorMaxState - kColorMinState + 1;

qint64 g_fore[kEntries] = {};
qint64 g_back[kEntries] = {};

bool inRange(int state) { return state >= kColorMinState && state <= kColorMaxState; }

// The built-in pair of each state 0..10: available, occupied, reserved, cleaning, repair,
// own use, disabled, then four spare states.
struct Pair
{
    qint64 fore;
    qint64 back;
};
constexpr Pair kDefaults[11] = {
    {0, 16777215},        // 0 available: black on white
    {16777215, 255},      // 1 occupied: white on red
    {0, 65535},           // 2 reserved: black on yellow
    {0, 12632256},        // 3 cleaning: black on silver
    {16777215, 8421504},  // 4 repair: white on grey
    {0, 16776960},        // 5 own use: black on cyan
    {8421504, 14737632},  // 6 disabled: grey on light grey
    {0, 33023},           // 7: black on orange
    {16777215, 8388736},  // 8: white on purple
    {0, kSysWindowBackColor},  // 9: also the object background
    {16777215, 32768},    // 10: white on green
};

// A colour number; a negative 32-bit one (a system colour stored signed) is read unsigned.
qint64 number(const QVariant &v)
{
    const qint64 n = qint64(Vb::Val(Vb::CStr(v)));
    return n < 0 && n >= -2147483648LL ? n + 4294967296LL : n;
}

int wholeNumber(const QVariant &v) { return Vb::CInt(QVariant(Vb::Val(Vb::CStr(v)))); }

// The colour table of the profile, checked; empty when the profile names none or a bad one.
QString colorTable() { return SqlCheckedName(gSoftParm().TableColor); }

QString colorQuery(const QString &table)
{
    return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=")
           + QString::number(gSoftParm().ColorObjID) + QStringLiteral(" Order By OrderNo");
}

qint64 cellColor(const FlexGrid &grid, int setting, int row, int col)
{
    return grid.Cell(setting, row, col).toLongLong();
}

// A colour as the table keeps it: a 32-bit whole number, so a system colour (high bit set)
// is written signed, as number() reads it back; written unsigned it overflows the column
// on the server and the whole save is refused.
QString storedColor(qint64 colour)
{
    return QString::number(colour > 2147483647LL && colour <= 4294967295LL ? colour - 4294967296LL : colour);
}

// Paints one settings row with a pair: the texts of columns 1 and 2 and the two swatches.
void paintRow(FlexGrid &grid, int row, qint64 fore, qint64 back)
{
    grid.SetCell(FlexGrid::cpForeColor, row, 1, row, 2, fore);
    grid.SetCell(FlexGrid::cpBackColor, row, 1, row, 2, back);
    grid.SetCell(FlexGrid::cpBackColor, row, 3, fore);
    grid.SetCell(FlexGrid::cpBackColor, row, 4, back);
}
// A colour of section "Color" of "SysInfo.ini"; the default when the key is not set.
qint64 iniColor(const QString &key, qint64 defaultColor)
{
    const QString v = Vb::CStr(gSysInfoIni().ReadStringEx(QStringLiteral("Color"), key, QString()));
    return v.isEmpty() ? defaultColor : number(v);
}
}  // namespace

qint64 gForeColor(int state) { return inRange(state) ? g_fore[state - kColorMinState] : 0; }
qint64 gBackColor(int state) { return inRange(state) ? g_back[state - kColorMinState] : 0; }

bool SetStateColor(int state, qint64 foreColor, qint64 backColor)
{
    if (!inRange(state))
        return false;
    g_fore[state - kColorMinState] = foreColor;
    g_back[state - kColorMinState] = backColor;
    return true;
}

void ResetStateColors()
{
    for (int i = 0; i < kEntries; ++i) {
        g_fore[i] = 0;
        g_back[i] = 0;
    }
}

qint64 DefaultForeColor(int state) { return state >= 0 && state <= 10 ? kDefaults[state].fore : 0; }
qint64 DefaultBackColor(int state) { return state >= 0 && state <= 10 ? kDefaults[state].back : 0; }

void InitGridColorDispFromDB()
{
    // Nothing of a previously open account set survives. A state the colour rows leave out
    // keeps the default pair (black on white where there is none), so that its tiles stay
    // readable instead of black on black.
    ResetStateColors();
    for (int state = kColorMinState; state <= kColorMaxState; ++state)
        SetStateColor(state, DefaultForeColor(state),
                      state >= 0 && state <= 10 ? DefaultBackColor(state) : kDefaults[0].back);
    if (gSoftParm().ColorObjID == 0)
        return;
    const QString table = colorTable();
    if (table.isEmpty()) {
        WriteErrLog(kOwner, QStringLiteral("InitGridColorDispFromDB"), gSoftParm().TableColor,
                    QStringLiteral("颜色表名无效"));
        return;
    }
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        WriteErrLog(kOwner, QStringLiteral("InitGridColorDispFromDB"), QString(), QStringLiteral("没有数据库连接"));
        return;
    }
    RecordsetPtr rs = gDbAdo->OpenRecordset(colorQuery(table));
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("InitGridColorDispFromDB"), QString(), gDbAdo->LastError());
    } else {
        for (; !rs->Eof(); rs->MoveNext()) {
            const int id = wholeNumber(rs->Value(QStringLiteral("ID")));
            if (!SetStateColor(id, number(rs->Value(QStringLiteral("ForeColor"))),
                               number(rs->Value(QStringLiteral("BackColor")))))
                WriteErrLog(kOwner, QStringLiteral("InitGridColorDispFromDB"), QString::number(id),
                            QStringLiteral("颜色编号超出范围"));
        }
        rs->Close();
    }
    SetStateColor(9, gForeColor(9), number(ReadSetting(QStringLiteral("ObjBackColor9"), kSysWindowBackColor)));
}

void InitSetting(FlexGrid &grid)
{
    grid.SetRows(grid.FixedRows());
    if (grid.Cols() < 5)
        grid.SetCols(5);
    if (gSoftParm().ColorObjID == 0 || !gDbAdo || !gDbAdo->IsOpen())
        return;
    const QString table = colorTable();
    if (table.isEmpty())
        return;
    RecordsetPtr rs = gDbAdo->OpenRecordset(colorQuery(table));
    if (!rs)
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int id = wholeNumber(rs->Value(QStringLiteral("ID")));
        if (!inRange(id)) {
            WriteErrLog(kOwner, QStringLiteral("InitSetting"), QString::number(id), QStringLiteral("颜色编号超出范围"));
            continue;
        }
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        grid.SetRowData(row, id);
        grid.SetRowOutlineLevel(row, wholeNumber(rs->Value(QStringLiteral("RowOutlineLevel"))));
        grid.SetTextMatrix(row, 1, Vb::CStr(rs->Value(QStringLiteral("Name1"))));
        grid.SetTextMatrix(row, 2, Vb::CStr(rs->Value(QStringLiteral("Name"))));
        paintRow(grid, row, gForeColor(id), gBackColor(id));
    }
    rs->Close();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.SetIsSubtotal(row, true);
}

bool PickGridColor(FlexGrid &grid, int row, int col, qint64 &color)
{
    const int foreCol = grid.ColIndex(QStringLiteral("ForeColor"));
    const bool isFore = col == foreCol;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Color;
    request.title = isFore ? QStringLiteral("字体颜色") : QStringLiteral("背景颜色");
    int chosen = int(cellColor(grid, FlexGrid::cpBackColor, row, col));
    if (!FileDialogService::Instance().ChooseColor(request, chosen))
        return false;
    color = chosen;
    grid.SetCell(isFore ? FlexGrid::cpForeColor : FlexGrid::cpBackColor, row, 1, row, 2, color);
    grid.SetCell(FlexGrid::cpBackColor, row, col, color);
    return true;
}

bool SaveColorSetting(FlexGrid &grid)
{
    const QString table = colorTable();
    bool written = false;
    if (table.isEmpty() || !gDbAdo || !gDbAdo->IsOpen()) {
        WriteErrLog(kOwner, QStringLiteral("SaveColorSetting"), gSoftParm().TableColor,
                    QStringLiteral("没有颜色表或数据库连接"));
    } else {
        DbTransaction tx(*gDbAdo);
        bool ok = true;
        for (int row = grid.FixedRows(); row < grid.Rows() && ok; ++row) {
            const int id = Vb::CInt(grid.RowData(row));
            const QString where = QStringLiteral(" Where ID=") + QString::number(id) + QStringLiteral(" And ObjID=")
                                  + QString::number(gSoftParm().ColorObjID);
            ok = gDbAdo->ExecuteSql(QStringLiteral("Update ") + table + QStringLiteral(" Set ForeColor =")
                                    + storedColor(cellColor(grid, FlexGrid::cpForeColor, row, 1)) + where)
                 && gDbAdo->ExecuteSql(QStringLiteral("Update ") + table + QStringLiteral(" Set BackColor =")
                                       + storedColor(cellColor(grid, FlexGrid::cpBackColor, row, 1)) + where);
            if (!ok)
                WriteErrLog(kOwner, QStringLiteral("SaveColorSetting"), QString::number(id), gDbAdo->LastError());
        }
        written = ok && tx.Commit();
    }
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        SetStateColor(Vb::CInt(grid.RowData(row)), cellColor(grid, FlexGrid::cpForeColor, row, 1),
                      cellColor(grid, FlexGrid::cpBackColor, row, 1));
    WriteSetting(QStringLiteral("ObjBackColor9"), grid.BackColor());
    return written;
}

void LoadStateColor(FlexGrid &grid)
{
    for (int state = 0; state <= 10; ++state) {
        const QString n = QString::number(state);
        SetStateColor(state, iniColor(QStringLiteral("ForeColor") + n, DefaultForeColor(state)),
                      iniColor(QStringLiteral("BackColor") + n, DefaultBackColor(state)));
    }
    grid.SetBackColor(kSysWindowBackColor);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int id = Vb::CInt(grid.RowData(row));
        paintRow(grid, row, gForeColor(id), gBackColor(id));
    }
}
