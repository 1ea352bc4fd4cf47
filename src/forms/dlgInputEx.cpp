/*
 * Puts a window around a controller, m_ctl, which holds the record, the detail grid and the rules;
 * the widgets here keep almost no state of their own. Buttons and menus go through RunCommand or
 * straight to the controller, and refresh() then copies its captions and flags back into the
 * widgets. LoadForm has to run before the form is usable, and exec() sees to that. The controller
 * does not close the window itself: it raises a hide request, which finishIfAsked turns into the
 * dialog's result. On destruction the layout is stored first and the grid view deleted next, while
 * the controller still exists.
 */
#include "dlgInputEx.h"

#include "WindowOpeners.h"
#include "Recordset.h"
#include "DbAdo.h"
#include "mdlDbConn.h"

#include "FlexGridView.h"
#include "MsgService.h"
#include "dlgGridSet.h"
#include "mdlGrid.h"
#include "mdlGridStyle.h"
#include "mdlReg.h"
#include "FormUtils.h"
#include "mdlFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds and wires the widgets but loads no record: the form's fields appear in m_frameParent when
// LoadForm hands that frame to the controller.
dlgInputEx::dlgInputEx(QWidget *parent, InputExServices services) : QDialog(parent), m_ctl(std::move(services))
{
    setObjectName(QStringLiteral("dlgInputEx"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    m_tbrTop = new QToolBar(this);
    m_tbrTop->setObjectName(QStringLiteral("tbrTop"));
    m_tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *print = new QToolButton(m_tbrTop);
    print->setText(QStringLiteral("打印"));
    print->setToolTip(QStringLiteral("打印预览单据"));
    // With MenuButtonPopup the button's face emits clicked and runs Print, while its arrow opens
    // the menu; the design button below works the same way.
    print->setPopupMode(QToolButton::MenuButtonPopup);
    auto *printMenu = new QMenu(print);
    printMenu->addAction(QStringLiteral("直接打印"), this, [this] { RunCommand(QStringLiteral("printdirect")); });
    printMenu->addAction(QStringLiteral("报表设置"), this, [this] { RunCommand(QStringLiteral("printset")); });
    print->setMenu(printMenu);
    connect(print, &QToolButton::clicked, this, [this] { RunCommand(QStringLiteral("Print")); });
    m_tbrTop->addWidget(print);
    m_cmbFile = new QComboBox(m_tbrTop);
    m_cmbFile->setObjectName(QStringLiteral("cmbFile"));
    m_cmbFile->setMinimumWidth(127);
    m_tbrTop->addWidget(m_cmbFile);
    auto *design = new QToolButton(m_tbrTop);
    design->setText(QStringLiteral("设计"));
    design->setToolTip(QStringLiteral("设计输入表格形式"));
    design->setPopupMode(QToolButton::MenuButtonPopup);
    auto *designMenu = new QMenu(design);
    designMenu->addAction(QStringLiteral("导出设计样式"), this, [this] { RunCommand(QStringLiteral("styleexp")); });
    designMenu->addAction(QStringLiteral("导入设计样式"), this, [this] { RunCommand(QStringLiteral("styleimp")); });
    designMenu->addAction(QStringLiteral("设置校验字段"), this, [this] { RunCommand(QStringLiteral("setfield")); });
    designMenu->addAction(QStringLiteral("设置保密字段"), this, [this] { RunCommand(QStringLiteral("setcryptfield")); });
    design->setMenu(designMenu);
    connect(design, &QToolButton::clicked, this, [this] { RunCommand(QStringLiteral("Design")); });
    m_tbrTop->addWidget(design);
    m_actAudit = m_tbrTop->addAction(QStringLiteral("审核"), this, [this] { RunCommand(QStringLiteral("Audit")); });
    m_actAudit->setVisible(false);
    m_actOK = m_tbrTop->addAction(QStringLiteral("确定"), this, [this] { RunCommand(QStringLiteral("OK")); });
    m_actOK->setToolTip(QStringLiteral("确定操作"));
    QAction *cancel = m_tbrTop->addAction(QStringLiteral("取消"), this, [this] { RunCommand(QStringLiteral("Cancel")); });
    cancel->setToolTip(QStringLiteral("取消操作"));
    main->addWidget(m_tbrTop);

    auto *vsplit = new QSplitter(Qt::Vertical, this);
    m_vsplit = vsplit;
    m_split = new QSplitter(Qt::Horizontal, vsplit);
    m_txtDetail = new QPlainTextEdit(m_split);
    m_txtDetail->setObjectName(QStringLiteral("txtDetail"));
    m_txtDetail->setReadOnly(true);
    m_scroll = new QScrollArea(m_split);
    m_frameParent = new QWidget;
    m_frameParent->setObjectName(QStringLiteral("frameParent"));
    // The remark boxes are created hidden and passed to the controller at load. One that stays
    // hidden takes no part when LoadForm measures the frame.
    for (int i = 0; i < 3; ++i) {
        auto *box = new QPlainTextEdit(m_frameParent);
        box->setObjectName(QStringLiteral("txtRemark%1").arg(i));
        box->hide();
        m_remarks << box;
    }
    m_scroll->setWidget(m_frameParent);
    // The frame keeps the size LoadForm computes for it. Were it resizable, the scroll area would
    // fit it to the viewport instead of scrolling a long form by that size.
    m_scroll->setWidgetResizable(false);
    m_split->setStretchFactor(1, 1);

    m_propPane = new QWidget(vsplit);
    auto *propLayout = new QVBoxLayout(m_propPane);
    propLayout->setContentsMargins(0, 0, 0, 0);
    m_tbrProp = new QToolBar(m_propPane);
    m_tbrProp->setObjectName(QStringLiteral("tbrProp"));
    m_actPropAdd = m_tbrProp->addAction(QStringLiteral("增加"), this, [this] { m_ctl.PropToolbar(QStringLiteral("Add")); });
    m_actPropAdd->setToolTip(QStringLiteral("增加记录"));
    m_tbrProp->addAction(QStringLiteral("引用"), this, [this] {
        if (!m_ctl.PropToolbar(QStringLiteral("Sel")))
            ReportNotAvailable(0, QString(), QStringLiteral("dlgInputEx"));
    });
    m_tbrProp->addAction(QStringLiteral("删除"), this, [this] { m_ctl.PropToolbar(QStringLiteral("Delete")); })
        ->setToolTip(QStringLiteral("删除记录"));
    propLayout->addWidget(m_tbrProp);
    m_grdPage = new FlexGridView(&m_ctl.grdPage(), m_propPane);
    m_grdPage->setObjectName(QStringLiteral("grdPage"));
    propLayout->addWidget(m_grdPage);
    m_grdPage->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grdPage, &QWidget::customContextMenuRequested, this, &dlgInputEx::showGridMenu);
    main->addWidget(vsplit, 1);

    FlexGrid &g = m_ctl.grdPage();
    // The three grid signals guard an edit in order: BeforeEdit can stop it from starting,
    // ValidateEdit judges the typed text while it is still in the editor, and AfterEdit reads the
    // text from the cell. The bool references carry the answer back to the grid, so these
    // connections must stay direct and not queued.
    connect(&g, &FlexGrid::BeforeEdit, this, [this](int row, int col, bool &cancelEdit) {
        if (!m_ctl.DetailCellEditable(row, col))
            cancelEdit = true;
    });
    connect(&g, &FlexGrid::ValidateEdit, this, [this](int row, int col, bool &refused) {
        if (!m_ctl.DetailCellAccepts(row, col, m_ctl.grdPage().EditText()))
            refused = true;
    });
    connect(&g, &FlexGrid::AfterEdit, this, [this](int row, int col) {
        m_ctl.DetailCellEdited(row, col, m_ctl.grdPage().TextMatrix(row, col));
        refresh();
    });

    auto *bottom = new QHBoxLayout;
    m_chkAddType = new QCheckBox(QStringLiteral("连续增加"), this);
    m_chkCheckCode = new QCheckBox(QStringLiteral("编码校验"), this);
    m_cmdAddLike = new QPushButton(QStringLiteral("复制增加"), this);
    m_cmdSelObj = new QPushButton(QStringLiteral("选择设备"), this);
    m_lblTXM = new QLabel(QStringLiteral("条码"), this);
    m_txtBarCode = new QLineEdit(this);
    m_txtBarCode->setObjectName(QStringLiteral("txtBarCode"));
    bottom->addWidget(m_lblTXM);
    bottom->addWidget(m_txtBarCode);
    bottom->addStretch(1);
    bottom->addWidget(m_cmdSelObj);
    bottom->addWidget(m_cmdAddLike);
    bottom->addWidget(m_chkAddType);
    bottom->addWidget(m_chkCheckCode);
    main->addLayout(bottom);
    // Also fires when LoadForm ticks the box from the controller's value, which merely writes the
    // same 1 back. The neighbouring box does likewise with the text "1".
    connect(m_chkAddType, &QCheckBox::toggled, this, [this](bool on) { m_ctl.AddType = on ? 1 : 0; });
    connect(m_chkCheckCode, &QCheckBox::toggled, this,
            [this](bool on) { m_ctl.CheckCode = on ? QStringLiteral("1") : QStringLiteral("0"); });
    connect(m_cmdAddLike, &QPushButton::clicked, this, [this] {
        m_ctl.AddLike();
        refresh();
    });
    connect(m_cmdSelObj, &QPushButton::clicked, this, [this] {
        if (!m_ctl.SelectObject())
            ReportNotAvailable(0, QString(), QStringLiteral("dlgInputEx"));
        refresh();
    });
    connect(m_txtBarCode, &QLineEdit::returnPressed, this, &dlgInputEx::barCodeEntered);
    resize(820, 560);
}

dlgInputEx::~dlgInputEx()
{
    // Last point where controller and widgets both exist: after this body the members are
    // destroyed, and then the base class deletes the child widgets.
    saveLayout();
    releaseGridView();
}

// Stores the window and pane layout, then unloads the controller, so nothing that needs the loaded
// form may follow it. A window that was never loaded stores nothing and cannot overwrite an
// earlier layout.
void dlgInputEx::saveLayout()
{
    if (!m_loaded)
        return;
    // Where the window stood and how its panes were divided, per document type.
    SaveFormPosEx(this, placementSuffix());
    // Both splitters share one setting name and are told apart by the numbers passed: 5, 0 here
    // and 4, 1 below. showEvent reads them back with the same pairs, so change both places
    // together.
    if (m_ctl.ShowNav())
        RegSaveElasticPos(paneSettingName(), m_split, 5, 0, 1);
    if (m_ctl.mlngGridTypeC > 0)
        RegSaveElasticPos(paneSettingName(), m_vsplit, 4, 1, 1);
    m_ctl.Unload();
}

void dlgInputEx::releaseGridView()
{
    // The detail grid is the controller's member and dies before the widgets do: its view
    // goes first, while the grid it listens to is still there.
    delete m_grdPage;
    // Makes a second call harmless, since deleting a null pointer does nothing. Deleting the view
    // has also taken it out of its parent, so Qt will not delete it again.
    m_grdPage = nullptr;
}

// Table name followed by the type number: table "T" with type 5036 gives "T5036". Loading and
// saving must both use it, or the stored placement is not found again.
QString dlgInputEx::placementSuffix() const { return m_ctl.TableName() + QString::number(m_ctl.mlngGridType); }

QString dlgInputEx::paneSettingName() const
{
    // For type 5036 this gives "dlgInputExelcTop5036". The object name set in the constructor is
    // part of the key, so renaming the window loses the pane sizes users have stored.
    return objectName() + QStringLiteral("elcTop") + QString::number(m_ctl.mlngGridType);
}

// Runs once per window; later calls return at once. The controller must fill the frame first,
// because the measuring, the pane sizes and the texts below all depend on what it created.
void dlgInputEx::LoadForm()
{
    if (m_loaded)
        return;
    // Set before the controller loads, so that a nested call arriving during the load does not
    // start a second one.
    m_loaded = true;
    m_ctl.Load(this, m_frameParent, m_remarks);
    // Large enough for every field.
    QRect extent;
    // isHidden() tests whether the field itself was hidden. isVisible() would be false for every
    // field here while the window is not yet on screen.
    for (QWidget *w : m_frameParent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            extent = extent.united(w->geometry());
    // right() is the last pixel inside the rectangle: a field at x 400 and 200 wide ends at 599,
    // which makes the frame 611 wide. With no field showing, the empty rectangle gives -1 and the
    // frame becomes 11 by 11.
    m_frameParent->resize(extent.right() + 12, extent.bottom() + 12);
    // The fields take the height they need (a long form scrolls), the detail rows the rest.
    const int fieldsHeight = qMin(m_frameParent->height() + 2 * m_scroll->frameWidth() + 2, 420);
    // With a window height of 560 and fields needing 304, 136 would remain for the detail rows, so
    // the minimum of 160 applies. The splitter scales the two figures to the room it really has.
    if (m_ctl.mlngGridTypeC > 0)
        m_vsplit->setSizes({fieldsHeight, qMax(160, height() - fieldsHeight - 120)});
    m_vsplit->setStretchFactor(0, 0);
    m_vsplit->setStretchFactor(1, 1);
    m_txtDetail->setPlainText(m_ctl.ObjDetail());
    m_chkAddType->setChecked(m_ctl.AddType == 1);
    m_chkCheckCode->setChecked(m_ctl.CheckCode == QLatin1String("1"));
    fillReportFiles();
    connect(m_cmbFile, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_ctl.ChooseReportFile(t); });
    refresh();
    // Has to come before the width check below, which widens a window narrower than 577 (8658 / 15
    // in whole numbers) to 613 and leaves its height alone.
    LoadFormPosEx(this, placementSuffix());
    // Wide enough for two field columns and the detail grid.
    if (width() < 8658 / 15)
        resize(9200 / 15, height());
}

// Copies one way, from controller to widgets, and is called after actions that may have changed
// the controller's flags. It leaves the two check box states and the report list alone; LoadForm
// sets those.
void dlgInputEx::refresh()
{
    setWindowTitle(m_ctl.Caption());
    m_actOK->setVisible(m_ctl.OkVisible);
    m_actOK->setEnabled(m_ctl.OkEnabled);
    m_actAudit->setVisible(false);
    const bool detail = m_ctl.mlngGridTypeC > 0;
    m_propPane->setVisible(detail);
    m_actPropAdd->setVisible(m_ctl.PropAddVisible || m_ctl.PropType() == 1);
    // The text pane needs both the navigation flag and a text; with an empty text it is hidden and
    // the fields get its width.
    m_txtDetail->setVisible(m_ctl.ShowNav() && !m_ctl.ObjDetail().isEmpty());
    m_txtDetail->setPlainText(m_ctl.ObjDetail());
    m_chkAddType->setVisible(m_ctl.AddTypeVisible);
    m_cmdAddLike->setVisible(m_ctl.AddLikeVisible);
    m_cmdAddLike->setText(m_ctl.AddLikeCaption);
    m_cmdSelObj->setVisible(m_ctl.SelObjVisible);
    m_cmdSelObj->setText(m_ctl.SelObjCaption);
    m_lblTXM->setVisible(m_ctl.BarCodeVisible);
    m_txtBarCode->setVisible(m_ctl.BarCodeVisible);
    m_grdPage->Refresh();
}

// Restores the panes on the first show after loading. Later show events, such as after hiding and
// showing again, keep the divisions the user has dragged since.
void dlgInputEx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded || m_panesRestored)
        return;
    // The stored pane sizes apply once the window has its size.
    m_panesRestored = true;
    int state = 1;
    if (m_ctl.ShowNav())
        RegLoadSaveElasticPos(paneSettingName(), m_split, 5, 0, state);
    if (m_ctl.mlngGridTypeC > 0)
        RegLoadSaveElasticPos(paneSettingName(), m_vsplit, 4, 1, state);
}

// Loads before showing, so the controller can still decide that no window is needed. As the load
// happens once, a second exec() shows the form as it stands.
int dlgInputEx::exec()
{
    LoadForm();
    // The load found nothing to do (an approval flow already complete): no window.
    if (m_ctl.HideRequested()) {
        // A request left standing would be taken for a new one by the next finishIfAsked and close
        // the window then.
        m_ctl.ClearHideRequest();
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Must follow controller calls that may end the dialog. It leaves through done(), which does not
// pass through reject(), so the user is not asked about closing a second time.
void dlgInputEx::finishIfAsked()
{
    if (!m_ctl.HideRequested())
        return;
    m_ctl.ClearHideRequest();
    done(m_ctl.mRet == 1 ? QDialog::Accepted : QDialog::Rejected);
}

// Common entry for the top toolbar. "OK", "Cancel", "Audit" and the print keys are compared
// exactly, the others in lower case: "Design" reaches the design branch, whereas "ok" falls
// through to the not-available message.
void dlgInputEx::RunCommand(const QString &key)
{
    const QString lower = key.toLower();
    if (key == QLatin1String("OK")) {
        // The result is not needed here: the window closes if the save raised a hide request, and
        // otherwise stays open with the refreshed state.
        m_ctl.SaveData(true);
        refresh();
        finishIfAsked();
    } else if (key == QLatin1String("Cancel")) {
        m_ctl.ProcCancel();
        finishIfAsked();
    } else if (key == QLatin1String("Audit")) {
        // The audit button has no command of its own.
    } else if (key == QLatin1String("Print") || key == QLatin1String("PrintPreview")) {
        // The record is checked and saved first; the window stays open.
        if (m_ctl.SaveData(false)) {
            refresh();
            m_ctl.ProcPrintPreview(0, 0);
        }
    } else if (lower == QLatin1String("printdirect")) {
        // The two arguments choose the mode: 0, 0 is the preview above, 0, 1 prints directly, and
        // 1, 0 below opens the report settings.
        m_ctl.ProcPrintPreview(0, 1);
    } else if (lower == QLatin1String("printset")) {
        m_ctl.ProcPrintPreview(1, 0);
    } else if (lower == QLatin1String("setfield") || lower == QLatin1String("setcryptfield")) {
        // Both menu entries share one permission check and one dialog; without the permission
        // nothing is opened from here.
        const bool secret = lower == QLatin1String("setcryptfield");
        if (m_ctl.MaySetFieldLists())
            chooseFieldList(secret);
    } else if (lower == QLatin1String("styleexp") || lower == QLatin1String("styleimp")) {
        // The form's layout travels as a style file: its document type as the input form's
        // definition, and as the list's grid style where the type has one.
        const int gridStyle = gGridDispCol.Page(m_ctl.mlngGridType) ? m_ctl.mlngGridType : 0;
        // 1 imports and -1 exports. A grid style of 0 means that the type has no page in
        // gGridDispCol.
        GridDispImpExp(lower == QLatin1String("styleimp") ? 1 : -1, m_ctl.CallerGrid(), gridStyle, 0,
                       m_ctl.mlngGridType);
    } else if (lower == QLatin1String("design")) {
        design();
    } else {
        // Report design belongs to a window of a later subsystem.
        ReportNotAvailable(0, QString(), QStringLiteral("dlgInputEx"));
    }
}

void dlgInputEx::design()
{
    FormDesignerRequest r;
    r.id = m_ctl.mlngGridType;
    r.softId = m_ctl.mlngSoftID;
    r.dftRptTable = QStringLiteral("DBTblDftRpt");
    const OpenResult res = OpenWith(gOpeners().config.FormDesigner, r);
    // ReportOpenResult stands first so that a designer that failed to open is reported before
    // anything else is tested. The templates are reread just for result 1 with a system database
    // present.
    if (!ReportOpenResult(res, 0, QStringLiteral("设计"), QStringLiteral("dlgInputEx")) || res.result != 1 || !gDbSys)
        return;
    // The templates the designer may have changed, with the one remembered for the type.
    m_ctl.LoadReportFiles();
    fillReportFiles();
}

void dlgInputEx::fillReportFiles()
{
    // Once LoadForm has connected the combo box, refilling it would look like a choice by the
    // user: clear() alone would send an empty name to ChooseReportFile.
    const QSignalBlocker quiet(m_cmbFile);
    m_cmbFile->clear();
    m_cmbFile->addItems(m_ctl.ReportFiles);
    // A remembered file that is not in the list is put on top, because setCurrentText on a combo
    // box that cannot be edited selects existing entries and adds none.
    if (!m_ctl.ReportFile.isEmpty() && m_cmbFile->findText(m_ctl.ReportFile) < 0)
        m_cmbFile->insertItem(0, m_ctl.ReportFile);
    m_cmbFile->setCurrentText(m_ctl.ReportFile);
}

// Lets the user pick columns for the secret list or the check list, depending on the flag.
// Cancelling leaves the controller's list untouched.
void dlgInputEx::chooseFieldList(bool secret)
{
    // The columns of the document type's list, the listed ones selected.
    QDialog dlg(this);
    dlg.setWindowTitle(secret ? QStringLiteral("设置保密字段") : QStringLiteral("设置校验字段"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *prompt = new QLabel(secret ? QStringLiteral("管理员将不受此保密字段限制，一般操作员只能查看自己录入资料的详细信息，"
                                                      "而不能查看他人录入资料的保密字段信息")
                                     : QStringLiteral("请设置需要校验的字段"),
                              &dlg);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto *list = new QListWidget(&dlg);
    list->setObjectName(QStringLiteral("lstBox"));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // The lists are stored as keys joined by "|"; empty parts are dropped, so an empty list
    // selects nothing.
    const QStringList current =
        (secret ? m_ctl.SecretFieldList() : m_ctl.CheckFieldList()).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &entry : ListBoxItemsByType(m_ctl.mlngGridType)) {
        auto *item = new QListWidgetItem(entry, list);
        // The key is the part of the entry before the first "|": an entry "code|Number" is
        // selected when the stored list holds "CODE". The item has to be in the list already,
        // since selection belongs to the view and setSelected does nothing on a loose item.
        item->setSelected(current.contains(entry.section(QLatin1Char('|'), 0, 0), Qt::CaseInsensitive));
    }
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Keys are collected in the order of the list, not in the order of clicking. Selecting none
    // hands over an empty list, and a stored key that the list does not offer is not among those
    // passed on.
    QStringList keys;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            keys << list->item(i)->text().section(QLatin1Char('|'), 0, 0);
    m_ctl.SetFieldList(secret, keys);
}

void dlgInputEx::showGridMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("插入"), this, [this] { m_ctl.PropToolbar(QStringLiteral("Add")); });
    menu.addAction(QStringLiteral("删除"), this, [this] { m_ctl.DelProp(); });
    menu.addAction(QStringLiteral("显示隐藏列"), this, [this] {
        // Works on the controller's grid itself, under the detail type mlngGridTypeC and not the
        // document type.
        dlgGridSet set(this);
        set.Init(&m_ctl.grdPage(), m_ctl.mlngGridTypeC, 0, nullptr);
        set.exec();
    });
    if (m_ctl.mlngGridType == 5036)
        menu.addAction(QStringLiteral("自动盘点资产"), this, [this] { m_ctl.AutoEquipPD(); });
    // The position arrives in viewport coordinates, as for any scroll area, so it is mapped from
    // the viewport and not from the frame around it. exec() returns after the chosen action has
    // run, so the one refresh below serves every entry.
    menu.exec(m_grdPage->viewport()->mapToGlobal(pos));
    refresh();
}

// This and the next three methods pass a call on to the controller and then refresh. Calling the
// controller directly would change the form but leave the buttons, title and grid view as they
// were.
void dlgInputEx::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    m_ctl.SetControlText(sCode, sText, lID);
    refresh();
}

void dlgInputEx::InsertMtl(const FlexRowObjectPtr &line, bool bAddRow)
{
    m_ctl.InsertMtl(line, bAddRow);
    refresh();
}

void dlgInputEx::SetMtl(const FlexRowObjectPtr &line)
{
    m_ctl.SetMtl(line);
    refresh();
}

bool dlgInputEx::InsertRelOrderInfo(const FlexGrid &src)
{
    // Kept until after the refresh, so the window is brought up to date whether or not the insert
    // succeeded.
    const bool ok = m_ctl.InsertRelOrderInfo(src);
    refresh();
    return ok;
}

void dlgInputEx::barCodeEntered()
{
    // The controller's answer replaces the scanned text. Setting text does not emit returnPressed,
    // so this cannot call itself again.
    m_txtBarCode->setText(m_ctl.BarCodeEnter(m_txtBarCode->text()));
    refresh();
}

void dlgInputEx::closeEvent(QCloseEvent *event)
{
    // The event is always ignored, so it never closes the window by itself; reject() asks the
    // question and hides the window if the answer allows it.
    event->ignore();
    reject();
}

void dlgInputEx::reject()
{
    // Escape and the close box ask the same question as closing.
    if (!m_ctl.QueryClose()) {
        // The window stays open, and the refresh shows whatever the controller changed while
        // deciding.
        refresh();
        return;
    }
    // When the controller asks to hide, its own result counts: with mRet at 1, even Escape ends
    // the dialog as accepted.
    if (m_ctl.HideRequested()) {
        finishIfAsked();
        return;
    }
    // The qualified name is needed, because a plain reject() would call this method again without
    // end.
    QDialog::reject();
}
