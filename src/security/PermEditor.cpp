/*
 * Shows one user's permissions as tick boxes, one grid row per function, with the report
 * permissions as checks in a separate tree, and writes them back. LoadPerm attaches a clsPerm to
 * each function row, holding the permission string last loaded or saved; IsChanged compares the
 * boxes with it and RowPermString builds the new string from both. The report tree works the same
 * way through ReportString and m_savedRpt, except in group mode, where it is neither loaded,
 * compared nor saved. SetupGrid has to run first, because the column keys tell which character of
 * the string a box stands for.
 */
#include "PermEditor.h"

#include "SecurityGrids.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "clsPerm.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "mdlUsers.h"

namespace
{
const QString kOwner = QStringLiteral("dlgPerm");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

int keyValue(const TreeNodePtr &node)
{
    return node ? static_cast<int>(Vb::Val(node->Key())) : 0;
}

void warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
}
}

PermEditor::PermEditor(FlexGrid &grid, TreeCtl &rptTree) : m_grid(grid), m_rpt(rptTree) {}

void PermEditor::SetupGrid(int softID)
{
    // The digit that ends an R key is the box's 1-based position in the permission string: R3 is
    // the third character, and the select-all column R9 is stored as the ninth. Changing a key
    // therefore changes what saved strings mean.
    LayoutGrid(m_grid, 0,
               {{"ID", "MsgID", 735}, {"Name", "功能", 1440}, {"R9", "全选", 795}, {"R1", "浏览", 615},
                {"R2", "新增", 600}, {"R3", "修改", 495}, {"R4", "删除", 555}, {"R5", "审核", 480},
                {"R6", "执行", 525}, {"R7", "打印", 570}});
    for (int c = 0; c < m_grid.Cols(); ++c)
        if (isRightsCol(c))
            m_grid.SetColDataType(c, FlexGrid::dtBoolean);
    // Hidden columns are still loaded and saved with the others, so hiding them loses no stored
    // right.
    if (softID == 21 || softID == 22) {
        m_grid.SetColHidden(m_grid.ColIndex(QStringLiteral("R5")), true);
        m_grid.SetColHidden(m_grid.ColIndex(QStringLiteral("R6")), true);
    }
    m_grid.SetEditable(FlexGrid::edKbdMouse);
}

bool PermEditor::isRightsCol(int col) const
{
    return m_grid.ColKey(col).startsWith(QLatin1Char('R'), Qt::CaseInsensitive);
}

int PermEditor::posOf(int col) const
{
    return static_cast<int>(Vb::Val(m_grid.ColKey(col).right(1)));
}

// A ticks the box; S leaves it clear on a red background; anything else, or a string too short for
// the position, leaves it clear. AAXS ticks R1 and R2, clears R3 and R4 and colours R4 red.
void PermEditor::setCells(int row, const QString &perm)
{
    for (int c = 0; c < m_grid.Cols(); ++c) {
        if (!isRightsCol(c))
            continue;
        const int pos = posOf(c);
        const QChar ch = pos >= 1 && pos <= perm.size() ? perm.at(pos - 1) : QChar();
        m_grid.SetTextMatrix(row, c, ch == QLatin1Char('A') ? kTrue : kFalse);
        if (ch == QLatin1Char('S'))
            m_grid.SetCell(FlexGrid::cpBackColor, row, c, kRedBgr);
    }
}

bool PermEditor::LoadPerm(int userID)
{
    m_userID = userID;
    // The old rows go before anything can fail, so after a failed load the grid does not show
    // another user's rights under the new user ID.
    m_grid.SetRows(m_grid.FixedRows());
    DbAdo *db = gDbAdo.get();
    if (!db)
        return false;
    RoleTree tree;
    QString error;
    if (!tree.Load(*db, &error)) {
        WriteErrLog(kOwner, QStringLiteral("LoadPerm"), QString(), error);
        return false;
    }
    RecordsetPtr rs = db->OpenRecordset(
        QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=%1 Order By ID").arg(userID));
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("LoadPerm"), QString(), db->LastError());
        return false;
    }
    QHash<int, QString> own;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int role = static_cast<int>(Vb::Val(rs->Value(0).toString()));
        // If a role has several rows, the one with the lowest ID counts.
        if (!own.contains(role))
            own.insert(role, rs->Value(1).toString());
    }

    m_grid.SetRedraw(0);
    for (const RoleNode &n : tree.Functions(0)) {
        // The report role's string is a list of report IDs and not a row of A and X, so it is left
        // to LoadUserRptPerm.
        if (n.Code == ReportRoleID())
            continue;
        auto entry = std::make_shared<clsPerm>();
        entry->UserID = userID;
        entry->RoleID = QString::number(n.ID);
        entry->MsgID = n.Code;
        // A function for which the user has no row of his own starts from the string that the role
        // tree carries.
        entry->PermString = own.value(n.ID, n.PermString);
        const int row = m_grid.Rows();
        m_grid.AddItem(QString());
        m_grid.SetTextMatrix(row, ColID, QString::number(n.Code));
        m_grid.SetTextMatrix(row, ColName, n.Name);
        m_grid.SetRowObject(row, entry);
        setCells(row, entry->PermString);
    }
    // Inserted after the function rows, which move down by one; IsChanged and SavePermission
    // therefore start at kSelectRow + 1. This row has no clsPerm and is not saved.
    m_grid.AddItem(QString(), kSelectRow);
    m_grid.SetTextMatrix(kSelectRow, ColName, QStringLiteral("全选列"));
    m_grid.SetCell(FlexGrid::cpBackColor, kSelectRow, ColName, kSelectRow, m_grid.Cols() - 1, kSelectRowBgr);
    m_grid.SetRedraw(1);
    LoadUserRptPerm(userID);
    return true;
}

void PermEditor::LoadUserRptPerm(int userID)
{
    if (m_groupMode)
        return;
    SelectTree(m_rpt, QStringLiteral("unselall"));
    // Taken now as well, so that an early return below leaves the cleared tree counting as
    // unchanged.
    m_savedRpt = ReportString();
    DbAdo *db = gDbAdo.get();
    if (!db)
        return;
    RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From Sys_Permission Where UserID=%1 And RoleID=%2 Order By ID")
                                            .arg(userID)
                                            .arg(ReportRoleID()));
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("LoadUserRptPerm"), QString(), db->LastError());
        return;
    }
    if (!rs->Eof()) {
        const QString perm = rs->Value(QStringLiteral("PermString")).toString();
        for (int i = 1; i <= m_rpt.Nodes().Count(); ++i) {
            const TreeNodePtr node = m_rpt.Nodes().Item(i);
            // The bars on both sides keep IDs apart: in |3|12| the search for |12| succeeds, while
            // |2| is not found.
            node->SetChecked(perm.contains(QLatin1Char('|') + QString::number(keyValue(node)) + QLatin1Char('|')));
        }
    }
    m_savedRpt = ReportString();
}

QList<QPair<int, int>> PermEditor::rightsCells() const
{
    QList<QPair<int, int>> out;
    for (int c = 0; c < m_grid.Cols(); ++c) {
        const int pos = isRightsCol(c) ? posOf(c) : 0;
        if (pos >= 1 && pos <= 10)
            out.append({c, pos});
    }
    return out;
}

bool PermEditor::IsChanged() const
{
    if (m_userID < 0)
        return false;
    const QList<QPair<int, int>> cells = rightsCells();
    for (int r = kSelectRow + 1; r < m_grid.Rows(); ++r) {
        const auto entry = m_grid.RowObject<clsPerm>(r);
        if (!entry)
            continue;
        // Each box against what the row held.
        for (const auto &[c, pos] : cells) {
            // A position beyond the end of the stored string counts as not ticked, as it does in
            // setCells.
            const bool was = pos <= entry->PermString.size() && entry->PermString.at(pos - 1) == QLatin1Char('A');
            if (was != FlexGrid::TextIsTrue(m_grid.TextMatrix(r, c)))
                return true;
        }
    }
    return !m_groupMode && ReportString() != m_savedRpt;
}

// Starts from ten X, so positions without a column stay X. An S in the held string is kept
// whatever the box shows. With AAXS held and only R1 and R3 ticked, the result is AXASXXXXXX.
QString PermEditor::RowPermString(int row) const
{
    const auto entry = m_grid.RowObject<clsPerm>(row);
    const QString old = entry ? entry->PermString : QString();
    QString chars(10, QLatin1Char('X'));
    for (const auto &[c, pos] : rightsCells()) {
        QChar ch = FlexGrid::TextIsTrue(m_grid.TextMatrix(row, c)) ? QLatin1Char('A') : QLatin1Char('X');
        if (pos <= old.size() && old.at(pos - 1) == QLatin1Char('S'))
            ch = QLatin1Char('S');
        chars[pos - 1] = ch;
    }
    return chars;
}

// Checked nodes 3 and 12 give |3|12|, and no checked node gives a single bar. The closing bar lets
// the last ID be found like the others.
QString PermEditor::ReportString() const
{
    QString s;
    for (int i = 1; i <= m_rpt.Nodes().Count(); ++i) {
        const TreeNodePtr node = m_rpt.Nodes().Item(i);
        if (node->Checked())
            s += QLatin1Char('|') + QString::number(keyValue(node));
    }
    return s + QLatin1Char('|');
}

bool PermEditor::SavePermission(int userID)
{
    DbAdo *db = gDbAdo.get();
    if (!db)
        return false;
    QList<QPair<int, QString>> rows;
    for (int r = kSelectRow + 1; r < m_grid.Rows(); ++r) {
        for (int c = 0; c < m_grid.Cols(); ++c)
            if (isRightsCol(c) && m_grid.TextMatrix(r, c).isEmpty())
                m_grid.SetTextMatrix(r, c, kFalse);
        const auto entry = m_grid.RowObject<clsPerm>(r);
        if (entry)
            rows.append({static_cast<int>(Vb::Val(entry->RoleID)), RowPermString(r)});
    }
    QString error;
    bool ok = true;
    {
        // The function rows and the report string are stored together or not at all; the first
        // failed write ends the loop and skips the commit.
        DbTransaction tr(*db);
        for (const auto &row : rows)
            if (!(ok = WritePermRow(*db, userID, row.first, row.second, &error)))
                break;
        if (ok && !m_groupMode)
            ok = WritePermRow(*db, userID, ReportRoleID(), ReportString(), &error);
        if (ok && !tr.Commit()) {
            ok = false;
            error = db->LastError();
        }
    }  // rolled back here unless committed, before the user is told
    if (!ok) {
        WriteErrLog(kOwner, QStringLiteral("SavePermission"), QString(), error);
        warn(QStringLiteral("保存权限失败：") + error);
        return false;
    }
    // The held strings change only after the commit, so edits still count as changed after a
    // failed save. The counter i advances only on rows with a clsPerm, exactly as rows was filled
    // above; both loops must keep the same order and condition.
    for (int r = kSelectRow + 1, i = 0; r < m_grid.Rows(); ++r)
        if (const auto entry = m_grid.RowObject<clsPerm>(r))
            entry->PermString = rows.at(i++).second;
    m_savedRpt = ReportString();
    MsgBox(QStringLiteral("已经成功保存！"), MsgService::OKOnly, MsgService::Information);
    InitUserRights(0);
    return true;
}

// The two row modes act on the current grid row only. The other three act on the whole grid, the
// select row included, and on the report tree; an unknown mode does nothing.
void PermEditor::SelectPerm(const QString &sSelType)
{
    const QString mode = sSelType.toLower();
    auto apply = [&](int r) {
        for (int c = 0; c < m_grid.Cols(); ++c) {
            if (!isRightsCol(c))
                continue;
            const bool on = FlexGrid::TextIsTrue(m_grid.TextMatrix(r, c));
            bool v = on;
            if (mode == QLatin1String("selall") || mode == QLatin1String("selrow"))
                v = true;
            else if (mode == QLatin1String("unselall") || mode == QLatin1String("unselrow"))
                v = false;
            else if (mode == QLatin1String("unsel"))
                v = !on;
            m_grid.SetTextMatrix(r, c, v ? kTrue : kFalse);
        }
    };
    if (mode == QLatin1String("selrow") || mode == QLatin1String("unselrow")) {
        const int r = m_grid.Row();
        if (r < m_grid.FixedRows() || r >= m_grid.Rows()) {
            warn(QStringLiteral("请选定行！"));
            return;
        }
        apply(r);
        return;
    }
    if (mode != QLatin1String("selall") && mode != QLatin1String("unselall") && mode != QLatin1String("unsel"))
        return;
    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
        apply(r);
    SelectTree(m_rpt, mode);
}

// True forbids the edit, which leaves only the tick boxes open to change.
bool PermEditor::CancelEdit(int row, int col) const
{
    Q_UNUSED(row);
    return !isRightsCol(col) && col != ColAll;
}

void PermEditor::AfterEdit(int row, int col)
{
    const QString v = m_grid.TextMatrix(row, col);
    const int last = m_grid.Cols() - 1;
    if (row == kSelectRow)
        for (int r = kSelectRow + 1; r < m_grid.Rows(); ++r)
            m_grid.SetTextMatrix(r, col, v);
    // Together with the copy down above, ticking this box in the select row ticks the whole grid,
    // while in another row it fills that row only. The loop takes every column from ColFirstOper
    // to the last, so a column that is no right must not be added there.
    if (col == ColAll) {
        const int first = row == kSelectRow ? kSelectRow : row;
        const int end = row == kSelectRow ? m_grid.Rows() - 1 : row;
        for (int r = first; r <= end; ++r)
            for (int c = ColFirstOper; c <= last; ++c)
                m_grid.SetTextMatrix(r, c, v);
    }
}

// Replaces the stored rights of a user with those of the group directly above him. The copy works
// on the database, so unsaved ticks in the editor are not part of it, and the reload at the end
// discards them. A node with children or without a parent is turned away.
bool ProcPermCopyPaste(TreeCtl &userTree, PermEditor &editor)
{
    const TreeNodePtr sel = userTree.SelectedItem();
    if (!sel) {
        warn(QStringLiteral("请选定要保存的用户！"));
        return false;
    }
    if (sel->Children() > 0) {
        warn(QStringLiteral("请选定要授权的用户"));
        return false;
    }
    const TreeNodePtr group = sel->Parent();
    if (!group) {
        warn(QStringLiteral("该选择没有组"));
        return false;
    }
    if (MsgBox(QStringLiteral("确实要用分组【") + group->Text() + QStringLiteral("】的权限替换用户【") + sel->Text()
                   + QStringLiteral("】的全部权限吗？"),
               MsgService::OKCancel, MsgService::Question)
        != MsgService::OK)
        return false;
    DbAdo *db = gDbAdo.get();
    QString error;
    if (!db || !CopyGroupPermissions(*db, keyValue(group), keyValue(sel), &error)) {
        warn(QStringLiteral("复制权限失败：") + error);
        return false;
    }
    MsgBox(QStringLiteral("已经成功复制了权限！"), MsgService::OKOnly, MsgService::Information);
    InitUserRights(0);
    editor.LoadPerm(keyValue(sel));
    return true;
}
