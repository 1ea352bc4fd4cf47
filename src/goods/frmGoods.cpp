/*
 * Builds and drives the goods window, both as the one shared window and as a picker opened over
 * another window, together with the dialog that adds or edits a single goods record. The widgets
 * live here, while m_logic holds the tree, the grids and the search state the views show. Toolbar
 * clicks reach it as key strings and menu choices as command numbers; it is given this window
 * through SetUi. An opener must call Init on the logic before LoadWindow, which restores the
 * place, loads the data and refreshes the pages. Closing stores place and pane sizes, unloads the
 * logic and deletes the window.
 */
#include "frmGoods.h"

#include "DbErrors.h"
#include "Clock.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RecordBinding.h"
#include "SecurityGrids.h"
#include "TreeCtlView.h"
#include "WindowOpeners.h"
#include "dlgGridSet.h"
#include "ControlItems.h"
#include "dlgInputEx.h"
#include "FormUtils.h"
#include "dlgPerm.h"
#include "mdlControl.h"
#include "mdlDbConn.h"
#include "mdlReg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QPixmap>
#include <QUrl>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
GoodsRecordForm &recordForm()
{
    // Being local to the function, the form is constructed at the first call, so
    // SetGoodsRecordForm may run during start-up without depending on the order in which global
    // objects are initialised.
    static GoodsRecordForm form;
    return form;
}

// One context menu line. The id is what ProcCommand receives when the line is chosen, and group
// asks for a separator above it. Captions are UTF-8 bytes and must go through QString::fromUtf8.
struct MenuEntry
{
    int id;
    const char *caption;
    bool group;
};

// Kind 0 belongs to the goods list, 1 to the group tree and 2 to the goods list in mode 1; the
// detail grids use 5, 3 and 4 in page order, 5 being served by the default branch. Some ids occur
// in several menus, such as 1127 in kinds 3, 4 and 5, and ProcCommand gets the id alone, without
// the kind.
QList<MenuEntry> menuOf(int kind)
{
    switch (kind) {
    case 0:
        return {{1060, "增加货品", false}, {1061, "修改货品", false}, {1062, "删除货品", false}, {-2, "批量修改", true},
                {8, "显示隐藏列", true},   {1155, "自定义排列顺序", false}, {1092, "生成拼音码", true},
                {9, "查找编码相同", true}, {10, "查找名称相同", true},      {12, "同步名称型号规格", true},
                {13, "同步单位", false}};
    case 1:
        return {{1035, "增加分组", false}, {1036, "增加子分组", false}, {1038, "修改分组名称", false},
                {1041, "上移", true},       {1042, "下移", false},       {1034, "查看权限设置", true},
                {14, "显示编码", true},     {15, "显示所有", true}};
    case 2:
        return {{1, "插入商品", false}, {2, "替换商品", false}, {8, "显示隐藏列", true}};
    case 3:
        return {{1124, "增加价格", false}, {1126, "删除", false}, {1127, "显示隐藏列", false},
                {1125, "设置为当前缺省价格", false}};
    case 4:
        return {{1124, "增加价格", false}, {1126, "删除", false}, {1127, "显示隐藏列", false}};
    default:
        return {{11, "刷新库存", false}, {1127, "显示隐藏列", false}};
    }
}

// The key is stored twice: as the action's data, which the toolbar handlers read to pick the
// command, and as the object name. Changing a key therefore changes the command sent to the logic.
QAction *addButton(QToolBar *bar, const QString &key, const QString &caption, const QString &tip = QString())
{
    QAction *a = bar->addAction(caption);
    a->setData(key);
    a->setObjectName(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    return a;
}

// The plain record form: the goods table's field layout in a dialog with OK and Cancel.
int plainRecordForm(QWidget *owner, const GoodsRecordRequest &req)
{
    // Without the system database there is no field layout to build from, so the call ends with 0,
    // the same result as a cancelled dialog.
    if (!gDbSys || !req.db)
        return 0;
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("dlgGoodsRecord"));
    dlg.setWindowTitle(req.operation == 3 ? QStringLiteral("修改商品") : QStringLiteral("增加商品"));
    auto *panel = new FormPanel(&dlg);
    QString error;
    if (!panel->BuildDocumentForm(*gDbSys, req.gridType, &error)) {
        MsgBox(QStringLiteral("不能打开商品资料输入框：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return 0;
    }
    RecordsetPtr rs = OpenGoodsRecord(req);
    if (!rs) {
        MsgBox(QStringLiteral("不能读取商品资料：") + UserDbMessage(*req.db), MsgService::OKOnly, MsgService::Exclamation);
        return 0;
    }
    // No current row means nothing to load, and the fields stay as BuildDocumentForm left them.
    // The flag true copies record to controls; the save below passes false to copy the other way.
    if (!rs->Eof()) {
        SerialAdoRs(&panel->Items(), rs.get(), true);
        if (const QString unshown = UnshownValuesMessage(panel->Items()); !unshown.isEmpty())
            MsgBox(unshown, MsgService::OKOnly, MsgService::Exclamation);
    }
    auto *scroll = new QScrollArea(&dlg);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(false);
    panel->adjustSize();
    // The scroll area does not resize the panel, so the panel needs a minimum size that covers its
    // fields, or the outer ones could not be scrolled to. With the last field ending at 400, 300
    // the panel becomes at least 420 by 320, and the dialog is sized to 460 by 410.
    const QPoint corner = panel->childrenRect().bottomRight() + QPoint(20, 20);
    panel->setMinimumSize(corner.x(), corner.y());
    auto *buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addWidget(scroll);
    lay->addWidget(buttons);
    dlg.resize(panel->minimumWidth() + 40, panel->minimumHeight() + 90);
    // Items are counted from 1, so this is the first field; a layout without fields gives no item
    // to focus.
    if (ControlItem *first = panel->Items().Item(1))
        first->SetFocus();
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        // Returning without accept keeps the dialog open with everything the user typed, both here
        // and after a refused save below.
        if (!CheckNotNullCtrls(panel->Items()))
            return;
        QString why;
        // SaveGoodsRecord decides when the record is filled: it is handed the callback that copies
        // the controls into whatever record it passes. A result of 0 or less means refused, with
        // the reason in why.
        const int id = SaveGoodsRecord(req, *rs, [&](Recordset &r, QString *e) { return SerialAdoRs(&panel->Items(), &r, false, e); },
                                       &why);
        if (id <= 0) {
            MsgBox(QStringLiteral("商品资料没有保存：") + why, MsgService::OKOnly, MsgService::Exclamation);
            // A refused add leaves the pending row; the next try starts from the record again.
            rs = OpenGoodsRecord(req);
            return;
        }
        dlg.accept();
    });
    return dlg.exec() == QDialog::Accepted ? 1 : 0;
}

// Gives null when no window of that name is found or when it is of another class, so the caller
// has to be ready to create one.
frmGoods *sharedWindow()
{
    return qobject_cast<frmGoods *>(MainWindow::FindWindow(QStringLiteral("frmGoods")));
}
}  // namespace

void InitGoodsRecordForm(dlgInputEx &dlg, const GoodsRecordRequest &req)
{
    // The writer keeps its own copy of the request, because it runs at save time, when the
    // caller's request may no longer exist. The controller is held by reference, so the writer
    // must not be used after the dialog is gone.
    InputExController &form = dlg.Ctl();
    form.SetRecordWriter([req, &form](int oper, int id, Recordset &record, const InputExController::RecordFill &fill,
                                      QString *error) {
        // Goods cannot be sold without a unit and a price: an empty one is named, and the
        // cursor goes there.
        if (ControlItems *items = form.Items())
            for (int i = 1; i <= items->Count(); ++i) {
                ControlItem *item = items->Item(i);
                // Only text and combo fields are tested; a required field of another kind passes
                // here. Text made of blanks alone counts as empty because it is trimmed first.
                const bool field = item && (item->ControlType == FieldKind::Text || item->ControlType == FieldKind::Combo);
                if (field && GoodsFieldRequired(item->FieldName) && item->Text().trimmed().isEmpty()) {
                    *error = items->FieldCaption(item->FieldName) + QStringLiteral("不能为空！");
                    item->SetFocus();
                    // Returning 0 before SaveGoodsRecord is reached refuses the save, so nothing
                    // has been written when a required field is empty.
                    return 0;
                }
            }
        // The captured request is constant inside the writer, so each save works on a fresh copy
        // with the operation of that call. The record id is replaced only by a positive one; with
        // id 0 the id from the original request stays.
        GoodsRecordRequest r = req;
        r.operation = oper;
        if (id > 0)
            r.recordId = id;
        return SaveGoodsRecord(r, record, fill, error);
    });
    if (req.db)
        dlg.SetDbAdo(req.db);
    dlg.Init(req.operation, req.gridType, req.groupId, nullptr, OpenGoodsRecord(req));
}

// Replaces the record dialog for every goods window at once. Setting an empty form brings back the
// plain one, since EditRecord tests it before each use.
void SetGoodsRecordForm(GoodsRecordForm form) { recordForm() = std::move(form); }

frmGoods::frmGoods(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGoods"));
    setWindowTitle(QStringLiteral("商品管理(注意 自动编码Code不能相同)"));
    // The window destroys itself once closed, so nobody may delete it or keep a bare pointer to it
    // past that point. The modal branch of OpenGoodsPicker relies on this to end its wait.
    setAttribute(Qt::WA_DeleteOnClose);
    m_logic.SetUi(this);
    buildUi();
}

frmGoods::~frmGoods()
{
    // The logic is cut off from the window first, so it cannot call into a half-destroyed one. The
    // views are then deleted by hand: left to Qt they would go in the QWidget destructor, which
    // runs after the members, and they would outlive the tree and grids they show.
    m_logic.SetUi(nullptr);
    // The views let go of the tree and grids of m_logic first.
    delete m_tree;
    delete m_list;
    for (FlexGridView *view : m_prop)
        delete view;
}

void frmGoods::buildUi()
{
    auto *top = new QToolBar(this);
    top->setObjectName(QStringLiteral("tbrTop"));
    top->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(top, QStringLiteral("Add"), QStringLiteral("增加"));
    addButton(top, QStringLiteral("AddSame"), QStringLiteral("类似"), QStringLiteral("增加类似记录"));
    addButton(top, QStringLiteral("Delete"), QStringLiteral("删除"));
    top->addSeparator();
    addButton(top, QStringLiteral("Import"), QStringLiteral("导入"));
    addButton(top, QStringLiteral("Export"), QStringLiteral("导出"), QStringLiteral("导出到Excel"));
    top->addSeparator();
    addButton(top, QStringLiteral("Top"), QStringLiteral("顶部"));
    addButton(top, QStringLiteral("Up"), QStringLiteral("向上"));
    addButton(top, QStringLiteral("Down"), QStringLiteral("向下"));
    addButton(top, QStringLiteral("Bottom"), QStringLiteral("底部"));
    top->addSeparator();
    addButton(top, QStringLiteral("Set"), QStringLiteral("设置"));
    addButton(top, QStringLiteral("ReCode"), QStringLiteral("重编"));
    addButton(top, QStringLiteral("Exit"), QStringLiteral("退出"));
    connect(top, &QToolBar::actionTriggered, this, [this](QAction *a) { m_logic.TopToolbar(a->data().toString()); });

    auto *search = new QToolBar(this);
    search->setObjectName(QStringLiteral("tbrSearch"));
    search->addWidget(new QLabel(QStringLiteral("查询字段"), search));
    m_field = new QComboBox(search);
    m_field->setObjectName(QStringLiteral("cmbField"));
    m_field->setMinimumWidth(110);
    search->addWidget(m_field);
    m_value = new QLineEdit(search);
    m_value->setObjectName(QStringLiteral("txtValue"));
    m_value->setPlaceholderText(QStringLiteral("请输入查询条件"));
    m_value->setMinimumWidth(160);
    // A toolbar shows and hides an embedded widget through the action returned by addWidget, not
    // through the widget itself. That is why the actions are kept, here and for the value list and
    // the dates.
    m_valueAct = search->addWidget(m_value);
    // A field with a list of its own is chosen from it; a date field by a range of days.
    m_values = new QComboBox(search);
    m_values->setObjectName(QStringLiteral("cmbValue"));
    m_values->setMinimumWidth(160);
    m_valuesAct = search->addWidget(m_values);
    m_valuesAct->setVisible(false);
    m_start = new QDateEdit(Clock::Now().date().addYears(-1), search);
    m_start->setObjectName(QStringLiteral("dtpStart"));
    m_start->setCalendarPopup(true);
    m_start->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_end = new QDateEdit(Clock::Now().date(), search);
    m_end->setObjectName(QStringLiteral("dtpEnd"));
    m_end->setCalendarPopup(true);
    m_end->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateActs << search->addWidget(m_start) << search->addWidget(new QLabel(QStringLiteral("至"), search))
               << search->addWidget(m_end);
    for (QAction *a : std::as_const(m_dateActs))
        a->setVisible(false);
    // The activated signal comes from the user's choice only, not from filling the box in code, so
    // fillSearchFields calls chooseSearchField itself at its end.
    connect(m_field, &QComboBox::activated, this, [this] { chooseSearchField(); });
    QAction *find = addButton(search, QStringLiteral("Find"), QStringLiteral("查询"));
    addButton(search, QStringLiteral("AdvSql"), QStringLiteral("高级查询"));
    m_showCK = new QCheckBox(QStringLiteral("仅显示仓库商品"), search);
    m_showCK->setObjectName(QStringLiteral("chkShowCK"));
    search->addWidget(m_showCK);
    const auto runFind = [this] {
        if (m_logic.mFindKey.isEmpty())
            chooseSearchField();
        // The visibility set by chooseSearchField tells which editor holds the value. A typed
        // value has no item data and goes with 0. Both dates are handed over whatever the field
        // is.
        const bool list = m_valuesAct->isVisible();
        m_logic.mFindValue = list ? m_values->currentText() : m_value->text();
        m_logic.mFindItemData = list ? m_values->currentData().toInt() : 0;
        m_logic.mFindStart = m_start->date();
        m_logic.mFindEnd = m_end->date();
        m_logic.ProcFind();
    };
    // Find must first copy the search editors into the logic, so it is not sent on as a key.
    // Actions without data, such as those of the embedded widgets, are ignored.
    connect(search, &QToolBar::actionTriggered, this, [this, find, runFind](QAction *a) {
        if (a == find)
            runFind();
        else if (!a->data().toString().isEmpty())
            m_logic.TopToolbar(a->data().toString());
    });
    connect(m_value, &QLineEdit::returnPressed, this, runFind);
    connect(m_showCK, &QCheckBox::toggled, this, [this](bool on) { m_logic.mShowCK = on ? 1 : 0; });

    // Left: the group toolbar and tree.
    auto *left = new QWidget(this);
    auto *groupBar = new QToolBar(left);
    groupBar->setObjectName(QStringLiteral("tbrGroup"));
    addButton(groupBar, QStringLiteral("GroupAdd"), QStringLiteral("同级"), QStringLiteral("增加"));
    addButton(groupBar, QStringLiteral("GroupAddChild"), QStringLiteral("下级"));
    addButton(groupBar, QStringLiteral("GroupEdit"), QStringLiteral("修改"), QStringLiteral("修改"));
    auto *openMenu = new QMenu(groupBar);
    openMenu->addAction(QStringLiteral("另存为商品库"))->setData(QStringLiteral("Save"));
    openMenu->addAction(QStringLiteral("导入商品库"))->setData(QStringLiteral("ImpMtl"));
    QAction *open = addButton(groupBar, QStringLiteral("Open"), QStringLiteral("打开"));
    open->setMenu(openMenu);
    // With this mode the arrow opens the menu while a click on the button itself still sends the
    // key Open.
    if (auto *b = qobject_cast<QToolButton *>(groupBar->widgetForAction(open)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    connect(groupBar, &QToolBar::actionTriggered, this, [this](QAction *a) { m_logic.GroupToolbar(a->data().toString()); });
    connect(openMenu, &QMenu::triggered, this, [this](QAction *a) { m_logic.GroupToolbar(a->data().toString()); });
    m_tree = new TreeCtlView(&m_logic.treeGroup, left);
    m_tree->setObjectName(QStringLiteral("treeGroup"));
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    leftLay->addWidget(groupBar);
    leftLay->addWidget(m_tree);
    connect(&m_logic.treeGroup, &TreeCtl::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            popup(1);
    });

    // Right: the goods list over the detail pages.
    m_list = new FlexGridView(&m_logic.grdPage, this);
    m_list->setObjectName(QStringLiteral("grdPage"));
    connect(&m_logic.grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            popup(m_logic.Mode() == 1 ? 2 : 0);
    });
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabProp"));
    const char *captions[3] = {"库存信息", "价格信息", "物料结构(BOM)"};
    const int menus[3] = {5, 3, 4};
    // The index ties together grdProp, the caption and the menu kind, so the three must stay in
    // the same order. The menu array is captured by value because the handler runs long after this
    // function has returned.
    for (int i = 0; i < 3; ++i) {
        m_prop[i] = new FlexGridView(&m_logic.grdProp[i], this);
        m_prop[i]->setObjectName(QStringLiteral("grdProp%1").arg(i));
        connect(&m_logic.grdProp[i], &FlexGrid::MouseDown, this, [this, i, menus](int button, int, double, double) {
            if (button == 2)
                popup(menus[i]);
        });
        // The first two pages are bare grids; only the third needs a page of its own, to hold a
        // toolbar above its grid.
        if (i < 2) {
            m_tabs->addTab(m_prop[i], QString::fromUtf8(captions[i]));
            continue;
        }
        auto *page = new QWidget(this);
        m_bomBar = new QToolBar(page);
        m_bomBar->setObjectName(QStringLiteral("tbrProp"));
        addButton(m_bomBar, QStringLiteral("Add"), QStringLiteral("增加"));
        addButton(m_bomBar, QStringLiteral("Delete"), QStringLiteral("删除"));
        addButton(m_bomBar, QStringLiteral("Import"), QStringLiteral("导入"));
        addButton(m_bomBar, QStringLiteral("Export"), QStringLiteral("导出"), QStringLiteral("导出到Excel"));
        addButton(m_bomBar, QStringLiteral("Select"), QStringLiteral("选择"));
        addButton(m_bomBar, QStringLiteral("Top"), QStringLiteral("顶部"));
        addButton(m_bomBar, QStringLiteral("Up"), QStringLiteral("向上"));
        addButton(m_bomBar, QStringLiteral("Down"), QStringLiteral("向下"));
        addButton(m_bomBar, QStringLiteral("Bottom"), QStringLiteral("底部"));
        addButton(m_bomBar, QStringLiteral("Save"), QStringLiteral("保存"));
        // These buttons reuse keys of the top toolbar, such as Add and Delete. What separates them
        // is the handler: here they act through BomToolbar, there through TopToolbar.
        connect(m_bomBar, &QToolBar::actionTriggered, this, [this](QAction *a) { m_logic.BomToolbar(a->data().toString()); });
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(m_bomBar);
        pl->addWidget(m_prop[i]);
        m_tabs->addTab(page, QString::fromUtf8(captions[i]));
    }
    m_tabs->addTab(new QWidget(this), QStringLiteral("进出信息"));
    // Connected after all tabs are added, so the signal sent when the first tab becomes current
    // does not reach the logic before it has been loaded.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_syncingTabs)
            return;
        // The tab widget counts only the pages shown; the logic counts all four.
        QWidget *w = m_tabs->widget(index);
        for (int p = 0; p < 4; ++p)
            if (w && w->property("page").toInt() == p)
                m_logic.TabSwitch(p);
    });
    for (int p = 0; p < 4; ++p)
        m_tabs->widget(p)->setProperty("page", p);

    // The pictures of the detail goods, beside the pages.
    auto *picPane = new QWidget(this);
    auto *picLayout = new QVBoxLayout(picPane);
    picLayout->setContentsMargins(0, 0, 0, 0);
    picLayout->addWidget(new QLabel(QStringLiteral("图片信息"), picPane));
    m_picBar = new QToolBar(picPane);
    m_picBar->setObjectName(QStringLiteral("tbrPropEx"));
    addButton(m_picBar, QStringLiteral("add"), QStringLiteral("增加"), QStringLiteral("增加记录"));
    addButton(m_picBar, QStringLiteral("rename"), QStringLiteral("更名"));
    addButton(m_picBar, QStringLiteral("delete"), QStringLiteral("删除"), QStringLiteral("删除记录"));
    addButton(m_picBar, QStringLiteral("find"), QStringLiteral("查看"), QStringLiteral("点击查看大图"));
    picLayout->addWidget(m_picBar);
    // Wide enough for every button of its toolbar.
    picPane->setMinimumWidth(qMax(200, m_picBar->sizeHint().width() + 8));
    m_pictures = new QListWidget(picPane);
    m_pictures->setObjectName(QStringLiteral("lstProp"));
    m_pictures->setViewMode(QListView::IconMode);
    m_pictures->setIconSize(QSize(96, 96));
    m_pictures->setResizeMode(QListView::Adjust);
    m_pictures->setMovement(QListView::Static);
    m_pictures->setWordWrap(true);
    picLayout->addWidget(m_pictures);
    connect(m_picBar, &QToolBar::actionTriggered, this, [this](QAction *a) { pictureCommand(a->data().toString()); });
    connect(m_pictures, &QListWidget::itemDoubleClicked, this, [this] { pictureCommand(QStringLiteral("find")); });
    connect(&m_logic, &GoodsWindow::PicturesChanged, this, &frmGoods::fillPictures);
    auto *details = new QSplitter(Qt::Horizontal, this);
    // showEvent and closeEvent find the three splitters by object name: elcProp, elcRight0 and
    // elcMain. A renamed splitter would not be found, and its sizes would silently stop being
    // stored and restored.
    details->setObjectName(QStringLiteral("elcProp"));
    details->addWidget(m_tabs);
    details->addWidget(picPane);
    details->setStretchFactor(0, 4);
    details->setStretchFactor(1, 1);

    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(m_list);
    right->addWidget(details);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    right->setObjectName(QStringLiteral("elcRight0"));
    auto *main = new QSplitter(Qt::Horizontal, this);
    main->setObjectName(QStringLiteral("elcMain"));
    main->addWidget(left);
    main->addWidget(right);
    main->setStretchFactor(1, 4);
    main->setSizes({200, 700});

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(top);
    lay->addWidget(search);
    lay->addWidget(main);
    resize(1000, 640);
}

void frmGoods::chooseSearchField()
{
    const GoodsWindow::SearchField f = m_logic.ChooseSearchField(m_field->currentText());
    if (!f.found) {
        // A field the layout does not know is searched by its value as typed.
        m_logic.mFindKey = m_field->currentData().toString();
        m_logic.mFindKind = 1;
        return;
    }
    m_values->clear();
    for (const ComboItem &item : f.values)
        m_values->addItem(item.text, item.value);
    for (QAction *a : std::as_const(m_dateActs))
        a->setVisible(f.dateRange);
    // Exactly one editor is left visible for a known field: the date range wins over a value list,
    // and the text box is what remains when neither applies.
    m_valuesAct->setVisible(!f.dateRange && f.valueList);
    m_valueAct->setVisible(!f.dateRange && !f.valueList);
    if (!f.dateRange && !f.valueList)
        m_value->clear();
}

void frmGoods::fillSearchFields()
{
    m_field->clear();
    if (!gDbSys)
        return;
    RecordsetPtr rs = gDbSys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=4  And SQLFlag = 1  And IsHidden = False  Order By OrderNo"));
    if (!rs)
        return;
    // The caption is more than display text: chooseSearchField looks the field up by it. The key
    // kept as item data is the fallback for a field the logic does not find.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        m_field->addItem(rs->Value(QStringLiteral("Caption")).toString(), rs->Value(QStringLiteral("Key")).toString());
    chooseSearchField();
}

// Needs Init to have run on the logic, because the opener decides which place is restored.
void frmGoods::LoadWindow()
{
    if (GoodsPickReceiver *opener = m_logic.Opener()) {
        // A picker starts over the window that opened it, until it has a place of its own:
        // each kind of opener keeps its own.
        if (QWidget *owner = parentWidget())
            move(owner->geometry().center() - rect().center());
        // The name is kept for closeEvent, which must store the place under the same suffix at a
        // time when the opener may already be gone.
        m_placeSuffix = opener->ReceiverName();
        LoadFormPosEx(this, m_placeSuffix);
    } else {
        m_placeSuffix.clear();
        LoadFormPos(this);
    }

    fillSearchFields();
    m_logic.Load();
    // The check box takes its state from the logic after Load. Its toggled handler writes the same
    // state back, so nothing changes by it.
    m_showCK->setChecked(m_logic.mShowCK == 1);
    Refresh();
}

// Brings the widgets in line with the logic. Changing tabs from code also emits currentChanged,
// and m_syncingTabs keeps those signals from going back to the logic as if the user had switched
// pages.
void frmGoods::Refresh()
{
    m_syncingTabs = true;
    for (int p = 0; p < 4; ++p)
        m_tabs->setTabVisible(p, m_logic.PageVisible(p));
    // Set after the visibility loop, because hiding the current tab makes Qt select another one.
    m_tabs->setCurrentIndex(m_logic.CurTab());
    m_bomBar->setEnabled(m_logic.PagesEditable());
    m_picBar->setEnabled(m_logic.PagesEditable());
    m_syncingTabs = false;
    m_list->Refresh();
    for (FlexGridView *v : m_prop)
        v->Refresh();
}

void frmGoods::ExportList(FlexGrid &grid, const QString &caption)
{
    ExportGrid(this, grid, caption.isEmpty() ? windowTitle() : caption);
}

void frmGoods::ExportWorkbook(FlexGrid &grid)
{
    // An exporter registered in the form services takes precedence; without one the grid goes
    // through ExportList under the window title.
    if (const auto &toWorkbook = gFormServices().ExportGrid)
        toWorkbook(this, grid, windowTitle());
    else
        ExportList(grid);
}

void frmGoods::ImportBom(FlexGrid &grid)
{
    // Rows arriving after this window closed have nowhere to go.
    QPointer<frmGoods> self(this);
    ImportGrid(this, grid, 154, [self](FlexGrid &rows) {
        if (self)
            self->m_logic.ImportBomRows(rows);
    });
}

// Rebuilds the list from the logic's pictures. Contents that cannot be decoded leave an empty
// icon, but the entry still appears with its name and id. Clearing also drops the current entry,
// so the user has to select again before renaming or deleting.
void frmGoods::fillPictures()
{
    m_pictures->clear();
    for (const GoodsPicture &p : m_logic.pictures) {
        QPixmap pix;
        pix.loadFromData(p.contents);
        auto *item = new QListWidgetItem(QIcon(pix), p.name, m_pictures);
        item->setData(Qt::UserRole, p.id);
    }
}

void frmGoods::pictureCommand(const QString &key)
{
    QListWidgetItem *item = m_pictures->currentItem();
    // Id 0 stands for no selection and is passed on as it is to rename, delete and find; add does
    // not use it.
    const int id = item ? item->data(Qt::UserRole).toInt() : 0;
    if (key == QLatin1String("add")) {
        m_logic.AddPictures();
    } else if (key == QLatin1String("rename")) {
        m_logic.RenamePicture(id);
    } else if (key == QLatin1String("delete")) {
        m_logic.DeletePicture(id);
    } else if (key == QLatin1String("find")) {
        // The logic supplies a local file for the picture, which the desktop opens in its own
        // viewer. An empty path opens nothing.
        const QString path = m_logic.PictureFile(id);
        if (!path.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

int frmGoods::EditRecord(const GoodsRecordRequest &req)
{
    if (recordForm())
        return recordForm()(this, req);
    return plainRecordForm(this, req);
}

void frmGoods::ShowGridSet(FlexGrid *grid, int gridType, int showSqlNo)
{
    dlgGridSet::ShowFor(MainWindow::DialogParent(), grid, gridType, showSqlNo);
}

void frmGoods::ShowGroupRights()
{
    dlgPerm dlg(MainWindow::DialogParent());
    dlg.Init(QString(), gDbAdo.get());
    dlg.SetGroupSet(QStringLiteral("Pub_CJGroup"));
    dlg.exec();
}

// This window's logic is itself the receiver of the pick. The picker is not modal, so the call
// returns at once, before anything is chosen.
void frmGoods::OpenPicker(const clsMtlPtr &line) { OpenGoodsPicker(&m_logic, line, false, false); }

// Going through close runs closeEvent, so place and sizes are stored and the logic is unloaded
// before the window is deleted.
void frmGoods::CloseWindow() { close(); }

void frmGoods::WinCmdMsg(int iMsgID, const QVariant &, const QVariant &) { m_logic.ProcCommand(iMsgID); }

void frmGoods::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Sizes are restored at the first show only; repeating it on a later show would undo what the
    // user has dragged since.
    if (m_panesRestored)
        return;
    m_panesRestored = true;
    // The stored pane sizes, once the panes have their first sizes.
    QTimer::singleShot(0, this, [this] {
        int state = 1;
        if (auto *main = findChild<QSplitter *>(QStringLiteral("elcMain")))
            RegLoadSaveElasticPos(QStringLiteral("frmGoodselcMain"), main, 5, 0, state);
        state = 1;
        if (auto *right = findChild<QSplitter *>(QStringLiteral("elcRight0")))
            RegLoadSaveElasticPos(QStringLiteral("frmGoodselcRight(0)RowHeight"), right, 4, 0, state);
        state = 1;
        if (auto *details = findChild<QSplitter *>(QStringLiteral("elcProp")))
            RegLoadSaveElasticPos(QStringLiteral("frmGoodselcRight(0)ColWidth"), details, 5, 0, state);
    });
}

void frmGoods::closeEvent(QCloseEvent *e)
{
    if (auto *main = findChild<QSplitter *>(QStringLiteral("elcMain")))
        RegSaveElasticPos(QStringLiteral("frmGoodselcMain"), main, 5, 0, 1);
    if (auto *right = findChild<QSplitter *>(QStringLiteral("elcRight0")))
        RegSaveElasticPos(QStringLiteral("frmGoodselcRight(0)RowHeight"), right, 4, 0, 1);
    // The detail pages beside the pictures.
    if (auto *details = findChild<QSplitter *>(QStringLiteral("elcProp")))
        RegSaveElasticPos(QStringLiteral("frmGoodselcRight(0)ColWidth"), details, 5, 0, 1);
    // Mirrors LoadWindow: a picker stores its place under its opener's name, the shared window
    // under its own, so neither overwrites the other.
    if (!m_placeSuffix.isEmpty())
        SaveFormPosEx(this, m_placeSuffix);
    else
        SaveFormPos(this);
    m_logic.Unload();
    QWidget::closeEvent(e);
}

// The menu is built anew at each opening, so the check marks of 14 and 15 show the logic's present
// settings. A separator is drawn only when something already stands above it.
void frmGoods::popup(int kind)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    for (const MenuEntry &e : menuOf(kind)) {
        if (e.group && !menu.actions().isEmpty())
            menu.addSeparator();
        QAction *a = menu.addAction(QString::fromUtf8(e.caption));
        a->setData(e.id);
        if (e.id == 14 || e.id == 15) {
            a->setCheckable(true);
            a->setChecked(e.id == 14 ? m_logic.mShowCode != 0 : m_logic.mExpandAll != 0);
        }
    }
    // Dismissing the menu gives no action, and no command is sent.
    if (QAction *chosen = menu.exec(QCursor::pos()))
        m_logic.ProcCommand(chosen->data().toInt());
}

// Without modal the window is returned while still open; it deletes itself on closing, so the
// caller must not keep the bare pointer beyond that. With modal the call returns only after the
// window is destroyed, hence always null.
frmGoods *OpenGoodsPicker(GoodsPickReceiver *receiver, const clsMtlPtr &line, bool textBox, bool modal)
{
    auto *w = new frmGoods(MainWindow::DialogParent());
    // A widget with a parent would be embedded in it; the flag makes it a window of its own that
    // still belongs to the main window.
    w->setWindowFlag(Qt::Window, true);
    // Comes before LoadWindow, which asks the logic for its opener and loads accordingly. The text
    // box setting below is made before loading as well.
    w->Logic().Init(1, receiver, line);
    // A picker serves the window that opened it and closes with it.
    QObject::connect(&w->Logic(), &GoodsWindow::OpenerGone, w, &QWidget::close);
    if (textBox)
        w->Logic().SetEditTextBox();
    w->LoadWindow();
    if (!modal) {
        w->show();
        return w;
    }
    // Qt applies a change of modality only to a hidden window, so this has to come before show.
    w->setWindowModality(Qt::ApplicationModal);
    QPointer<frmGoods> guard(w);
    QEventLoop loop;
    // The loop waits for destruction and not just for closing, so the window's clean-up has begun
    // before the caller goes on.
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
    return nullptr;
}

void RegisterGoodsOpeners()
{
    // One window is shared by all calls. If it is already open it is only brought to the front,
    // keeping its state, and the new msgId is not applied; a fresh one gets Init with no receiver,
    // then the id, and only then loads.
    gOpeners().goods.Goods = [](int msgId) {
        frmGoods *w = sharedWindow();
        if (!w) {
            w = new frmGoods;
            w->Logic().Init(0, nullptr, nullptr);
            w->Logic().SetMsgID(msgId);
            w->LoadWindow();
            MainWindow::ShowInWorkspace(w);
        }
        w->show();
        w->raise();
        w->activateWindow();
        return OpenResult{};
    };
}
