#include "dlgHotel.h"

#include "DbAdo.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlColor.h"
#include "mdlFile.h"
#include "mdlHotelLines.h"
#include "mdlReg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

dlgHotel::dlgHotel(DbAdo &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("dlgHotel"));
    setWindowTitle(QStringLiteral("请选择房间"));
    auto *layout = new QVBoxLayout(this);
    auto *split = new QSplitter(this);
    treeGroup = new QTreeWidget(split);
    treeGroup->setHeaderHidden(true);
    grdPage = new QTableWidget(split);
    grdPage->horizontalHeader()->hide();
    grdPage->verticalHeader()->hide();
    grdPage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPage->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPage->horizontalHeader()->setDefaultSectionSize(80);
    grdPage->verticalHeader()->setDefaultSectionSize(56);
    auto *side = new QWidget(split);
    auto *sideLayout = new QVBoxLayout(side);
    lblStatus = new QLabel(side);
    lblTotalMsg = new QLabel(side);
    lblStatus->setWordWrap(true);
    sideLayout->addWidget(lblStatus);
    sideLayout->addWidget(lblTotalMsg);
    sideLayout->addStretch();
    split->setStretchFactor(1, 1);
    split->setSizes({180, 560, 160});
    layout->addWidget(split);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *pick = buttons->addButton(QStringLiteral("选择"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("退出"), QDialogButtonBox::RejectRole);
    connect(pick, &QPushButton::clicked, this, [this] { ProcAdd(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(treeGroup, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ChooseGroup(item->data(0, Qt::UserRole).toInt()); });
    connect(grdPage, &QTableWidget::cellDoubleClicked, this, [this] { ProcAdd(); });
    connect(grdPage, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        QTableWidgetItem *cell = grdPage->item(row, col);
        const int index = cell ? cell->data(Qt::UserRole).toInt() : -1;
        mHotel = index >= 0 && index < int(m_board.Places().size()) ? m_board.Places()[size_t(index)] : nullptr;
        clsHotel blank;
        lblStatus->setText((mHotel ? mHotel->GetDetailText(27, m_db) : blank.GetDetailText(27, m_db)).replace(QChar(13), QChar(10)));
    });
    resize(900, 520);
}

void dlgHotel::Init(const QString &placeList, const QString &groupTable, const QString &placeWord, PickFn onPick)
{
    m_placeList = placeList;
    m_groupTable = groupTable;
    m_placeWord = placeWord;
    m_onPick = std::move(onPick);
    treeGroup->clear();
    auto *root = new QTreeWidgetItem(treeGroup, {QStringLiteral("所有")});
    root->setData(0, Qt::UserRole, 0);
    if (const std::optional<SqlName> t = SqlName::Make(groupTable)) {
        RecordsetPtr rs = m_db.OpenRecordset(QStringLiteral("Select ID, Name From ") + t->text() + QStringLiteral(" Order By OrderNo, ID"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            auto *node = new QTreeWidgetItem(root, {rs->Fields(1).Text()});
            node->setData(0, Qt::UserRole, int(Vb::Val(rs->Fields(0).Text())));
        }
    }
    treeGroup->expandAll();
    LoadFormPosEx(this, QStringLiteral("27"));
    mlngCurObjID = -1;
    const int stored = ReadSetting(objectName() + QStringLiteral("CurObjID"), -1).toInt();
    for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == stored) {
            treeGroup->setCurrentItem(*it);
            ChooseGroup(stored);
        }
    clsHotel blank;
    lblStatus->setText(blank.GetDetailText(27, m_db).replace(QChar(13), QChar(10)));
}

void dlgHotel::ChooseGroup(int objId)
{
    if (objId == mlngCurObjID)
        return;
    mlngCurObjID = objId;
    LoadMainRs();
}

void dlgHotel::LoadMainRs()
{
    const std::optional<SqlName> list = SqlName::Make(m_placeList);
    if (!list)
        return;
    if (!m_board.Load(m_db, HotelBoard::BoardSql(list->text(), QString(), mlngCurObjID), 1)) {
        WriteErrLog(objectName(), QStringLiteral("LoadMainRs"), m_placeList, m_board.LastError());
        return;
    }
    const int n = int(m_board.Places().size());
    const int cols = PickerColumns(grdPage->viewport()->width() * 15.0);
    grdPage->clear();
    grdPage->setColumnCount(cols);
    grdPage->setRowCount((n + cols - 1) / cols);
    for (int i = 0; i < n; ++i) {
        const clsHotel &h = *m_board.Places()[size_t(i)];
        auto *cell = new QTableWidgetItem(h.GetCellText(1).replace(QChar(13), QChar(10)));
        cell->setData(Qt::UserRole, i);
        cell->setForeground(FlexGridView::ColorFromBGR(gForeColor(h.State)));
        cell->setBackground(FlexGridView::ColorFromBGR(gBackColor(h.State)));
        grdPage->setItem(i / cols, i % cols, cell);
    }
    grdPage->setCurrentCell(-1, -1);
    mHotel.reset();
    lblTotalMsg->setText(PickerTotalsText(HotelBoard::StateCounts(m_db, list->text()), m_placeWord).replace(QChar(13), QChar(10)));
}

bool dlgHotel::ProcAdd()
{
    QString refusal;
    if (!CanPickPlace(mHotel.get(), &refusal)) {
        if (!refusal.isEmpty())
            MsgBox(refusal, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (m_onPick)
        m_onPick(mHotel->Code, mHotel->name);
    accept();
    return true;
}

void dlgHotel::done(int r)
{
    SaveFormPosEx(this, QStringLiteral("27"));
    WriteSetting(objectName() + QStringLiteral("CurObjID"), mlngCurObjID);
    QDialog::done(r);
}
