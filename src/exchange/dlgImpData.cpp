#include "dlgImpData.h"

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "ImportSource.h"
#include "ImportWriter.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlImpData.h"
#include "mdlMemPayImp.h"
#include "mdlReg.h"
#include "mdlRights.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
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
    m_importAction = bar->addAction(QStringLiteral("导入"), this, [this] { Import(); });
    m_importAction->setObjectName(QStringLiteral("import"));
    // Nothing to import until a file has been read.
    m_importAction->setEnabled(false);
    // "取消" only hides the window: the preview and the options stay for the next import.
    bar->addAction(QStringLiteral("取消"), this, &QWidget::hide)->setObjectName(QStringLiteral("cancel"));
    bar->addAction(QStringLiteral("退出"), this, &QDialog::close)->setObjectName(QStringLiteral("exit"));
    layout->addWidget(bar);

    // The file: typed or browsed to, read again with "重新载入".
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("从文件导入："), this));
    m_txtFile = new QLineEdit(ReadSetting(QStringLiteral("ImportDataFile"), QString()).toString(), this);
    m_txtFile->setObjectName(QStringLiteral("txtFile"));
    m_txtFile->setPlaceholderText(QStringLiteral("请选择要导入的文件，在第一行中下拉选择匹配的列，再导入。"));
    connect(m_txtFile, &QLineEdit::returnPressed, this, [this] { Reload(); });
    fileRow->addWidget(m_txtFile, 1);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("cmdBrow"));
    browse->setToolTip(QStringLiteral("选择文件"));
    connect(browse, &QPushButton::clicked, this, [this] { openFile(); });
    fileRow->addWidget(browse);
    auto *reload = new QPushButton(QStringLiteral("重新载入"), this);
    reload->setObjectName(QStringLiteral("cmdBrowEx"));
    connect(reload, &QPushButton::clicked, this, [this] { Reload(); });
    fileRow->addWidget(reload);
    layout->addLayout(fileRow);

    // The kind of file the browse dialog offers first; what a file is read as follows from
    // the file itself.
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("导入类型："), this));
    const char *kinds[] = {"&1.电子表格(*.xls)", "&2.Access数据库(*.mdb)", "&3.CSV 文件(.csv)"};
    const int kind = qBound(0, ReadSetting(QStringLiteral("ImportDataDbType"), 0).toInt(), 2);
    for (int i = 0; i < 3; ++i) {
        m_optDbType[i] = new QRadioButton(QString::fromUtf8(kinds[i]), this);
        m_optDbType[i]->setObjectName(QStringLiteral("optDbType%1").arg(i));
        m_optDbType[i]->setChecked(i == kind);
        connect(m_optDbType[i], &QRadioButton::toggled, this, [i](bool on) {
            if (on)
                WriteSetting(QStringLiteral("ImportDataDbType"), i);
        });
        kindRow->addWidget(m_optDbType[i]);
    }
    kindRow->addStretch(1);
    kindRow->addWidget(new QLabel(QStringLiteral("工作表："), this));
    m_cmbSheet = new QComboBox(this);
    m_cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    m_cmbSheet->setMinimumWidth(160);
    kindRow->addWidget(m_cmbSheet);
    connect(m_cmbSheet, &QComboBox::activated, this, [this](int i) { LoadTable(m_cmbSheet->itemText(i)); });
    // Which row names the columns is the user's word, never guessed from the cells: a header
    // that names no target field is still no record.
    kindRow->addWidget(new QLabel(QStringLiteral("标题行："), this));
    m_headRow = new QSpinBox(this);
    m_headRow->setObjectName(QStringLiteral("headRow"));
    m_headRow->setRange(0, 1000000);
    m_headRow->setSpecialValueText(QStringLiteral("无"));
    m_headRow->setToolTip(QStringLiteral("文件中作为列标题的行（其上的行不导入），\"无\"表示没有标题行"));
    connect(m_headRow, &QSpinBox::valueChanged, this, [this](int row) {
        WriteSetting(headRowSetting(), row);
        if (m_tableHeader.isEmpty() && !m_file.isEmpty())
            showSource();
    });
    kindRow->addWidget(m_headRow);
    layout->addLayout(kindRow);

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
    // A new run merges only when asked for it again.
    m_chkImpCol->setChecked(false);
    m_cmbGroup->setEnabled(!m_chkAutoGroup->isChecked());
    connect(m_chkAutoGroup, &QCheckBox::toggled, m_cmbGroup, [this](bool on) { m_cmbGroup->setEnabled(!on); });
    connect(m_optSel, &QRadioButton::toggled, this,
            [](bool on) { WriteSetting(QStringLiteral("ImportDataRang"), on ? 1 : 0); });
    m_options->hide();
    layout->addWidget(m_options);
    // Grid mode: whether an imported line is the goods master's (the file giving quantity,
    // price and remark) or the file's columns over it. Kept like the table options.
    m_chkCodeAuto = new QCheckBox(QStringLiteral("根据编码自动填充信息"), this);
    m_chkCodeAuto->setObjectName(QStringLiteral("chkCodeAuto"));
    {
        const QString key = objectName() + QStringLiteral("chkCodeAuto");
        m_chkCodeAuto->setChecked(ReadSetting(key, 0).toInt() == 1);
        connect(m_chkCodeAuto, &QCheckBox::toggled, this, [key](bool on) { WriteSetting(key, on ? 1 : 0); });
    }
    m_chkCodeAuto->hide();
    layout->addWidget(m_chkCodeAuto);

    FillImportGrid(*grdTbl, {}, {});
    grdTbl->SetEditable(FlexGrid::edKbdMouse);
    grdTbl->SetSelectionMode(FlexGrid::smListBox);
    // The matching row takes a drop-down choice; in table mode the data cells may be
    // corrected before the import too.
    connect(grdTbl.get(), &FlexGrid::BeforeEdit, this,
            [this](int row, int, bool &cancel) { cancel = row < grdTbl->FixedRows() || (!TableMode() && row != grdTbl->FixedRows()); });
    connect(grdTbl.get(), &FlexGrid::AfterEdit, this, [this](int row, int col) {
        m_edited = true;
        matchChosen(row, col);
    });
    m_view = new FlexGridView(grdTbl.get(), this);
    layout->addWidget(m_view, 1);
    resize(760, 520);
}

dlgImpData::~dlgImpData()
{
    // The view lets go of its grid first.
    delete m_view;
}

void dlgImpData::followOwner(QWidget *owner)
{
    if (owner == m_owner.get() && owner)
        return;
    // Only the window worked for now closes this one, through the close path: a table's rows
    // corrected in the preview can still be imported, so the user is asked; rows for a grid
    // that went with its window have nowhere to go.
    m_owner.Reset(owner, this, [this] {
        if (!TableMode())
            m_edited = false;
        close();
    });
}

void dlgImpData::Init(const TableImportRequest &request)
{
    const bool reused = mlImpType == 0;
    mlImpType = 0;
    m_table = request;
    m_request = ImportWindowRequest();
    m_target.Release();
    followOwner(request.window);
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
    m_chkCodeAuto->hide();
    // Payments go to their members: no group to choose, nothing to merge or group by.
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmbGroup, m_lblGroup, m_chkImpCol, m_chkAutoGroup, m_chkDftDate})
        w->setVisible(!request.memberPayments);
    fillGroups();
    {
        const QSignalBlocker quiet(m_headRow);
        m_headRow->setValue(ReadSetting(headRowSetting(), 1).toInt());
    }
    for (int c = 1; c < grdTbl->Cols(); ++c)
        grdTbl->SetColComboList(c, mstrFieldList);
    if (isVisible())
        showEvent(nullptr);
}

void dlgImpData::InitEx(const ImportWindowRequest &request)
{
    mlImpType = 1;
    m_request = request;
    // Rows for a window that is gone have nowhere to go: nothing to ask about.
    m_target.Reset(request.grid.data(), this, [this] {
        m_edited = false;
        close();
    });
    followOwner(request.owner);
    m_options->hide();
    m_chkCodeAuto->setVisible(request.offersCodeAuto);
    {
        const QSignalBlocker quiet(m_headRow);
        m_headRow->setValue(ReadSetting(headRowSetting(), 0).toInt());
    }
    if (isVisible())
        showEvent(nullptr);
}

QString dlgImpData::headRowSetting() const
{
    // A list of codes for a bill has no header as a rule; a table's rows nearly always have.
    return TableMode() ? QStringLiteral("ImportDataHeadRow") : QStringLiteral("ImportDataHeadRowEx");
}

void dlgImpData::showEvent(QShowEvent *e)
{
    // The placement is kept per grid type: a window placed for one list does not move the
    // window opened for another.
    const int type = TableMode() ? m_table.gridType : m_request.gridType;
    if (type != m_placedType) {
        if (m_placedType >= 0)
            SaveFormPosEx(this, QString::number(m_placedType));
        m_placedType = type;
        LoadFormPosEx(this, QString::number(type));
    }
    if (e)
        QDialog::showEvent(e);
}

void dlgImpData::closeEvent(QCloseEvent *e)
{
    // Cells corrected or columns matched in the preview are the user's typing: not lost
    // without a word.
    if (m_edited
        && MsgBox(QStringLiteral("预览中修改的内容还没有导入，确定要退出吗？"), MsgService::YesNo, MsgService::Question)
               != MsgService::Yes) {
        e->ignore();
        return;
    }
    WriteSetting(QStringLiteral("ImportDataFile"), m_txtFile->text().trimmed());
    if (m_placedType >= 0)
        SaveFormPosEx(this, QString::number(m_placedType));
    QDialog::closeEvent(e);
}

void dlgImpData::fillGroups()
{
    m_cmbGroup->clear();
    if (!m_table.tableGroup.isEmpty() && gDbAdo && !m_table.memberPayments) {
        // The groups the operator may see of the tables that have group rights; any other
        // group table is listed whole.
        static const QStringList kRighted{QStringLiteral("pub_cusgroup"), QStringLiteral("equip_group"),
                                          QStringLiteral("mem_group"), QStringLiteral("ht_group")};
        const QString filter = kRighted.contains(m_table.tableGroup.toLower())
                                   ? GetPermInFilter(m_table.tableGroup, QStringLiteral("ID"), 0)
                                   : QString();
        const QString sql = QStringLiteral("Select * From ") + m_table.tableGroup
                            + (filter.isEmpty() ? QString() : QStringLiteral(" Where ") + filter)
                            + QStringLiteral("  Order By OrderNo");
        if (const RecordsetPtr rs = gDbAdo->OpenRecordset(sql))
            for (; !rs->Eof(); rs->MoveNext())
                m_cmbGroup->addItem(Vb::CStr(rs->Value(QStringLiteral("Name"))), Vb::CLng(rs->Value(QStringLiteral("ID"))));
    }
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
    m_txtFile->setText(pathIn.trimmed());
    m_cmbSheet->clear();
    m_source.clear();
    m_file.clear();
    m_book = ImportBook();
    m_tableHeader.clear();
    m_rows.clear();
    return Reload();
}

bool dlgImpData::Reload()
{
    const QString path = m_txtFile->text().trimmed();
    const QString keep = m_cmbSheet->currentText();
    m_importAction->setEnabled(false);
    QString error;
    auto refuse = [&] {
        MsgBox(QStringLiteral("文件无法读取：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    };
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("文件不存在：") + path;
        return refuse();
    }
    QStringList sheets;
    ImportBook book;
    QList<QStringList> rows;
    const bool database = !IsWorkbookSource(path) && IsDatabaseSource(path);
    if (database ? !ListSourceTables(path, sheets, &error)
                 : IsWorkbookSource(path) ? !ReadImportBook(path, book, &error) : !ReadImportFile(path, rows, &error))
        return refuse();
    m_cmbSheet->clear();
    m_file = path;
    m_source = database ? path : QString();
    m_book = book;
    m_tableHeader.clear();
    m_rows = rows;
    WriteSetting(QStringLiteral("ImportDataFile"), path);
    m_cmbSheet->addItems(database ? sheets : book.names);
    if (m_cmbSheet->count() == 0) {
        if (database || IsWorkbookSource(path))
            return false;
        showSource();
        return true;
    }
    // The sheet or table read before, while the file still has it; else the first.
    const int again = m_cmbSheet->findText(keep);
    return LoadTable(m_cmbSheet->itemText(again >= 0 ? again : 0));
}

bool dlgImpData::LoadTable(const QString &table)
{
    m_importAction->setEnabled(false);
    const int at = m_cmbSheet->findText(table);
    if (!m_source.isEmpty()) {
        QStringList header;
        QList<QStringList> rows;
        QString error;
        if (!ReadSourceTable(m_source, table, header, rows, &error)) {
            MsgBox(QStringLiteral("文件无法读取：") + error, MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        m_tableHeader = header;
        m_rows = rows;
    } else if (at >= 0 && at < m_book.sheets.size()) {
        m_rows = m_book.sheets.at(at);
    } else {
        return false;
    }
    m_cmbSheet->setCurrentIndex(at);
    showSource();
    return true;
}

QStringList dlgImpData::targets() const
{
    QStringList list;
    if (TableMode()) {
        list = mstrFieldList.split(QLatin1Char('|'));
    } else if (!m_request.fieldName.isEmpty()) {
        list << m_request.fieldName;
    } else if (m_target) {
        for (int c = 0; c < m_target->Cols(); ++c)
            if (!m_target->ColKey(c).isEmpty())
                list << m_target->ColKey(c);
    }
    return list;
}

void dlgImpData::showSource()
{
    // A database table names its columns itself; any other source by the row the user chose.
    m_headRow->setEnabled(m_tableHeader.isEmpty());
    if (!m_tableHeader.isEmpty())
        FillImportGrid(*grdTbl, m_rows, targets(), m_tableHeader);
    else
        FillImportGridFrom(*grdTbl, m_rows, m_headRow->value(), targets());
    if (TableMode()) {
        for (int c = 1; c < grdTbl->Cols(); ++c)
            grdTbl->SetColComboList(c, mstrFieldList);
        // A header that names a field matches its column without a pick.
        MatchImportHeaders(*grdTbl, mdicField);
    }
    m_view->Refresh();
    m_importAction->setEnabled(true);
    m_edited = false;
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
        m_request.importRows(*grdTbl, m_request.offersCodeAuto && m_chkCodeAuto->isChecked());
    m_edited = false;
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
    m_edited = false;
    MsgBox(ImportSummary(result), MsgService::OKOnly,
           result.problems.isEmpty() ? MsgService::Information : MsgService::Exclamation);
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
    if (result.error.isEmpty())
        m_edited = false;
    return result.error.isEmpty() && result.imported > 0;
}

void dlgImpData::openFile()
{
    // The folder of the file named last, else the output folder; the kind chosen is offered first.
    const QString named = m_txtFile->text().trimmed();
    FileDialogRequest r;
    r.mode = FileDialogRequest::Open;
    r.title = QStringLiteral("打开");
    r.owner = this;
    r.flags = 0x80806;
    r.startFolder = !named.isEmpty() && QFileInfo(QFileInfo(named).absolutePath()).isDir() ? QFileInfo(named).absolutePath()
                                                                                          : gRun().DftPathOutput;
    QStringList kinds{QStringLiteral("电子表格文件(*.xls;*.xlsx)|*.xls;*.xlsx"), QStringLiteral("Access数据库(*.mdb)|*.mdb;*.accdb;*.db"),
                      QStringLiteral("CSV 文件(*.csv;*.txt)|*.csv;*.txt")};
    for (int kind = 0; kind < 3; ++kind)
        if (m_optDbType[kind]->isChecked())
            kinds.move(kind, 0);
    r.filter = kinds.join(QLatin1Char('|')) + QStringLiteral("|所有文件(*.*)|*.*");
    const QStringList chosen = FileDialogService::Instance().Choose(r);
    // A cancelled choice keeps the file read before and the columns matched in it.
    if (chosen.isEmpty())
        return;
    LoadFile(chosen.first());
}

namespace
{
// The one import window: an open one takes the new target. It belongs to the main window, not
// to the window it works for, so that closing a window it worked for before leaves it (and
// the preview it holds for another window) alone.
dlgImpData *importWindow()
{
    auto *w = qobject_cast<dlgImpData *>(MainWindow::FindWindow(QStringLiteral("dlgImpData")));
    return w ? w : new dlgImpData(MainWindow::DialogParent());
}

// Shown without blocking; while a modal window is open (a bill opened from a record's page),
// shown modally, or it could not be used.
void showImportWindow(dlgImpData *w)
{
    QWidget *modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != w ? Qt::ApplicationModal : Qt::NonModal;
    if (w->windowModality() != wanted) {
        w->hide();
        w->setWindowModality(wanted);
    }
    w->show();
    w->raise();
}
}  // namespace

void RegisterImportDataWindow()
{
    SetImportWindowOpener([](const ImportWindowRequest &request) {
        dlgImpData *w = importWindow();
        w->InitEx(request);
        showImportWindow(w);
        return true;
    });
    SetTableImporter([](const TableImportRequest &request) {
        dlgImpData *w = importWindow();
        w->Init(request);
        showImportWindow(w);
        return true;
    });
    // The same window imports rows into the grids of other windows (a bill of materials).
    SetGridImporter([](QWidget *window, FlexGrid &grid, int gridType, std::function<void(FlexGrid &rows)> importRows) {
        ImportWindowRequest request;
        request.owner = window;
        request.grid = &grid;
        request.gridType = gridType;
        request.importRows = [take = std::move(importRows)](FlexGrid &rows, bool) { take(rows); };
        dlgImpData *w = importWindow();
        w->InitEx(request);
        showImportWindow(w);
        return true;
    });
}
