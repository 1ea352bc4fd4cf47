/*
 * Moves the fields of a goods line between a clsMtl object and the cells of one grid row, in both
 * directions, matching them by column key. On the way out one table of keys drives putLine, which
 * the single-row update and the bulk load share; UpdateTailGridByRow is a second pass for computed
 * columns and takes the line from the row, so the row object must be stored first. On the way in
 * RowReader copies cells to fields in a fixed order and stops at its first failure. The service
 * class at the end passes the grid layer's calls on to these functions.
 */
#include "mdlMtlGrid.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MainWindowService.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlMtl.h"

#include <array>
#include <functional>

namespace
{
const QString kModule = QStringLiteral("mdlMtl");

QString num(double v) { return Vb::NumToText(v); }
QString whole(qint32 v) { return QString::number(v); }

// One written column: its key and the text of the line's field.
struct WriteCol
{
    const char *key;
    std::function<QString(clsMtl &)> text;
};

// Built at the first call and shared from then on. An entry's position is its link to
// writeColumnIndexes, so both must walk the same list. Code and name are each listed under two
// keys, so a grid may use either or both. QMAmount is worked out here as AmountExec less Amount
// instead of being taken from the line's own field: 12 counted with a difference of 2 shows 10.
const std::vector<WriteCol> &writeColumns()
{
    static const std::vector<WriteCol> cols = {
        {"ID", [](clsMtl &m) { return whole(m.ID); }},
        {"Code", [](clsMtl &m) { return m.Code; }},
        {"CodeEx", [](clsMtl &m) { return m.CodeEx; }},
        {"BarCode", [](clsMtl &m) { return m.BarCode; }},
        {"Color", [](clsMtl &m) { return m.Color; }},
        {"SizeEx", [](clsMtl &m) { return m.SizeEx; }},
        {"PinPai", [](clsMtl &m) { return m.PinPai; }},
        {"PiHao", [](clsMtl &m) { return m.PiHao; }},
        {"FCode", [](clsMtl &m) { return m.FCode; }},
        {"PosCode", [](clsMtl &m) { return m.PosCode; }},
        {"EmpMan", [](clsMtl &m) { return m.EmpMan; }},
        {"MoneyType", [](clsMtl &m) { return m.MoneyType; }},
        {"SName", [](clsMtl &m) { return m.SName; }},
        {"Name", [](clsMtl &m) { return m.name; }},
        {"CLCode", [](clsMtl &m) { return m.Code; }},
        {"CLName", [](clsMtl &m) { return m.name; }},
        {"GroupName", [](clsMtl &m) { return m.GroupName; }},
        {"ProductArea", [](clsMtl &m) { return m.ProductArea; }},
        {"Unit", [](clsMtl &m) { return m.Unit; }},
        {"XHType", [](clsMtl &m) { return m.XHType; }},
        {"MtlType", [](clsMtl &m) { return whole(m.MtlType); }},
        {"Amount", [](clsMtl &m) { return num(m.Amount()); }},
        {"AmountExec", [](clsMtl &m) { return num(m.AmountExec); }},
        {"QMAmount", [](clsMtl &m) { return num(m.AmountExec - m.Amount()); }},
        {"OriginPrice", [](clsMtl &m) { return num(m.OriginPrice()); }},
        {"CJPrice", [](clsMtl &m) { return num(m.CJPrice()); }},
        {"RateType", [](clsMtl &m) { return whole(m.RateType); }},
        {"Price", [](clsMtl &m) { return num(m.Price()); }},
        {"Price1", [](clsMtl &m) { return num(m.Price1); }},
        {"Price2", [](clsMtl &m) { return num(m.Price2); }},
        {"Agio", [](clsMtl &m) { return num(m.Agio()); }},
        {"AgioFlag", [](clsMtl &m) { return whole(m.AgioFlag); }},
        {"CostPrice", [](clsMtl &m) { return num(m.CostPrice); }},
        {"BuyPrice", [](clsMtl &m) { return num(m.BuyPrice); }},
        {"SalePrice", [](clsMtl &m) { return num(m.SalePrice); }},
        {"JF", [](clsMtl &m) { return num(m.JF); }},
        {"Remark", [](clsMtl &m) { return m.Remark; }},
        {"Memos", [](clsMtl &m) { return m.Memos; }},
        {"UseDate", [](clsMtl &m) { return whole(m.UseDate); }},
        {"XFDate", [](clsMtl &m) { return m.XFDate; }},
        {"ColorGroupID", [](clsMtl &m) { return whole(m.ColorGroupID); }},
        {"SizeGroupID", [](clsMtl &m) { return whole(m.SizeGroupID); }},
        {"JS", [](clsMtl &m) { return num(m.JS); }},
        {"PerJS", [](clsMtl &m) { return num(m.PerJS()); }},
        {"FZUnit", [](clsMtl &m) { return m.FZUnit(); }},
        {"UBAmount", [](clsMtl &m) { return num(m.UBAmount()); }},
        {"UAmount1", [](clsMtl &m) { return num(m.UAmount1()); }},
        {"UAmount2", [](clsMtl &m) { return num(m.UAmount2()); }},
        {"CusVal1", [](clsMtl &m) { return num(m.CusVal1); }},
        {"CusVal2", [](clsMtl &m) { return num(m.CusVal2); }},
        {"CusVal3", [](clsMtl &m) { return num(m.CusVal3); }},
        {"CusText1", [](clsMtl &m) { return m.CusText1; }},
        {"CusText2", [](clsMtl &m) { return m.CusText2; }},
        {"CusText3", [](clsMtl &m) { return m.CusText3; }},
        {"CusText4", [](clsMtl &m) { return m.CusText4; }},
        {"CusText5", [](clsMtl &m) { return m.CusText5; }},
        {"XQDate", [](clsMtl &m) { return m.XQDate; }},
        {"SJJHDate", [](clsMtl &m) { return m.SJJHDate; }},
        {"RelBillCode", [](clsMtl &m) { return m.RelBillCode; }},
        {"RelBillDate", [](clsMtl &m) { return m.RelBillDate; }},
        {"RelOrderType", [](clsMtl &m) { return whole(m.RelOrderType); }},
        {"StopJS", [](clsMtl &m) { return whole(m.StopJS); }},
    };
    return cols;
}

// The grid column of each written key, found once per grid shape; 0 or less: absent.
std::vector<int> writeColumnIndexes(const FlexGrid &grid)
{
    // Entry i belongs to entry i of writeColumns, and absent keys keep their place with 0 or less.
    // The result holds only while the grid's columns and keys stay as they are; after a change it
    // must be looked up again.
    std::vector<int> idx;
    idx.reserve(writeColumns().size());
    for (const WriteCol &c : writeColumns())
        idx.push_back(grid.ColIndex(QLatin1String(c.key)));
    return idx;
}

void writeLine(FlexGrid &grid, clsMtl &m, int row, const std::vector<int> &idx)
{
    const auto &cols = writeColumns();
    for (size_t i = 0; i < cols.size(); ++i) {
        // Column 0 is left out together with the absent keys, because putLine has already put the
        // row number there.
        if (idx[i] > 0)
            grid.SetTextMatrix(row, idx[i], cols[i].text(m));
    }
}

// The order of the three tests decides which colour stays. A line that is both unsaved and
// returned ends grey in its first columns, since the second call paints over the first; EditFlag 1
// comes last and covers the whole row, grey included.
void colourRow(FlexGrid &grid, const clsMtl &m, int row)
{
    const int last = grid.Cols() - 1;
    // Narrow grids have fewer than four columns: with two, last is 1 and only columns 0 and 1 are
    // painted.
    const int head = qMin(3, last);
    // A grid without columns gives last = -1, which must not reach SetCell as the end of a range.
    if (last < 0)
        return;
    if (!m.IsSaved)
        grid.SetCell(FlexGrid::cpBackColor, row, 0, row, head, kMtlUnsavedColor);
    if (m.TDFlag != 0 || m.Amount() < 0)
        grid.SetCell(FlexGrid::cpBackColor, row, 0, row, head, kMtlReturnedColor);
    if (m.EditFlag == 1)
        grid.SetCell(FlexGrid::cpBackColor, row, 0, row, last, kMtlUnsavedColor);
}

// Common step of UpdateMtlToGrid and the bulk load. The caller passes the column indexes so that a
// load looks them up once, not once per record. A null line returns false before the row is
// touched.
bool putLine(FlexGrid &grid, const clsMtlPtr &cMtl, int lRow, const std::vector<int> &idx)
{
    if (!cMtl)
        return false;
    grid.SetRowObject(lRow, cMtl);
    // Counts data rows from 1: with two fixed rows, grid row 2 shows 1 and row 5 shows 4.
    grid.SetTextMatrix(lRow, 0, QString::number(lRow - grid.FixedRows() + 1));
    writeLine(grid, *cMtl, lRow, idx);
    colourRow(grid, *cMtl, lRow);
    return true;
}

// Folds "absent" and "on column 0" into -1, so callers test only for a negative result. Reading
// thus skips the row-number column just as writing does.
int presentCol(const FlexGrid &grid, const char *key)
{
    const int c = grid.ColIndex(QLatin1String(key));
    return c > 0 ? c : -1;
}

// Reading a row: the presence test, and the texts of a cell as a number or whole number.
struct RowReader
{
    // Grid and line are held by reference, so a reader must not outlive them; it is meant as a
    // local of one read.
    FlexGrid &grid;
    int row;
    clsMtl &m;
    QString proc;
    // Once set, it stays set and the reading methods below do nothing more. Callers can therefore
    // list their reads without testing after each one; fields read before the failure keep their
    // new values.
    bool failed = false;

    bool has(const char *key, QString &text) const
    {
        const int c = presentCol(grid, key);
        if (c < 0)
            return false;
        text = grid.TextMatrix(row, c);
        return true;
    }
    // An absent column leaves the field as it was, while a present but empty cell empties it.
    void text(const char *key, QString clsMtl::*field)
    {
        QString t;
        if (!failed && has(key, t))
            m.*field = t;
    }
    // Takes a function instead of a field, so that values can go through the line's setters or a
    // condition of the caller's.
    void number(const char *key, const std::function<void(double)> &set)
    {
        QString t;
        if (!failed && has(key, t))
            set(Vb::Val(t));
    }
    void numberField(const char *key, double clsMtl::*field)
    {
        number(key, [this, field](double v) { m.*field = v; });
    }
    void wholeField(const char *key, qint32 clsMtl::*field)
    {
        QString t;
        if (failed || !has(key, t))
            return;
        bool ok = false;
        const int v = Vb::CInt(QVariant(Vb::Val(t)), &ok);
        // The field is assigned only after the conversion succeeded: a cell with 3000000000 is
        // beyond 32 bits, so it is logged, the old value stays and the reads after it are skipped.
        if (!ok) {
            fail(QStringLiteral("[") + QLatin1String(key) + QStringLiteral("]超出整数范围"));
            return;
        }
        m.*field = v;
    }
    // A column that must be there.
    void requiredText(const char *key, QString clsMtl::*field)
    {
        QString t;
        if (failed)
            return;
        // Unlike text(), a missing column is a failure here and ends the read.
        if (!has(key, t)) {
            fail(QStringLiteral("网格没有列[") + QLatin1String(key) + QLatin1Char(']'));
            return;
        }
        m.*field = t;
    }
    void fail(const QString &why)
    {
        failed = true;
        WriteErrLog(kModule, proc, QString::number(row), why);
    }
};
}  // namespace

bool UpdateMtlToGrid(FlexGrid &grid, const clsMtlPtr &cMtl, int lRow, bool bRefresh)
{
    // Looks the columns up afresh on each call, so it follows a grid whose columns have changed
    // since the last one.
    if (!putLine(grid, cMtl, lRow, writeColumnIndexes(grid)))
        return false;
    // Must follow putLine, which stores the row object this pass reads. It also rewrites some
    // cells just written, such as Price, now rounded to 4 decimals.
    if (bRefresh)
        UpdateTailGridByRow(grid, lRow);
    return true;
}

void UpdateGridRowToMtl(FlexGrid &grid, int lRow, const clsMtlPtr &cMtl)
{
    if (!cMtl) {
        WriteErrLog(kModule, QStringLiteral("UpdateGridRowToMtl"), QString::number(lRow), QStringLiteral("没有商品行"));
        return;
    }
    clsMtl &m = *cMtl;
    RowReader r{grid, lRow, m, QStringLiteral("UpdateGridRowToMtl")};
    // A zero, negative or blank ID cell does not wipe the ID the line already has.
    r.number("ID", [&m](double v) {
        if (v > 0)
            m.ID = Vb::CInt(QVariant(v));
    });
    r.text("Code", &clsMtl::Code);
    r.text("CLName", &clsMtl::name);
    // Read after Code, so in a grid with both columns the CLCode cell decides the code. For the
    // name it is the other way round: Name is read later than CLName and wins.
    r.text("CLCode", &clsMtl::Code);
    r.text("CodeEx", &clsMtl::CodeEx);
    r.text("BarCode", &clsMtl::BarCode);
    r.text("Color", &clsMtl::Color);
    r.text("SizeEx", &clsMtl::SizeEx);
    r.text("PinPai", &clsMtl::PinPai);
    r.text("PiHao", &clsMtl::PiHao);
    r.text("FCode", &clsMtl::FCode);
    r.text("PosCode", &clsMtl::PosCode);
    r.text("EmpMan", &clsMtl::EmpMan);
    r.text("MoneyType", &clsMtl::MoneyType);
    r.text("SName", &clsMtl::SName);
    r.text("Name", &clsMtl::name);
    // The grid's own row index, fixed rows included, and not the number shown in column 0; with
    // two fixed rows the first line gets 2. It is set whatever the reads gave.
    m.OrderNo = lRow;
    r.numberField("CostPrice", &clsMtl::CostPrice);
    r.numberField("Price1", &clsMtl::Price1);
    r.numberField("Price2", &clsMtl::Price2);
    r.numberField("SalePrice", &clsMtl::SalePrice);
    // Prices, quantity and Agio go through the line's setters, in this order among the plain
    // fields. Moving one changes the state the next setter finds, so keep the sequence.
    r.number("OriginPrice", [&m](double v) { m.SetOriginPrice(v); });
    r.number("CJPrice", [&m](double v) { m.SetCJPrice(v); });
    r.numberField("Cess", &clsMtl::Cess);
    r.number("Amount", [&m](double v) { m.SetAmount(v); });
    r.numberField("JS", &clsMtl::JS);
    r.number("Agio", [&m](double v) { m.SetAgio(v); });
    // The first read here that can fail: a value out of range leaves the codes, prices and Amount
    // above already taken, but JF and the texts below unread.
    r.wholeField("AgioFlag", &clsMtl::AgioFlag);
    r.numberField("JF", &clsMtl::JF);
    r.text("XHType", &clsMtl::XHType);
    r.text("Unit", &clsMtl::Unit);
    r.text("ProductArea", &clsMtl::ProductArea);
    r.text("Remark", &clsMtl::Remark);
    r.text("Memos", &clsMtl::Memos);
    r.wholeField("UseDate", &clsMtl::UseDate);
    r.numberField("CusVal1", &clsMtl::CusVal1);
    r.numberField("CusVal2", &clsMtl::CusVal2);
    r.numberField("CusVal3", &clsMtl::CusVal3);
    r.text("CusText1", &clsMtl::CusText1);
    r.text("CusText2", &clsMtl::CusText2);
    r.text("CusText3", &clsMtl::CusText3);
    r.text("CusText4", &clsMtl::CusText4);
    r.text("CusText5", &clsMtl::CusText5);
    r.text("SJJHDate", &clsMtl::SJJHDate);
    r.text("XQDate", &clsMtl::XQDate);
}

void UpdateGridRowToMtlEx(FlexGrid &grid, int lRow, const clsMtlPtr &cMtl)
{
    if (!cMtl) {
        WriteErrLog(kModule, QStringLiteral("UpdateGridRowToMtlEx"), QString::number(lRow), QStringLiteral("没有商品行"));
        return;
    }
    clsMtl &m = *cMtl;
    RowReader r{grid, lRow, m, QStringLiteral("UpdateGridRowToMtlEx")};
    r.requiredText("Code", &clsMtl::Code);
    r.requiredText("Name", &clsMtl::name);
    // Needed because OrderNo is assigned directly and not through the reader; without this exit it
    // would change although the read had failed. If only Name is missing, Code has been taken by
    // now.
    if (r.failed)
        return;
    m.OrderNo = lRow;
    r.numberField("CostPrice", &clsMtl::CostPrice);
    r.number("OriginPrice", [&m](double v) { m.SetOriginPrice(v); });
    r.number("CJPrice", [&m](double v) { m.SetCJPrice(v); });
    r.numberField("Cess", &clsMtl::Cess);
    // number() passes over an absent column silently, so the required Amount column is tested here
    // first. The prices and Cess above have been taken by then.
    if (!r.failed && presentCol(grid, "Amount") < 0) {
        r.fail(QStringLiteral("网格没有列[Amount]"));
        return;
    }
    r.number("Amount", [&m](double v) { m.SetAmount(v); });
    r.number("Agio", [&m](double v) { m.SetAgio(v); });
    r.numberField("JF", &clsMtl::JF);
    // No test is needed between these reads: the first missing column sets failed, and the rest,
    // UseDate included, then do nothing.
    r.requiredText("XHType", &clsMtl::XHType);
    r.requiredText("Unit", &clsMtl::Unit);
    r.requiredText("ProductArea", &clsMtl::ProductArea);
    r.wholeField("UseDate", &clsMtl::UseDate);
}

void UpdateTailGridByRow(FlexGrid &grid, int lRow)
{
    const clsMtlPtr line = grid.RowObject<clsMtl>(lRow);
    if (!line) {
        WriteErrLog(kModule, QStringLiteral("UpdateTailGridByRow"), QString::number(lRow), QStringLiteral("行没有商品数据"));
        return;
    }
    clsMtl &m = *line;
    // The order matters: UBAmount comes before the other unit columns because its turn triggers
    // the recalculation they show. The texts are functions, evaluated only when their cell is
    // written, so they see the new values. The size must match the entries, since a spare slot
    // would hold a null key and an empty function.
    const std::array<std::pair<const char *, std::function<QString()>>, 20> cols = {{
        {"Amount", [&m] { return num(m.Amount()); }},
        {"UBAmount", [&m] { return num(m.UBAmount()); }},
        {"UAmount1", [&m] { return num(m.UAmount1()); }},
        {"UAmount2", [&m] { return num(m.UAmount2()); }},
        {"UPrice1", [&m] { return num(m.UPrice1()); }},
        {"Agio", [&m] { return num(m.Agio()); }},
        {"Cess", [&m] { return num(m.Cess); }},
        {"OriginPrice", [&m] { return num(m.OriginPrice()); }},
        {"CostPrice", [&m] { return num(m.CostPrice); }},
        {"CJPrice", [&m] { return num(m.CJPrice()); }},
        {"Price", [&m] { return num(Vb::Round(m.Price(), 4)); }},
        {"SumCess", [&m] { return num(m.SumCess()); }},
        {"SumP", [&m] { return num(m.SumP()); }},
        {"SumJF", [&m] { return num(m.SumJF()); }},
        {"SumYH", [&m] { return num(m.SumYH()); }},
        {"SumHK", [&m] { return num(m.SumHK()); }},
        {"SumPEx", [&m] { return num(m.SumPEx()); }},
        {"SumLR", [&m] { return num(m.SumLR()); }},
        {"SumLRRate", [&m] { return num(m.SumLRRate()); }},
        {"SumCost", [&m] { return num(m.SumCost()); }},
    }};
    for (const auto &[key, text] : cols) {
        const int c = presentCol(grid, key);
        if (c < 0)
            continue;
        // Compares the characters, not the pointers. A grid without this column skips the
        // recalculation, and its other unit columns show what the line holds already.
        if (qstrcmp(key, "UBAmount") == 0) {
            m.IsNeedCalcUnit = true;
            // On failure the Amount cell is already rewritten, while UBAmount and the columns
            // listed after it keep their former texts.
            if (!m.CalcFJAmount()) {
                WriteErrLog(kModule, QStringLiteral("UpdateTailGridByRow"), QString::number(lRow),
                            QStringLiteral("辅助单位换算系数无效"));
                return;
            }
        }
        grid.SetTextMatrix(lRow, c, text());
    }
}

bool LoadMtlRsToGrid(FlexGrid &grid, DbAdo &db, const QString &strSql)
{
    return LoadMtlRsToGrid(grid, db, strSql, QVariantList());
}

bool LoadMtlRsToGrid(FlexGrid &grid, DbAdo &db, const QString &strSql, const QVariantList &params)
{
    Progress::On(QStringLiteral("正在加载分部分项数据到网格"));
    const int fixed = grid.FixedRows();
    grid.SetRows(fixed);
    const int redraw = grid.Redraw();
    grid.SetRedraw(0);
    // Common exit from here on, so that redraw and the progress bar are restored on success and
    // failure alike. A grid that came in with redraw at 0 leaves with 1, so the loaded rows become
    // visible.
    auto finish = [&](bool result) {
        grid.SetRedraw(redraw == 0 ? 1 : redraw);
        Progress::Off();
        return result;
    };
    RecordsetPtr rs = params.isEmpty() ? db.OpenRecordset(strSql) : db.OpenRecordsetParams(strSql, params);
    // A failed query and an empty result look the same to the caller: an empty grid and false,
    // with nothing logged here.
    if (!rs || rs->RecordCount() < 1) {
        grid.SetRows(fixed);
        return finish(false);
    }
    const int count = rs->RecordCount();
    const std::vector<int> idx = writeColumnIndexes(grid);
    // Makes room for all records at once; the loop then only fills rows.
    grid.SetRows(fixed + count);
    int row = fixed;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++row) {
        auto m = clsMtl::New();
        if (!m->Serial(true, *rs)) {
            // Cuts off the rows not filled yet. With one fixed row and the third record
            // unreadable, row is 3, which leaves the heading and two lines.
            grid.SetRows(row);
            WriteErrLog(kModule, QStringLiteral("LoadMtlRsToGrid"), QString(), QStringLiteral("记录无法读入商品行"));
            return finish(false);
        }
        // Set before putLine, whose colouring would otherwise paint the row as unsaved.
        m->IsSaved = true;
        putLine(grid, m, row, idx);
        // Worked out in double, so that row times 100 cannot overflow on long lists. With one
        // fixed row, four records report 25, 50, 75 and 100.
        Progress::Value(Vb::CInt(QVariant(double(row) * 100.0 / count)));
    }
    if (grid.Rows() > fixed) {
        grid.SetRow(fixed);
        grid.ShowCell(fixed, grid.Col());
    }
    return finish(true);
}

FlexRowObjectPtr MtlGridLineService::NewLine()
{
    return clsMtl::New();
}

bool MtlGridLineService::IsMtlCodeExist(const QString &code)
{
    // The leading :: reaches the free function; without it the method would call itself. The same
    // holds for the other methods here that share a name with a free function.
    return ::IsMtlCodeExist(code);
}

FlexRowObjectPtr MtlGridLineService::GetMtlFromDBByCode(const QString &value, int priceSide, const QString &field)
{
    return ::GetMtlFromDBByCode(value, priceSide, field);
}

void MtlGridLineService::SetAmount(const FlexRowObjectPtr &line, double amount)
{
    // A null line, or a row object of another type, gives a null pointer from the cast, and the
    // call does nothing. UpdatePrice and SetRemark below behave alike.
    if (auto m = std::dynamic_pointer_cast<clsMtl>(line))
        m->SetAmount(amount);
}

void MtlGridLineService::UpdatePrice(const FlexRowObjectPtr &line, double price)
{
    if (auto m = std::dynamic_pointer_cast<clsMtl>(line))
        m->UpdatePrice(price);
}

void MtlGridLineService::SetRemark(const FlexRowObjectPtr &line, const QString &remark)
{
    if (auto m = std::dynamic_pointer_cast<clsMtl>(line))
        m->Remark = remark;
}

// A null or foreign object arrives as a null line; the free function then returns false, which is
// dropped here, and the row stays as it was.
void MtlGridLineService::UpdateMtlToGrid(FlexGrid &grid, const FlexRowObjectPtr &line, int row, bool refresh)
{
    ::UpdateMtlToGrid(grid, std::dynamic_pointer_cast<clsMtl>(line), row, refresh);
}

// Here a null or foreign object is logged by the free function, and nothing is read.
void MtlGridLineService::UpdateGridRowToMtl(FlexGrid &grid, int row, const FlexRowObjectPtr &line)
{
    ::UpdateGridRowToMtl(grid, row, std::dynamic_pointer_cast<clsMtl>(line));
}
