/*
 * Builds the module window's widgets and hands what the user does on them to m_logic, which runs
 * the commands and holds the data the views show. Calls go both ways: toolbars, menus and the
 * shortcut send keys or numbers down, and the logic answers through the DocWindowUi overrides,
 * which show, hide or fill widgets. The order is construction, Init or InitEx with the setters,
 * LoadWindow on the first show, and at the end closeEvent, which stores the layout LoadWindow
 * restored. Search input stays in the widgets until takeSearchValues copies it to mSearch. The
 * openers at the end reuse an open list, place a new one in the workspace or run it modally.
 */
#include "frmDocument.h"

#include "Clock.h"
#include "ComboFill.h"
#include "FlexGridView.h"
#include "FormUtils.h"
#include "Guarded.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "TreeCtlView.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgGridSet.h"
#include "mdlICCard.h"
#include "mdlReg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The key is stored twice: as the action's data, which the actionTriggered handlers pass on as the
// command, and as the object name, by which the action can be looked up. Changing a key therefore
// changes the command that is sent.
QAction *addButton(QToolBar *bar, const QString &key, const QString &caption, const QString &tip = QString())
{
    QAction *a = bar->addAction(caption);
    a->setData(key);
    a->setObjectName(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    return a;
}

// Works down the entry tree by calling itself for each submenu. An entry with children becomes
// only the submenu's title: its own id is not connected to anything.
void addEntries(QMenu *menu, const QList<DocMenuEntry> &entries, bool propShown, frmDocument *w)
{
    for (const DocMenuEntry &e : entries) {
        // The separator belongs in front of its entry. It is left out while the menu is still
        // empty, so a menu does not open with a line at the top.
        if (e.separator && !menu->isEmpty())
            menu->addSeparator();
        if (!e.children.isEmpty()) {
            addEntries(menu->addMenu(e.caption), e.children, propShown, w);
            continue;
        }
        QAction *a = menu->addAction(e.caption);
        const int id = e.id;
        if (id == 1158) {
            // Only a window configured with its property pages offers them.
            a->setCheckable(true);
            a->setChecked(propShown);
            a->setEnabled(propShown);
        }
        // The id is captured by value because the entry list may be gone when the action fires.
        // Going through the window's WinCmdMsg, not the logic's, makes sure the search fields are
        // copied first.
        QObject::connect(a, &QAction::triggered, w, [w, id] { w->WinCmdMsg(id); });
    }
}
}  // namespace

// The logic gets its window before the widgets exist, so a call back from it must cope with null
// widget pointers, as SearchFieldChanged does. No data is loaded here; that waits for LoadWindow.
// The window deletes itself when closed unless ExecDocumentModal turns that off.
frmDocument::frmDocument(const QString &windowName, QWidget *parent) : QWidget(parent), m_logic(windowName)
{
    setObjectName(windowName);
    setAttribute(Qt::WA_DeleteOnClose);
    m_logic.SetUi(this);
    buildUi();
}

frmDocument::~frmDocument()
{
    // Detached first, so that the logic holds no pointer to this window while its widgets are
    // being torn down. Left to the QWidget destructor, the children would be deleted only after
    // the members, m_logic included, were already gone.
    m_logic.SetUi(nullptr);
    // The views go before the grids and trees they show, which live in the logic member.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

// Runs once, from the constructor. The signal handlers are connected here while the logic is still
// without settings, so LoadWindow has to block signals when it sets the check boxes. Some lambdas
// use widgets that are created further down (the sum row, for one); that works because they run
// only after this method has returned.
void frmDocument::buildUi()
{
    m_top = new QToolBar(this);
    m_top->setObjectName(QStringLiteral("tbrTop"));
    m_top->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(m_top, QStringLiteral("SearchOrder"), QStringLiteral("排序设置"), QStringLiteral("对当前表格内容自定义排序顺序"));
    addButton(m_top, QStringLiteral("ReCode"), QStringLiteral("重新编码"), QStringLiteral("按一定规律重新编码"));
    m_top->addSeparator();
    addButton(m_top, QStringLiteral("Add"), QStringLiteral("增加"), QStringLiteral("增加"));
    addButton(m_top, QStringLiteral("AddLike"), QStringLiteral("类似"), QStringLiteral("增加相似记录"));
    addButton(m_top, QStringLiteral("Edit"), QStringLiteral("修改"), QStringLiteral("修改记录"));
    addButton(m_top, QStringLiteral("Delete"), QStringLiteral("删除"), QStringLiteral("删除"));
    addButton(m_top, QStringLiteral("DelNull"), QStringLiteral("删空"), QStringLiteral("删除姓名为空"));
    m_top->addSeparator();
    // The list window moves rows with 顶部 to 底部 only; 首项 to 末项 stay in the module window.
    const bool listWindow = objectName() == QLatin1String("dlgCustomer");
    // In the list window these actions are created and then hidden, not left out, so a lookup by
    // object name finds them in both kinds of window.
    for (const auto &[key, caption] : {std::pair{"First", "首项"}, std::pair{"Pre", "前项"}, std::pair{"Next", "下项"},
                                       std::pair{"Last", "末项"}})
        addButton(m_top, QLatin1String(key), QString::fromUtf8(caption))->setVisible(!listWindow);
    addButton(m_top, QStringLiteral("Top"), QStringLiteral("顶部"));
    addButton(m_top, QStringLiteral("Up"), QStringLiteral("向上"));
    addButton(m_top, QStringLiteral("Down"), QStringLiteral("向下"));
    addButton(m_top, QStringLiteral("Bottom"), QStringLiteral("底部"));
    m_top->addSeparator();
    addButton(m_top, QStringLiteral("Import"), QStringLiteral("导入"));
    addButton(m_top, QStringLiteral("Export"), QStringLiteral("导出"), QStringLiteral("导出到Excel"));
    // The menuKey property marks a button whose key belongs to the menu commands; the handler
    // below sends it to TopToolbarMenu instead of TopToolbar.
    addButton(m_top, QStringLiteral("ExportField"), QStringLiteral("导出选定字段"))->setProperty("menuKey", true);
    addButton(m_top, QStringLiteral("PrintPreview"), QStringLiteral("打印"));
    m_top->addSeparator();
    addButton(m_top, QStringLiteral("Design"), QStringLiteral("设计"));
    addButton(m_top, QStringLiteral("Exit"), QStringLiteral("退出"));
    connect(m_top, &QToolBar::actionTriggered, this, [this](QAction *a) {
        if (a->property("menuKey").toBool())
            m_logic.TopToolbarMenu(a->data().toString());
        else
            m_logic.TopToolbar(a->data().toString());
    });
    // Its two buttons carry the same keys as those of the top toolbar and so run the same
    // commands. It stays hidden until LoadWindow decides between the two bars.
    m_pick = new QToolBar(this);
    m_pick->setObjectName(QStringLiteral("tbrPick"));
    m_pick->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(m_pick, QStringLiteral("Add"), QStringLiteral("增加"), QStringLiteral("增加"));
    addButton(m_pick, QStringLiteral("Edit"), QStringLiteral("修改"), QStringLiteral("修改记录"));
    connect(m_pick, &QToolBar::actionTriggered, this, [this](QAction *a) { m_logic.TopToolbar(a->data().toString()); });
    m_pick->hide();

    // The search bar.
    auto *search = new QToolBar(this);
    search->setObjectName(QStringLiteral("tbrSearch"));
    search->addWidget(new QLabel(QStringLiteral("查询字段"), search));
    m_field = new QComboBox(search);
    m_field->setObjectName(QStringLiteral("cmbField"));
    m_field->setMinimumWidth(110);
    search->addWidget(m_field);
    m_value = new QLineEdit(search);
    m_value->setObjectName(QStringLiteral("txtValue"));
    m_value->setMinimumWidth(150);
    // A widget placed in a QToolBar is shown and hidden through the action addWidget returns;
    // calling setVisible on the widget itself has no lasting effect. That is why the actions of
    // the value fields and the date fields are kept as members.
    m_valueAct = search->addWidget(m_value);
    m_values = new QComboBox(search);
    m_values->setObjectName(QStringLiteral("cmbValue"));
    m_values->setEditable(true);
    m_values->setMinimumWidth(150);
    m_valuesAct = search->addWidget(m_values);
    m_valuesAct->setVisible(false);
    // The range opens 365 days back, counted in days and not as a calendar year: across a leap day
    // it starts one day later than the same date of the year before.
    m_start = new QDateEdit(Clock::Now().date().addDays(-365), search);
    m_start->setObjectName(QStringLiteral("dtpStart"));
    m_start->setCalendarPopup(true);
    m_start->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_end = new QDateEdit(Clock::Now().date(), search);
    m_end->setObjectName(QStringLiteral("dtpEnd"));
    m_end->setCalendarPopup(true);
    m_end->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateActs << search->addWidget(new QLabel(QStringLiteral("起始日期"), search)) << search->addWidget(m_start)
               << search->addWidget(new QLabel(QStringLiteral("终止日期"), search)) << search->addWidget(m_end);
    for (QAction *a : std::as_const(m_dateActs))
        a->setVisible(false);
    m_readCard = addButton(search, QStringLiteral("ReadCard"), QStringLiteral("读取卡号"));
    m_readCard->setVisible(false);
    // 查询 runs the search; its drop-down offers the advanced search and the imports that
    // replace the window's tables with those of a chosen file.
    auto *findButton = new QToolButton(search);
    findButton->setObjectName(QStringLiteral("Find"));
    findButton->setText(QStringLiteral("查询"));
    findButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *findMenu = new QMenu(findButton);
    const QList<QPair<QString, QString>> findEntries = {
        {QStringLiteral("AdvSql"), QStringLiteral("高级查询")},
        {QStringLiteral("ImpGroup"), listWindow ? QStringLiteral("导入分组主表信息") : QStringLiteral("导入主表信息")},
        {QStringLiteral("ImpTable"), QStringLiteral("导入数据")}};
    // These entries go to TopToolbarMenu with the key held in the lambda. The AdvSql button
    // further along the bar has the same key but takes another way, through command 1144.
    for (const auto &e : findEntries) {
        const QString key = e.first;
        QAction *entry = findMenu->addAction(e.second);
        entry->setObjectName(key);
        connect(entry, &QAction::triggered, this, [this, key] { m_logic.TopToolbarMenu(key); });
    }
    findButton->setMenu(findMenu);
    // The logic searches by mSearch, not by the widgets, so the values must be copied before
    // RunSearch; otherwise it would search with the previous input. The Return key in the text
    // field does the same.
    connect(findButton, &QToolButton::clicked, this, [this] {
        takeSearchValues();
        m_logic.RunSearch();
    });
    search->addWidget(findButton);
    addButton(search, QStringLiteral("AdvSql"), QStringLiteral("高级"), QStringLiteral("高级查询"));
    // The equipment of a project: only the equipment list offers it.
    m_findProj = addButton(search, QStringLiteral("FindProjIO"), QStringLiteral("历史工程"));
    m_findProj->setVisible(false);
    m_showSum = new QCheckBox(QStringLiteral("显示汇总"), search);
    m_showSum->setObjectName(QStringLiteral("chkShowSum"));
    search->addWidget(m_showSum);
    m_selGroup = new QCheckBox(QStringLiteral("仅显示选定组"), search);
    m_selGroup->setObjectName(QStringLiteral("chkShowSelGroup"));
    search->addWidget(m_selGroup);
    // QComboBox emits activated only for a choice made by the user. Filling the combo and setting
    // its index in LoadWindow therefore does not count as choosing a field.
    connect(m_field, &QComboBox::activated, this, [this](int i) { m_logic.ChooseSearchField(i); });
    connect(search, &QToolBar::actionTriggered, this, [this](QAction *a) {
        const QString key = a->data().toString();
        if (key == QLatin1String("ReadCard")) {
            // The text makes a round trip: the typed value goes into mSearch, the logic may put
            // the card number in its place, and the field then shows whatever mSearch holds.
            m_logic.mSearch.text = m_value->text();
            m_logic.ReadCardIntoSearch();
            m_value->setText(m_logic.mSearch.text);
        } else if (key == QLatin1String("AdvSql")) {
            m_logic.WinCmdMsg(1144);
        } else if (key == QLatin1String("FindProjIO")) {
            takeSearchValues();
            m_logic.TopToolbar(key);
        }
    });
    connect(m_value, &QLineEdit::returnPressed, this, [this] {
        takeSearchValues();
        m_logic.RunSearch();
    });
    // The logic is told first and the sum row follows. This runs for user clicks only, since
    // LoadWindow sets the box with signals blocked and sets the row's visibility itself.
    connect(m_showSum, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.SetShowSum(on ? 1 : 0);
        m_sum->setVisible(on);
    });
    connect(m_selGroup, &QCheckBox::toggled, this, [this](bool on) { m_logic.SetShowSelGroup(on ? 1 : 0); });

    // The left column: group tree over navigation tree.
    auto *left = new QWidget(this);
    auto *groupBar = new QToolBar(left);
    groupBar->setObjectName(QStringLiteral("tbrGroup"));
    groupBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(groupBar, QStringLiteral("GroupAdd"), QStringLiteral("同级"), QStringLiteral("增加同级分组"));
    addButton(groupBar, QStringLiteral("GroupAddChild"), QStringLiteral("下级"), QStringLiteral("增加下级分组"));
    addButton(groupBar, QStringLiteral("GroupEdit"), QStringLiteral("修改"), QStringLiteral("修改分组名称"));
    addButton(groupBar, QStringLiteral("GroupDel"), QStringLiteral("删除"), QStringLiteral("删除分组"));
    connect(groupBar, &QToolBar::actionTriggered, this, [this](QAction *a) { m_logic.GroupToolbar(a->data().toString()); });
    // The tree views, like the two grid views below, are given the address of an object inside
    // m_logic and keep no data of their own here. They must not outlive it, which is what the
    // destructor's order ensures.
    m_groups = new TreeCtlView(&m_logic.treeGroup, left);
    m_groups->setObjectName(QStringLiteral("treeGroup"));
    m_nav = new TreeCtlView(&m_logic.treeNavigate, left);
    m_nav->setObjectName(QStringLiteral("treeNavigate"));
    m_sqlUnion = new QCheckBox(QStringLiteral("导航自动组合分组查询"), left);
    m_sqlUnion->setObjectName(QStringLiteral("chkSqlUnion"));
    connect(m_sqlUnion, &QCheckBox::toggled, this, [this](bool on) { m_logic.SetSqlUnion(on ? 1 : 0); });
    m_left = new QSplitter(Qt::Vertical, left);
    m_left->setObjectName(QStringLiteral("elcLeft"));
    m_left->addWidget(m_groups);
    m_left->addWidget(m_nav);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    leftLay->addWidget(groupBar);
    leftLay->addWidget(m_left, 1);
    leftLay->addWidget(m_sqlUnion);

    // The list with its sum row, over the property pane.
    m_list = new FlexGridView(&m_logic.grdPage, this);
    m_list->setObjectName(QStringLiteral("grdPage"));
    m_sum = new FlexGridView(&m_logic.grdSum, this);
    m_sum->setObjectName(QStringLiteral("grdSum"));
    m_sum->setVisible(false);
    m_grid = new QSplitter(Qt::Vertical, this);
    m_grid->setObjectName(QStringLiteral("elcGridEx"));
    m_grid->addWidget(m_list);
    m_grid->addWidget(m_sum);
    // The first argument is this window as PropertyHost, through which the pane asks for the
    // table, the current ID and the database; the second is its Qt parent.
    m_pane = new PropertyPane(*this, this);
    // Right-button presses on the page controls show this window's context menus.
    connect(m_pane, &PropertyPane::PopupMenu, this, [this](int iType) { m_logic.ShowPopupMenu(iType); });
    m_right = new QSplitter(Qt::Vertical, this);
    m_right->setObjectName(QStringLiteral("elcRight"));
    m_right->addWidget(m_grid);
    m_right->addWidget(m_pane);
    m_main = new QSplitter(Qt::Horizontal, this);
    m_main->setObjectName(QStringLiteral("elcMain"));
    m_main->addWidget(left);
    m_main->addWidget(m_right);
    // Only the right side has a stretch factor, so extra width goes to the list and the pane while
    // the tree column keeps its size.
    m_main->setStretchFactor(1, 1);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_top);
    lay->addWidget(m_pick);
    lay->addWidget(search);
    lay->addWidget(m_main, 1);

    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // The shortcut answers only while the focus is inside this window. With a wider context, two
    // open module windows would both claim F3, and Qt would treat the key as ambiguous and trigger
    // neither.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { WinCmdMsg(65532); });
}

// Fills the window from the logic's settings, which must be complete by now: the caption, the pane
// switches and the toolbar options are read here and are not watched afterwards.
void frmDocument::LoadWindow()
{
    if (m_loaded)
        return;
    // Set before the loading starts, so a show event arriving meanwhile does not begin a second
    // load. It also lets a CurrentRecordChanged raised during FormLoad reach the pane, which is
    // why InitProp comes before FormLoad.
    m_loaded = true;
    setWindowTitle(m_logic.Caption);
    m_pane->InitProp();
    m_logic.FormLoad();
    m_field->clear();
    m_field->addItems(m_logic.SearchFieldCaptions());
    m_field->setCurrentIndex(m_logic.SearchFieldIndex());
    SearchFieldChanged();
    {
        // Without the blockers, each setChecked that changes a box would run its toggled handler
        // and send the value just read from the logic back to it as if the user had switched it.
        const QSignalBlocker b1(m_showSum), b2(m_selGroup), b3(m_sqlUnion);
        m_showSum->setChecked(m_logic.mlngShowSum == 1);
        m_selGroup->setChecked(m_logic.mlngShowSelGroup == 1);
        m_sqlUnion->setChecked(m_logic.mlngSqlUnion == 1);
    }
    m_sum->setVisible(m_logic.mlngShowSum != 0);
    m_findProj->setVisible(m_logic.GridType == 6020);
    // The window's own size is restored before the panes inside it. A splitter divides its space
    // anew when it is resized, so positions set earlier would be shifted.
    LoadFormPosEx(this, placementSuffix());
    ArrangePanes();
    // The record commands (增加, 修改, 删除 ...) stay in sight in the workspace too: the main
    // window's command bar of this product does not carry them.
    m_top->setVisible(m_logic.mlngHideToolBarTop != 1);
    // The small toolbar stands in for the hidden top one, so the two are not shown together. It
    // also needs a window that opened this one and the logic's permission for record commands.
    m_pick->setVisible(m_logic.mlngHideToolBarTop == 1 && m_logic.mbPickRecordCommands && m_logic.Opener());
}

// Names a splitter's stored position per window name and GridType, so lists of different types
// keep separate layouts. Window name dlgCustomer with GridType 30 and pane elcMain gives
// "dlgCustomer30elcMain".
QString frmDocument::paneName(const char *pane) const
{
    return m_logic.WindowName() + QString::number(m_logic.GridType) + QLatin1String(pane);
}

// Names the stored window placement by GridType and, when there is one, by the opener's object
// name. GridType 30 opened from an object named frmA gives "30frmA", without an opener just "30".
// Loading and saving both call this, so the opener must still be known at closing time for the
// placement to be found again.
QString frmDocument::placementSuffix() const
{
    QString s = QString::number(m_logic.GridType);
    if (QObject *o = m_logic.Opener())
        s += o->objectName();
    return s;
}

void frmDocument::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Show events come each time the window reappears, for instance after being hidden; the
    // m_loaded check makes the later ones do nothing.
    LoadWindow();
}

// Decides whether the window may go and stores its layout. Ignoring the event makes close() return
// false, which CloseWindow and DocDialog rely on to keep their dialog open.
void frmDocument::closeEvent(QCloseEvent *e)
{
    // A window that has already agreed to close accepts at once. ExecDocumentModal calls close()
    // again after the dialog has ended, and this keeps the user from being asked, and the unload
    // from running, a second time.
    if (m_closing) {
        e->accept();
        return;
    }
    // Nothing typed is lost: pending page edits are saved or the window stays open.
    if (m_pane->HasPendingEdits()) {
        const int a = MsgBox(QStringLiteral("当前记录的修改还没有保存，是否保存？"), MsgService::YesNoCancel, MsgService::Question);
        // Cancel keeps the window open, and so does Yes when the save fails. No falls through and
        // gives up the edits.
        if (a == MsgService::Cancel || (a == MsgService::Yes && !m_pane->SavePending())) {
            e->ignore();
            return;
        }
    }
    m_closing = true;
    // A window that was created but not shown has restored no layout, so saving it would overwrite
    // the stored one with default sizes.
    if (m_loaded) {
        m_logic.FormUnload();
        SaveFormPosEx(this, placementSuffix());
        // The positions of the tree column and the property pane are saved only when that part is
        // in use. A list opened without one would otherwise store a meaningless position under the
        // same name.
        if (m_logic.mbShowNav)
            RegSaveElasticPos(paneName("elcMain"), m_main, 5, 0, 1);
        if (m_logic.mbShowProp)
            RegSaveElasticPos(paneName("elcRight"), m_right, 4, 1, m_logic.mlngElcState);
        RegSaveElasticPos(paneName("elcLeft"), m_left, 4, 1, 1);
        m_pane->SaveSettings();
    }
    e->accept();
}

// Entry for commands given by number, invokable by name through Qt's meta-object system. The two
// extra arguments are accepted for callers that pass them but are not used.
void frmDocument::WinCmdMsg(int iMsgID, const QVariant &, const QVariant &)
{
    takeSearchValues();
    m_logic.WinCmdMsg(iMsgID);
}

void frmDocument::LoadOrderToGridByRow(clsOrder *cOrder, int iMsgID) { m_pane->LoadOrderToGridByRow(cOrder, iMsgID); }

void frmDocument::takeSearchValues()
{
    DocSearch &s = m_logic.mSearch;
    s.text = m_value->text();
    s.listText = m_values->currentText();
    const int i = m_values->currentIndex();
    // The combo is editable, so its index can still point at an item after other text has been
    // typed. With item "A" chosen (data 5) and the text changed to "AB", the index stays but the
    // texts differ, so listData becomes an invalid QVariant and only listText counts.
    s.listData = i >= 0 && m_values->itemText(i) == s.listText ? m_values->itemData(i) : QVariant();
    s.start = m_start->date();
    s.end = m_end->date();
}

void frmDocument::ShowMenu(const QList<DocMenuEntry> &entries)
{
    if (entries.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    addEntries(&menu, entries, m_logic.mbShowProp, this);
    // exec blocks until the menu closes, and the chosen entry's command runs within it. The menu
    // can therefore live on the stack.
    menu.exec(QCursor::pos());
}

void frmDocument::FocusSearchValue()
{
    // SearchFieldChanged shows at most one of the two value fields, so at most one gets the focus.
    // With a date field chosen both are hidden and the focus stays where it is.
    if (m_valueAct->isVisible())
        m_value->setFocus();
    if (m_valuesAct->isVisible())
        m_values->setFocus();
}

void frmDocument::SearchFieldChanged()
{
    if (!m_field)
        return;
    // The three kinds of input exclude each other: dates win over the list, and the list wins over
    // the text. With mShowText and mShowList both set, only the combo appears.
    const bool dates = m_logic.mShowDates;
    for (QAction *a : std::as_const(m_dateActs))
        a->setVisible(dates);
    m_valueAct->setVisible(!dates && m_logic.mShowText && !m_logic.mShowList);
    m_valuesAct->setVisible(!dates && m_logic.mShowList);
    m_readCard->setVisible(false);
    // Typed text survives a change of field unless the logic has emptied its own copy.
    if (m_logic.mSearch.text.isEmpty())
        m_value->clear();
    m_values->clear();
    // This entry has no data behind it, so takeSearchValues reports its text with an invalid
    // listData. It is at index 0, which is selected again at the end, so a new field starts
    // without a chosen value.
    m_values->addItem(QStringLiteral("所有"));
    if (!dates && !m_logic.mSearch.key.isEmpty())
        LoadCmbList(m_values, m_logic.mSearch.key, false, 0);
    m_values->setCurrentIndex(0);
}

// Restores the stored splitter positions and hides the parts this window is set to go without.
// LoadWindow calls it after the window's own size is in place.
void frmDocument::ArrangePanes()
{
    if (m_logic.mbShowProp) {
        // The value starts as 1, and the call may replace it with the stored state. The result is
        // kept in mlngElcState, which is written back when the window closes or the pane's state
        // changes.
        int state = 1;
        RegLoadSaveElasticPos(paneName("elcRight"), m_right, 4, 1, state);
        m_logic.mlngElcState = state;
    } else {
        m_pane->setVisible(false);
    }
    if (m_logic.mbShowNav) {
        int state = 1;
        RegLoadSaveElasticPos(paneName("elcMain"), m_main, 5, 0, state);
    } else {
        // Widget 0 of the main splitter is the whole tree column, with its group toolbar and check
        // box, so everything in it disappears together.
        m_main->widget(0)->setVisible(false);
    }
    int state = 1;
    RegLoadSaveElasticPos(paneName("elcLeft"), m_left, 4, 1, state);
    m_sum->setVisible(m_logic.mlngShowSum == 1);
}

// Stores the new state and reads it straight back, so the splitter is set by the same routine that
// restores it on opening. The local copy keeps the logic's state unchanged by the read.
void frmDocument::PropPaneStateChanged()
{
    RegSaveElasticPos(paneName("elcRight"), m_right, 4, 1, m_logic.mlngElcState);
    int state = m_logic.mlngElcState;
    RegLoadSaveElasticPos(paneName("elcRight"), m_right, 4, 1, state);
}

void frmDocument::ShowGridSet(FlexGrid &grid, int gridType, int showSqlNo, bool modal)
{
    // While a modal window is open (this window as a record picker, or over it), a window
    // shown without blocking could take no input: the settings are shown modally over it.
    QWidget *blocking = QApplication::activeModalWidget();
    if (modal || blocking) {
        // Parented to the blocking window when there is one, so the settings lie above it and take
        // input; otherwise to the main window.
        dlgGridSet dlg(blocking ? blocking : MainWindow::DialogParent());
        dlg.SetMsgID(m_logic.mlngMsgID);
        dlg.Init(&grid, gridType, showSqlNo);
        dlg.exec();
    } else {
        dlgGridSet::ShowFor(MainWindow::DialogParent(), &grid, gridType, showSqlNo, nullptr, m_logic.mlngMsgID);
    }
}

// Before LoadWindow has run, the pane has not been through InitProp, so earlier record changes are
// dropped.
void frmDocument::CurrentRecordChanged()
{
    if (m_loaded)
        m_pane->LoadPropData();
}

bool frmDocument::PropCommand(int id) { return m_pane->WinCmdMsg(id); }

QList<PropTab> frmDocument::PropTabs() const { return m_pane->PropTabs(); }

int frmDocument::PropGridType() const
{
    const clsProp *page = m_pane->CurrentPage();
    return page ? page->GridType : 0;
}

bool frmDocument::InsertMtl(const clsMtlPtr &cMtl) { return m_pane->InsertMtl(cMtl); }

void frmDocument::SetControlText(const QString &code, const QString &text, int id)
{
    Q_UNUSED(code) Q_UNUSED(id)
    m_logic.SetControlText(text);
}

void frmDocument::CloseWindow()
{
    // A picker shown modally closes its dialog with it.
    if (auto *dlg = qobject_cast<QDialog *>(window()); dlg && dlg != static_cast<QWidget *>(this)) {
        // close() returns false when the user keeps the window for unsaved edits, and then the
        // dialog stays too. accept() ends it directly; reject() would ask the list to close once
        // more.
        if (close())
            dlg->accept();
        return;
    }
    MainWindow::CloseWindow(this);
}

void frmDocument::HostRecordChanged()
{
    // The current row is read again from its record.
    const int row = m_logic.grdPage.Row();
    // The old row is given as -1, which is no row of the grid, so old and new differ although the
    // selection has not moved.
    m_logic.RowChanged(-1, row);
}

// ---------------------------------------------------------------------------------------
// Openers

namespace
{
// The dialog of a list shown modally: closing it goes through the list's own close, which
// asks about unsaved page edits and may keep it open.
class DocDialog : public QDialog
{
public:
    // When the list goes by itself, the dialog closes after it.
    DocDialog(frmDocument *doc, QWidget *parent) : QDialog(parent) { m_doc.Reset(doc, this, [this] { QDialog::reject(); }); }
    // QDialog sends both Escape and the title bar's close button here. If the list refuses to
    // close, nothing more happens and the dialog stays open; once the list is gone, the dialog may
    // go without asking.
    void reject() override
    {
        if (!m_doc || m_doc->close())
            QDialog::reject();
    }

private:
    Guarded<frmDocument> m_doc;
};

// Finds a visible window showing the same list. It looks through all widgets and not just the
// top-level ones, because a list in the workspace sits inside an MDI frame. A window without the
// listTable property reads as an empty table name and so matches a plain request.
frmDocument *findOpen(const QString &name, int softId, const QString &table)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *d = qobject_cast<frmDocument *>(w))
            if (d->isVisible() && d->objectName() == name && d->softId() == softId
                && d->property("listTable").toString() == table)
                return d;
    return nullptr;
}
}  // namespace

// Takes ownership: the window is gone when this returns, so a caller must have read what it needs
// beforehand and may not touch the pointer afterwards.
void ExecDocumentModal(frmDocument *w)
{
    DocDialog dlg(w, MainWindow::DialogParent());
    dlg.setWindowTitle(w->Logic().Caption);
    auto *lay = new QVBoxLayout(&dlg);
    lay->setContentsMargins(0, 0, 0, 0);
    // The list is closed while the dialog is still running, and the lines after exec use it again.
    // Deletion on close would leave them with a dangling pointer, so it is turned off and the
    // delete is done here.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    lay->addWidget(w);
    dlg.resize(900, 600);
    dlg.exec();
    // Runs the closing work if the dialog ended without it. A list that is already closed accepts
    // immediately through m_closing.
    w->close();
    delete w;
}

void RegisterDocumentOpeners()
{
    // Hands back a window that is set up but not yet shown; its data loads when the caller shows
    // it.
    gOpeners().documents.Document = [](int softId, QWidget *parent) -> QWidget * {
        auto *w = new frmDocument(QStringLiteral("frmDocument"), parent);
        w->Logic().Init(softId);
        return w;
    };
    // The lists of the navigator, the main window's and the board's commands are the object
    // list window, not a module's document window: they keep their own options and are no
    // target of the main window's document commands.
    gOpeners().records.RecordList = [](const RecordListRequest &r) -> OpenResult {
        const QString name = QStringLiteral("dlgCustomer");
        // The table name tells lists apart only for extended requests. For the others it is
        // emptied, so a leftover listTable in the request cannot hinder finding the open window.
        const QString table = r.extended ? r.listTable : QString();
        // A modal request gets its own window each time. A non-modal one brings an open list of
        // the same type and table forward and returns, so the caption, pane and loading options
        // below apply only to a new window.
        if (!r.modal) {
            if (frmDocument *open = findOpen(name, r.listType, table)) {
                if (auto *frame = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
                    frame->setFocus();
                open->activateWindow();
                return OpenResult{};
            }
        }
        auto *w = new frmDocument(name);
        // Marks the window with its table so that findOpen can recognise it on the next request.
        w->setProperty("listTable", table);
        DocWindow &d = w->Logic();
        if (r.extended)
            d.InitEx(r.listType, r.listTable);
        else
            d.Init(r.listType);
        // An empty table name after Init means there is no list to show for this type. The window
        // has not been shown, so it can be deleted directly and the error given to the caller.
        if (d.TableName.isEmpty()) {
            delete w;
            return OpenResult::Fail(QStringLiteral("没有列表定义（") + QString::number(r.listType) + QStringLiteral("）"));
        }
        // The setters must follow Init and come before the window is shown, because the first show
        // runs LoadWindow, which reads them. Options the request leaves alone keep what Init gave
        // them.
        d.SetMsgID(r.msgId);
        if (r.propertyPane == RecordListRequest::PaneHidden)
            d.SetShowProp(false);
        if (r.showNav)
            d.SetShowNav(true);
        if (r.loadAll)
            d.SetLoadAll(1);
        if (!r.caption.isEmpty())
            d.SetParm(r.caption);
        if (r.modal) {
            // The window and the logic reference d are both invalid after this call, hence the
            // immediate return.
            ExecDocumentModal(w);
            return OpenResult{};
        }
        MainWindow::ShowInWorkspace(w);
        return OpenResult{};
    };
}
