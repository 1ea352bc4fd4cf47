#include "dlgImpData.h"

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "ImportSource.h"
#include "ImportWriter.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlImpData.h"
#include "mdlMemPayImp.h"
#include "mdlReg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
const QString kCaption = QStringLiteral("导入记录");
}

dlgImpData::dlgImpData(QWidget *parent) : QDialog(parent), grdTbl(std::make_unique<FlexGrid>())
{
    setObjectName(QStringLiteral("dlgImpData"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("打开文件"), this, [this] { openFile(); })->setObjectName(QStringLiteral("open"));
    m_importAction = bar->addAction(QStringLiteral("导入"), this, [this] { Import(); });
    m_importAction->setObjectName(QStringLiteral("import"));
    // Nothing to import until a file has been read.
    m_importAction->setEnabled(false);
    // "取消" only hides the window: the preview and the options stay for the next import.
    bar->addAction(QStringLiteral("取消"), this, &QWidget::hide)->setObjectName(QStringLiteral("cancel"));
    bar->addAction(QStringLiteral("退出"), this, &QDialog::close);
    layout->addWidget(bar);
    m_file = new QLabel(QStringLiteral("请打开要导入的文件，在第一行中下拉选择匹配的列，再导入。"), this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(new QLabel(QStringLiteral("工作表："), this));
    m_cmbSheet = new QComboBox(this);
    m_cmbSheet->setMinimumWidth(160);
    fileRow->addWidget(m_cmbSheet);
    connect(m_cmbSheet, &QComboBox::activated, this, [this](int i) { LoadTable(m_cmbSheet->itemText(i)); });
    layout->addLayout(fileRow);

    // The options of a table import (hidden in grid mode).
    m_options = new QWidget(this);
    auto *opts = new QGridLayout(m_options);
    opts->setContentsMargins(0, 0, 0, 0);
    auto *optAll = new QRadioButton(QStringLiteral("全部行"), m_options);
    m_optSel = new QRadioButton(QStringLiteral("选定行"), m_options);
    (ReadSetting(QStringLiteral("ImportDataRang"), 0).toInt() == 1 ? m_optSel : optAll)->setChecked(true);
    opts->addWidget(new QLabel(QStringLiteral("范围："), m_options), 0, 0);
    opts->addWidget(optAll, 0, 1);
    opts->addWidget(m_optSel, 0, 2);
    m_lblGroup = new QLabel(QStringLiteral("请选择导入组"), m_options);
    opts->addWidget(m_lblGroup, 0, 3);
    m_cmbGroup = new QComboBox(m_options);
    opts->addWidget(m_cmbGroup, 0, 4);
    auto check = [&](const char *name, const char *caption, bool stored, int row, int col) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), m_options);
        box->setObjectName(QLatin1String(name));
        const QString key = objectName() + QLatin1String(name);
        if (stored) {
            box->setChecked(ReadSetting(key, 0).toInt() == 1);
            connect(box, &QCheckBox::toggled, this, [key](bool on) { WriteSetting(key, on ? 1 : 0); });
        }
        opts->addWidget(box, row, col);
        return box;
    };
    m_chkCheck = check("chkCheck", "编码相同时弹出提示", true, 1, 0);
    m_chkCheckName = check("chkCheckName", "名称相同时弹出提示", true, 1, 1);
    m_chkDftDate = check("chkDftDate", "日期为空时默认为当前日期", true, 1, 2);
    m_chkImpCol = check("chkImpCol", "编码相同时合并导入内容", false, 2, 0);
    m_chkAutoGroup = check("chkAutoGroup", "自动匹配分组", true, 2, 1);
    m_cmbGroup->setEnabled(!m_chkAutoGroup->isChecked());
    connect(m_chkAutoGroup, &QCheckBox::toggled, m_cmbGroup, [this](bool on) { m_cmbGroup->setEnabled(!on); });
    connect(m_optSel, &QRadioButton::toggled, this,
            [](bool on) { WriteSetting(QStringLiteral("ImportDataRang"), on ? 1 : 0); });
    m_options->hide();
    layout->addWidget(m_options);

    FillImportGrid(*grdTbl, {}, {});
    grdTbl->SetEditable(FlexGrid::edKbdMouse);
    grdTbl->SetSelectionMode(FlexGrid::smListBox);
    // The matching row takes a drop-down choice; in table mode the data cells may be
    // corrected before the import too.
    connect(grdTbl.get(), &FlexGrid::BeforeEdit, this,
            [this](int row, int, bool &cancel) { cancel = row < grdTbl->FixedRows() || (!TableMode() && row != grdTbl->FixedRows()); });
    connect(grdTbl.get(), &FlexGrid::AfterEdit, this, [this](int row, int col) { matchChosen(row, col); });
    m_view = new FlexGridView(grdTbl.get(), this);
    layout->addWidget(m_view, 1);
    resize(760, 520);
}

dlgImpData::~dlgImpData()
{
    // The view lets go of its grid first.
    delete m_view;
}

void dlgImpData::Init(const TableImportRequest &request)
{
    const bool reused = mlImpType == 0;
    mlImpType = 0;
    m_table = request;
    m_request = ImportWindowRequest();
    m_target.Release();
    mdicField = CalcParmDict();
    mstrFieldList = QStringLiteral("无|") + LoadGridDispDict(request.gridType, mdicField, QStringLiteral("Caption"));
    if (request.memberPayments) {
        // A payment row names its member by code (and name): offered even where the page's
        // columns do not show them.
        for (const auto &[key, caption] : {std::pair{QStringLiteral("ObjCode"), QStringLiteral("会员编码")},
                                           std::pair{QStringLiteral("ObjName"), QStringLiteral("会员名称")}}) {
            auto field = std::make_shared<clsCalcParm>();
            field->Key = key;
            field->name = caption;
            if (mdicField.Append(key, field))
                mstrFieldList += QLatin1Char('|') + caption;
        }
    }
    setWindowTitle(request.caption.isEmpty() && !reused ? kCaption
                                                        : kCaption + QLatin1Char('[') + request.caption + QLatin1Char(']'));
    m_options->show();
    // Payments go to their members: no group to choose, nothing to merge or group by.
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmbGroup, m_lblGroup, m_chkImpCol, m_chkAutoGroup, m_chkDftDate})
        w->setVisible(!request.memberPayments);
    fillGroups();
    for (int c = 1; c < grdTbl->Cols(); ++c)
        grdTbl->SetColComboList(c, mstrFieldList);
}

void dlgImpData::InitEx(const ImportWindowRequest &request)
{
    mlImpType = 1;
    m_request = request;
    m_target.Reset(request.grid.data(), this, [this] { close(); });
    m_options->hide();
}

void dlgImpData::fillGroups()
{
    m_cmbGroup->clear();
    if (!m_table.tableGroup.isEmpty() && gDbAdo && !m_table.memberPayments)
        if (const RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From ") + m_table.tableGroup
                                                          + QStringLiteral("  Order By OrderNo")))
            for (; !rs->Eof(); rs->MoveNext())
                m_cmbGroup->addItem(Vb::CStr(rs->Value(QStringLiteral("Name"))), Vb::CLng(rs->Value(QStringLiteral("ID"))));
    m_cmbGroup->setCurrentIndex(m_cmbGroup->findData(m_table.groupId));
}

void dlgImpData::matchChosen(int row, int col)
{
    if (!TableMode() || row != grdTbl->FixedRows() || col < 1)
        return;
    const QString text = grdTbl->TextMatrix(row, col);
    grdTbl->SetTextMatrix(0, col, text);
    grdTbl->SetColKey(col, GetKeyByName(mdicField, text));
}

bool dlgImpData::LoadFile(const QString &pathIn)
{
    const QString path = pathIn.trimmed();
    m_importAction->setEnabled(false);
    m_cmbSheet->clear();
    m_source.clear();
    QString error;
    if (IsDatabaseSource(path)) {
        QStringList tables;
        if (!ListSourceTables(path, tables, &error)) {
            MsgBox(QStringLiteral("文件无法读取：") + error, MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        m_source = path;
        m_cmbSheet->addItems(tables);
        m_file->setText(path);
        return tables.isEmpty() ? false : LoadTable(tables.first());
    }
    QList<QStringList> rows;
    if (!ReadImportFile(path, rows, &error)) {
        MsgBox(QStringLiteral("文件无法读取：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    showRows(rows, {}, path);
    return true;
}

bool dlgImpData::LoadTable(const QString &table)
{
    m_importAction->setEnabled(false);
    QStringList header;
    QList<QStringList> rows;
    QString error;
    if (m_source.isEmpty() || !ReadSourceTable(m_source, table, header, rows, &error)) {
        MsgBox(QStringLiteral("文件无法读取：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    m_cmbSheet->setCurrentIndex(m_cmbSheet->findText(table));
    showRows(rows, header, m_source);
    return true;
}

void dlgImpData::showRows(const QList<QStringList> &rows, const QStringList &header, const QString &what)
{
    QStringList targets;
    if (TableMode()) {
        targets = mstrFieldList.split(QLatin1Char('|'));
    } else if (!m_request.fieldName.isEmpty()) {
        targets << m_request.fieldName;
    } else if (m_target) {
        for (int c = 0; c < m_target->Cols(); ++c)
            if (!m_target->ColKey(c).isEmpty())
                targets << m_target->ColKey(c);
    }
    // A file whose first line names target fields (the program's own export does) gives its
    // captions: that line is the header, matched already, not a row to import.
    bool firstIsHeader = false;
    if (TableMode() && header.isEmpty() && !rows.isEmpty())
        for (const QString &cell : rows.first())
            firstIsHeader = firstIsHeader || !GetKeyByName(mdicField, cell).isEmpty();
    FillImportGrid(*grdTbl, firstIsHeader ? rows.mid(1) : rows, targets, firstIsHeader ? rows.first() : header);
    if (TableMode())
        for (int c = 1; c < grdTbl->Cols(); ++c)
            grdTbl->SetColComboList(c, mstrFieldList);
    m_file->setText(what);
    m_view->Refresh();
    m_importAction->setEnabled(true);
}

bool dlgImpData::Import()
{
    if (TableMode())
        return importTable();
    // The window whose grid the rows were for has gone: the rows have nowhere to go.
    if (m_target.Lost())
        return false;
    const QString refusal = PrepareImport(*grdTbl);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (m_request.importRows)
        m_request.importRows(*grdTbl);
    m_view->Refresh();
    return true;
}

bool dlgImpData::importTable()
{
    const QList<int> rows = ChooseImportRows(*grdTbl, m_optSel->isChecked());
    QString refusal = CheckImportRows(*grdTbl, m_optSel->isChecked(), rows);
    if (refusal.isEmpty())
        refusal = KeyImportColumns(*grdTbl, mdicField);
    if (refusal.isEmpty() && !gDbAdo)
        refusal = QStringLiteral("没有打开的帐套，不能导入。");
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (m_table.memberPayments)
        return importPayments();
    ImportWriteOptions o;
    o.groupId = m_cmbGroup->currentIndex() >= 0 ? m_cmbGroup->currentData().toInt() : m_table.groupId;
    o.merge = m_chkImpCol->isChecked();
    o.autoGroup = m_chkAutoGroup->isChecked();
    o.defaultDate = m_chkDftDate->isChecked();
    o.askCode = m_chkCheck->isChecked();
    o.askName = m_chkCheckName->isChecked();
    o.groupTable = m_table.tableGroup;
    o.ask = [](const QString &q) { return MsgBox(q, MsgService::YesNo, MsgService::Question) == MsgService::Yes; };
    o.progress = [](int done, int total) { Progress::Value(total > 0 ? done * 100 / total : 100); };
    Progress::On(QStringLiteral("正在导入数据！"));
    Progress::WaitPointer(true);
    m_importAction->setEnabled(false);
    const ImportWriteResult result = WriteImportRows(*gDbAdo, m_table.table, *grdTbl, rows, o);
    m_importAction->setEnabled(true);
    Progress::WaitPointer(false);
    Progress::Off();
    if (!result.refusal.isEmpty()) {
        MsgBox(result.refusal, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (result.saved > 0 && m_table.imported)
        m_table.imported();
    MsgBox(ImportSummary(result), MsgService::OKOnly, MsgService::Information);
    return true;
}

bool dlgImpData::importPayments()
{
    MemPayImport req = MemPayRowsFromGrid(*grdTbl, m_optSel->isChecked());
    req.table = m_table.table;
    req.tableGroup = m_table.tableGroup;
    req.parentId = m_table.parentId;
    req.groupId = m_table.parentId;
    req.askCode = m_chkCheck->isChecked();
    req.askName = m_chkCheckName->isChecked();
    m_importAction->setEnabled(false);
    const MemPayResult result = ProcImpProp(*gDbAdo, req);
    m_importAction->setEnabled(true);
    if (result.imported > 0 && result.error.isEmpty() && m_table.imported)
        m_table.imported();
    return result.error.isEmpty() && result.imported > 0;
}

void dlgImpData::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开文件"), QString(),
                                                      QStringLiteral("数据文件 (*.csv *.txt *.xls *.xlsx *.mdb *.accdb *.db);;CSV 文件 (*.csv);;文本文件 (*.txt);;Excel 文件 (*.xls *.xlsx);;数据库文件 (*.mdb *.accdb *.db)"));
    if (!path.isEmpty())
        LoadFile(path);
}

void RegisterImportDataWindow()
{
    // One import window at a time: an open one takes the new target.
    auto openOne = [](QWidget *owner) {
        auto *w = qobject_cast<dlgImpData *>(MainWindow::FindWindow(QStringLiteral("dlgImpData")));
        if (!w)
            w = new dlgImpData(owner ? owner : MainWindow::DialogParent());
        return w;
    };
    SetImportWindowOpener([openOne](const ImportWindowRequest &request) {
        dlgImpData *w = openOne(request.owner);
        w->InitEx(request);
        w->show();
        w->raise();
        return true;
    });
    SetTableImporter([openOne](const TableImportRequest &request) {
        dlgImpData *w = openOne(MainWindow::DialogParent());
        w->Init(request);
        w->show();
        w->raise();
        return true;
    });
    // The same window imports rows into the grids of other windows (a bill of materials).
    SetGridImporter([](QWidget *window, FlexGrid &grid, int gridType, std::function<void(FlexGrid &rows)> importRows) {
        ImportWindowRequest request;
        request.owner = window;
        request.grid = &grid;
        request.gridType = gridType;
        request.importRows = std::move(importRows);
        // A window of its own, owned by the window whose grid it fills: it closes with it,
        // so it never reads a grid that is gone.
        auto *w = new dlgImpData(window ? window : MainWindow::DialogParent());
        w->InitEx(request);
        w->show();
        w->raise();
        return true;
    });
}
