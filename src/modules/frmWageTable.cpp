/*
 * Shows one month's wages in a grid and saves edits cell by cell. Reload reads the closed flag,
 * the items and the rows, then builds the grid, so that grid positions match m_rows and m_items. A
 * typed value reaches cellEdited, goes to the database first and then into m_rows, and is redrawn
 * in its item's format. The code raises m_loading around its own cell changes, because the grid
 * reports them through the same signal as typing. An import that succeeds ends in a fresh Reload.
 */
#include "frmWageTable.h"

#include "MainWindowService.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "VbShown.h"
#include "dlgImpSet.h"
#include "mdlReg.h"

#include <QAction>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
constexpr int kFixedCols = 2;  // the employee's code and name

// Reload fills the cells with this text and cellEdited compares against it, so both must keep
// using the same function, or untouched cells would look edited.
QString shown(const WageItem &item, const QVariant &v)
{
    if (!item.IsNumber())
        return Vb::CStr(v);
    const double d = Vb::Val(Vb::CStr(v));
    // A wage shown by its item's format rounds as money does.
    return item.Format.isEmpty() ? Vb::CStr(d) : Vb::FormatShown(d, item.Format);
}
}  // namespace

frmWageTable::frmWageTable(DbAdo *db, int ztId, int gzztId, const QString &monthName, QWidget *parent)
    : QDialog(parent), m_db(db), m_ztId(ztId), m_gzztId(gzztId), m_name(monthName)
{
    setObjectName(QStringLiteral("frmWageTable"));
    auto *lay = new QVBoxLayout(this);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    for (const auto &b : {std::pair{"Import", "导入"}, std::pair{"Refresh", "刷新"}, std::pair{"Exit", "退出"}}) {
        const QString key = QString::fromLatin1(b.first);
        QAction *a = tbrTop->addAction(QString::fromUtf8(b.second));
        a->setObjectName(key);
        // RunCommand compares lower-case keys, while the action keeps its capitalised object name,
        // which Reload needs to find "Import".
        connect(a, &QAction::triggered, this, [this, key] { RunCommand(key.toLower()); });
    }
    lay->addWidget(tbrTop);
    grdPage = new QTableWidget(this);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    grdPage->setSelectionMode(QAbstractItemView::SingleSelection);
    lay->addWidget(grdPage, 1);
    connect(grdPage, &QTableWidget::itemChanged, this, &frmWageTable::cellEdited);
    resize(760, 460);
    LoadFormPos(this);
    // Comes last because Reload uses both the grid and the toolbar's actions.
    Reload();
}

void frmWageTable::Reload()
{
    // Setting items emits itemChanged; without this flag cellEdited would treat the filling of the
    // grid as typing.
    m_loading = true;
    m_closed = m_db && WageMonthClosed(*m_db, m_gzztId);
    setWindowTitle(QStringLiteral("工资表 - ") + m_name + (m_closed ? QStringLiteral("（已结账）") : QString()));
    m_items = m_db ? WageItemsOf(*m_db, m_ztId, true) : QList<WageItem>();
    m_rows = m_db ? WageRowsOf(*m_db, m_gzztId, m_items) : QList<WageRow>();
    grdPage->clear();
    grdPage->setColumnCount(kFixedCols + int(m_items.size()));
    grdPage->setRowCount(int(m_rows.size()));
    QStringList captions = {QStringLiteral("员工编号"), QStringLiteral("姓名")};
    for (const WageItem &i : std::as_const(m_items))
        captions << i.Name;
    grdPage->setHorizontalHeaderLabels(captions);
    tbrTop->findChild<QAction *>(QStringLiteral("Import"))->setEnabled(!m_closed);
    for (int r = 0; r < m_rows.size(); ++r) {
        const WageRow &row = m_rows.at(r);
        for (int c = 0; c < grdPage->columnCount(); ++c) {
            QTableWidgetItem *cell = nullptr;
            if (c < kFixedCols) {
                cell = new QTableWidgetItem(c == 0 ? row.EmpCode : row.EmpName);
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            } else {
                // The first two columns are fixed, so grid column 2 shows item 0 and column 5
                // shows item 3.
                const WageItem &item = m_items.at(c - kFixedCols);
                cell = new QTableWidgetItem(shown(item, row.Values.value(c - kFixedCols)));
                cell->setTextAlignment((item.Alignment == 7 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                if (m_closed)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            }
            grdPage->setItem(r, c, cell);
        }
    }
    m_loading = false;
}

void frmWageTable::cellEdited(QTableWidgetItem *cell)
{
    if (m_loading || !m_db)
        return;
    const int r = cell->row();
    // An edit in the code or name column gives -2 or -1 here and is dropped by the range check
    // below.
    const int c = cell->column() - kFixedCols;
    if (r < 0 || r >= m_rows.size() || c < 0 || c >= m_items.size())
        return;
    const WageItem &item = m_items.at(c);
    // The comparison is made on displayed text, so confirming a cell unchanged does not overwrite
    // a stored value that has more digits than its format shows.
    const QString before = shown(item, m_rows.at(r).Values.value(c));
    if (cell->text() == before)
        return;
    QString error;
    if (!WriteWageCell(*m_db, m_rows.at(r).ID, item, cell->text(), &error)) {
        // setText emits itemChanged at once and would call this method again from within itself.
        m_loading = true;
        cell->setText(before);
        m_loading = false;
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The copy in memory changes only after the write succeeded, since it supplies the text that a
    // later refused edit is put back to.
    m_rows[r].Values[c] = item.IsNumber() ? QVariant(Vb::Val(cell->text())) : QVariant(cell->text());
    m_loading = true;
    // Redrawn from the stored value, so a number typed in another form appears in the item's
    // format.
    cell->setText(shown(item, m_rows.at(r).Values.value(c)));
    m_loading = false;
}

bool frmWageTable::TakeOver(int fromId, const QStringList &codes)
{
    int changed = 0;
    QString error;
    // Needs a dialog that was given a database; RunCommand checks this before it gets here.
    if (!TakeOverWageData(*m_db, fromId, m_gzztId, codes, &changed, &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    Reload();
    return true;
}

void frmWageTable::RunCommand(const QString &key)
{
    if (key == QLatin1String("exit")) {
        close();
    } else if (key == QLatin1String("refresh")) {
        // The closed state is tested here as well as on the button, because this method is public
        // and can be called without the toolbar.
        Reload();
    } else if (key == QLatin1String("import") && m_db && !m_closed) {
        dlgImpSet set(this);
        set.mDbAdo = m_db;
        set.mstrCurTypeID = QStringLiteral("8003");
        set.Init(8003);
        set.Load();
        set.exec();
        if (set.mRet == 1)
            TakeOver(set.mlngGZZTID, set.ChosenCodes());
    }
}
