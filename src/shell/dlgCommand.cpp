/*
 * Shows one desktop page as two icon lists and a report list, and turns a click into a command id
 * or a report id for the navigation code. Init stores the page, the mode and the caption; the
 * first showEvent then runs LoadWindow once, so Init has to come before the window is shown. The
 * mode in mlngHideNav decides whether LoadWindow fills the lists itself or leaves that to the
 * first tab change. onTabChanged and closeEvent share m_curTab and mcurPage to know which page the
 * icons on screen belong to, and write their places back while drag mode is on.
 */
#include "dlgCommand.h"

#include "NavCommands.h"
#include "WindowOpeners.h"
#include "mdlFile.h"
#include "mdlNav.h"
#include "mdlReg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>

namespace
{
// Also sets the cell size in LoadIconList: 56 + 40 gives a cell of 96 by 96 pixels, the extra 40
// leaving room for the caption.
constexpr int kIconPixels = 56;

// The keys of the shared navigator image list: one picture per command id.
const QSet<int> &pictureIds()
{
    // Built on the first call and kept for the run. An id missing here fails HasKeyPicture, which
    // is also the picture test handed to the page loader, so a new command needs its id in this
    // set to get a picture.
    static const QSet<int> ids = [] {
        QSet<int> s{1022, 1047, 1049, 1051, 1063, 1064, 1067, 1076, 1221, 1266, 1355, 1357, 1404, 1405,
                    1418, 1610, 1703, 1704};
        // The equipment page's windows and the bank accounts.
        s.unite({1071, 1206, 1409, 1410, 1714, 1804, 1805});
        // Both ends of these ranges belong to the set: 1820 to 1839 adds 20 ids.
        for (int i = 1820; i <= 1839; ++i)
            s.insert(i);
        // The kinds of service items, on the basic data page beside the other typed lists.
        s.insert(1218);
        for (int i = 1078; i <= 1095; ++i)
            s.insert(i);
        for (int i = 1237; i <= 1240; ++i)
            s.insert(i);
        for (int i = 1242; i <= 1249; ++i)
            s.insert(i);
        for (int i = 1292; i <= 1298; ++i)
            s.insert(i);
        for (int i = 1303; i <= 1315; ++i)
            s.insert(i);
        for (int i = 1317; i <= 1319; ++i)
            s.insert(i);
        for (int i = 1601; i <= 1606; ++i)
            s.insert(i);
        // The contract audit, on the finance page.
        s.insert(1473);
        return s;
    }();
    return ids;
}

// Puts one blank between neighbouring characters and none at the ends, so "abc" becomes "a b c";
// an empty text stays empty.
QString spaced(const QString &s)
{
    QStringList chars;
    for (const QChar c : s)
        chars << QString(c);
    return chars.join(QLatin1Char(' '));
}
}  // namespace

bool dlgCommand::HasKeyPicture(const QString &key)
{
    // Rebuilding the key from its number accepts the exact form alone: "1022K" passes, while
    // "1022", "01022K" and "1022Kx" fail even though a number can be read from them.
    return key == QString::number(DeskKeyId(key)) + QLatin1Char('K') && pictureIds().contains(DeskKeyId(key));
}

QIcon dlgCommand::KeyPicture(const QString &key)
{
    if (!HasKeyPicture(key))
        return QIcon();
    const NavCommand *c = FindNavCommand(DeskKeyId(key));
    // A key in the picture set may have no command entry, or an entry without an icon name; both
    // fall back to the general icon. The second argument of fromTheme covers a theme that lacks
    // the named icon.
    const QString name = c && !c->icon.isEmpty() ? c->icon : QStringLiteral("applications-other");
    return QIcon::fromTheme(name, QIcon::fromTheme(QStringLiteral("applications-other")));
}

// Builds the widgets and connections without reading a page; the tabs hold their default page
// numbers until LoadWithModuleTabs adapts them.
dlgCommand::dlgCommand(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dlgCommand"));
    setWindowTitle(QStringLiteral("商品管理"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);

    // Banner.
    auto *banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setAutoFillBackground(true);
    // The #Image1 selector keeps the gradient on the banner itself; a rule without a selector
    // would pass on to the two labels as well.
    banner->setStyleSheet(QStringLiteral(
        "#Image1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2f5d8a, stop:1 #8fb8de); }"));
    banner->setFixedHeight(TwipsToPixels(1590));
    auto *bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(TwipsToPixels(2340), 0, 12, 0);
    lblSoftTitle = new QLabel(banner);
    lblSoftTitle->setObjectName(QStringLiteral("lblSoftTitle"));
    lblSlogan = new QLabel(banner);
    lblSlogan->setObjectName(QStringLiteral("lblSlogan"));
    QFont title(QStringLiteral("黑体"));
    title.setBold(true);
    title.setPointSizeF(21.75);
    lblSoftTitle->setFont(title);
    QFont slogan(QStringLiteral("黑体"));
    slogan.setBold(true);
    slogan.setPointSizeF(15.75);
    lblSlogan->setFont(slogan);
    lblSoftTitle->setStyleSheet(QStringLiteral("color: white;"));
    lblSlogan->setStyleSheet(QStringLiteral("color: #fff6c8;"));
    bannerLayout->addWidget(lblSoftTitle, 0, Qt::AlignVCenter);
    bannerLayout->addStretch(1);
    bannerLayout->addWidget(lblSlogan, 0, Qt::AlignBottom);
    grid->addWidget(banner, 0, 0, 1, 3);

    // Module tabs.
    m_left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(m_left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    TabMain = new QTabBar(m_left);
    TabMain->setObjectName(QStringLiteral("TabMain"));
    TabMain->setShape(QTabBar::RoundedWest);
    const QStringList tabs = QStringLiteral("采购管理|销售管理|仓库管理|财务系统|现金银行|固定管理|经营分析|人事管理|工资管理|基本资料|系统维护")
                                 .split(QLatin1Char('|'));
    for (int i = 0; i < tabs.size(); ++i) {
        TabMain->addTab(tabs.at(i));
        // The tab data holds the page number, by default the index plus one, so the first tab
        // leads to page 1 and the eleventh to page 11. Other methods read the page from here and
        // do not derive it from the index, because LoadWithModuleTabs may change it.
        TabMain->setTabData(i, i + 1);
    }
    // Tabs that do not fit scroll; the column never sets the window's minimum height.
    TabMain->setUsesScrollButtons(true);
    TabMain->setExpanding(false);
    TabMain->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    leftLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    leftLayout->addWidget(TabMain, 1, Qt::AlignTop);
    m_left->setFixedWidth(TwipsToPixels(2295));
    grid->addWidget(m_left, 1, 0, 2, 1);

    auto makeIconList = [this](const QString &name) {
        auto *l = new DeskIconList(this);
        l->setObjectName(name);
        l->setViewMode(QListView::IconMode);
        l->setIconSize(QSize(kIconPixels, kIconPixels));
        // Free movement together with the fixed resize mode lets icons stay where they were put;
        // the Adjust mode would lay them out again whenever the window changes size.
        l->setMovement(QListView::Free);
        l->setResizeMode(QListView::Fixed);
        l->setWordWrap(true);
        l->setSpacing(6);
        l->setUniformItemSizes(true);
        l->setMouseTracking(true);
        return l;
    };
    lstNav = makeIconList(QStringLiteral("lstNav"));
    lstRelFunc = makeIconList(QStringLiteral("lstRelFunc"));
    grid->addWidget(lstNav, 1, 1);
    grid->addWidget(lstRelFunc, 2, 1);
    // The stretch factors share the height 3420 to 1425, which gives the upper list about 70
    // percent of it.
    grid->setRowStretch(1, 3420);
    grid->setRowStretch(2, 1425);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    lblRpt = new QLabel(QStringLiteral("相关报表"), right);
    lblRpt->setObjectName(QStringLiteral("lblRpt"));
    lstRpt = new QTreeWidget(right);
    lstRpt->setObjectName(QStringLiteral("lstRpt"));
    lstRpt->setColumnCount(1);
    lstRpt->setHeaderLabels({QStringLiteral("报表名称")});
    lstRpt->setRootIsDecorated(false);
    lstRpt->setMouseTracking(true);
    rightLayout->addWidget(lblRpt);
    rightLayout->addWidget(lstRpt, 1);
    right->setFixedWidth(TwipsToPixels(2385));
    grid->addWidget(right, 1, 2, 2, 1);
    grid->setColumnStretch(1, 1);

    lstNav->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal gives the point in viewport coordinates, so it is mapped
    // through the viewport. The menu hangs on the upper list, but its drag mode covers both icon
    // lists.
    connect(lstNav, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ShowPopupMenu(0, lstNav->viewport()->mapToGlobal(p)); });
    connect(lstNav, &QListWidget::itemClicked, this, &dlgCommand::ClickNavItem);
    connect(lstRelFunc, &QListWidget::itemClicked, this, &dlgCommand::ClickRelItem);
    connect(lstRpt, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { ClickReport(it); });
    // Connected after the tabs were added: the first addTab makes its tab current and emits this
    // signal, which would load a page before Init has set the mode.
    connect(TabMain, &QTabBar::currentChanged, this, &dlgCommand::onTabChanged);
}

dlgCommand::~dlgCommand() = default;

void dlgCommand::Init(int lngPage, int lngShowNav, const QString &strCaption)
{
    mcurPage = lngPage;
    mlngHideNav = lngShowNav;
    mbCanDrag = false;
    mstrCaption = strCaption;
    // Decided before the first showing: the tall tab column must not set the window's
    // minimum height in the workspace, which would push the lower list out of sight.
    m_left->setVisible(lngShowNav != 1);
}

void dlgCommand::WinCmdMsg(int iMsgID, const QVariant &wParam, const QVariant &lParam)
{
    if (iMsgID == 57665) {
        // In the workspace the frame has to go, not just its content. Closing the frame also
        // closes this widget, so closeEvent still stores the tab and the icon places.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    mdlNav::WinCmdMsg(iMsgID, wParam, lParam);
}

void dlgCommand::showEvent(QShowEvent *e)
{
    // A window hidden and shown again keeps its lists, because the flag lets the load run once.
    if (!m_loaded)
        LoadWindow();
    QWidget::showEvent(e);
}

void dlgCommand::LoadWindow()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (!mstrCaption.isEmpty())
        setWindowTitle(mstrCaption);
    // LoadIconList and ReadList take the name of the stored table from this property, so it must
    // be set before a list is filled or saved.
    lstNav->setProperty("Tag", QStringLiteral("ListViewPos"));
    lstRelFunc->setProperty("Tag", QStringLiteral("ListRelViewPos"));

    // Free movement, set in the constructor, switches dragging on in Qt; it is turned off here
    // until ToggleDrag asks for it.
    setListViewFlag(lstNav, false);
    setListViewFlag(lstRelFunc, false);
    if (mlngHideNav == kWithModuleTabs) {
        LoadWithModuleTabs();
    } else {
        // The stored tab, without loading a page through the tab change.
        {
            const QSignalBlocker block(TabMain);
            const int tab = ReadSetting(QStringLiteral("CurTab"), -1).toInt();
            TabMain->setCurrentIndex(tab >= 0 && tab < TabMain->count() ? tab : 0);
            // Set by hand because the blocked signal does not reach onTabChanged. With 11 tabs a
            // stored 3 gives tab 3 in both places; a stored 20 or -1 shows tab 0 while m_curTab
            // stays -1, meaning that no page is loaded yet.
            m_curTab = tab >= 0 && tab < TabMain->count() ? tab : -1;
        }
        // In mode 1 the page comes from the opener and the tabs stay hidden. In the remaining mode
        // the lists stay empty until a tab change fills them.
        if (mlngHideNav == 1) {
            LoadIconList(lstNav, mcurPage);
            LoadIconList(lstRelFunc, mcurPage);
            LoadReports(mcurPage);
            m_left->hide();
        }
    }
    lblSoftTitle->setText(spaced(QStringLiteral("明澜软件")));
    lblSlogan->setText(QStringLiteral("简单 易用 灵活 自定义功能强大"));
    // In the workspace the child window's frame sizes it; a stored size put on the inner
    // window would outgrow the frame and cut off the lower list.
    if (!qobject_cast<QMdiSubWindow *>(parentWidget()))
        LoadFormPos(this);
}

void dlgCommand::LoadWithModuleTabs()
{
    // The opener's page sits under the tab of its caption; a tab whose page holds no icon
    // leads nowhere and is not shown.
    int start = -1;
    {
        // Hiding the current tab or selecting another emits currentChanged; unblocked,
        // onTabChanged would load pages in the middle of this loop.
        const QSignalBlocker block(TabMain);
        for (int i = 0; i < TabMain->count(); ++i) {
            // The tab named like the caption is redirected to the opener's page: with the third
            // tab's caption and page 12, its data goes from 3 to 12, and later tab changes lead
            // there.
            if (TabMain->tabText(i) == mstrCaption)
                TabMain->setTabData(i, mcurPage);
            const int page = TabMain->tabData(i).toInt();
            bool used = false;
            for (const QString &table : {QStringLiteral("ListViewPos"), QStringLiteral("ListRelViewPos")}) {
                DeskList d;
                d.Tag = table;
                d.hasPicture = &dlgCommand::HasKeyPicture;
                LoadDeskListPage(d, page);
                // The page is read into a scratch list just to see whether it holds items. One
                // item in either table is enough to keep the tab visible.
                used = used || !d.items.isEmpty();
            }
            TabMain->setTabVisible(i, used);
            if (page == mcurPage)
                start = i;
        }
        if (start >= 0)
            TabMain->setCurrentIndex(start);
        // Stays -1 when no tab leads to the opener's page. The page is loaded below all the same,
        // and the next tab change then has no old tab whose places it would save.
        m_curTab = start;
    }
    LoadIconList(lstNav, mcurPage);
    LoadIconList(lstRelFunc, mcurPage);
    LoadReports(mcurPage);
}

// Changes the behaviour of the list without touching mbCanDrag; ToggleDrag keeps the flag and both
// lists in step.
void dlgCommand::setListViewFlag(QListWidget *list, bool canDrag)
{
    // Icons keep their stored places (free movement); they can be dragged only in drag mode.
    list->setDragEnabled(canDrag);
    list->viewport()->setAcceptDrops(canDrag);
    list->setDragDropMode(canDrag ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    list->viewport()->setCursor(canDrag ? Qt::SizeAllCursor : Qt::PointingHandCursor);
}

void dlgCommand::ToggleDrag()
{
    // Switching writes nothing by itself. The places are stored by onTabChanged and closeEvent,
    // which test this flag at that moment.
    mbCanDrag = !mbCanDrag;
    setListViewFlag(lstNav, mbCanDrag);
    setListViewFlag(lstRelFunc, mbCanDrag);
}

void dlgCommand::ShowPopupMenu(int flag, const QPoint &globalPos)
{
    QMenu menu(this);
    if (flag == 0) {
        QAction *a = menu.addAction(QStringLiteral("设置拖动"));
        a->setCheckable(true);
        a->setChecked(mbCanDrag);
        a->setData(3);
    }
    // Blocks until the menu closes and gives null when it is dismissed. The choice is recognised
    // by its data value 3, so the caption can change without harm.
    QAction *chosen = menu.exec(globalPos);
    if (chosen && chosen->data().toInt() == 3)
        ToggleDrag();
}

void dlgCommand::LoadIconList(DeskIconList *list, int page)
{
    DeskList d;
    d.Tag = list->property("Tag").toString();
    d.hasPicture = &dlgCommand::HasKeyPicture;
    LoadDeskListPage(d, page);
    // The list is emptied and refilled in the order of d.items, so row i belongs to item i; the
    // placing loop below relies on that.
    list->clear();
    for (const DeskItem &it : d.items) {
        auto *item = new QListWidgetItem(KeyPicture(it.key), it.text, list);
        // The click handlers and ReadList get the key back from this role.
        item->setData(Qt::UserRole, it.key);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setSizeHint(QSize(kIconPixels + 40, kIconPixels + 40));
    }
    // The automatic layout has to run before the stored places are applied, or it would overwrite
    // them. Items without a stored place keep the spot it gives them.
    list->doItemsLayout();
    for (int i = 0; i < d.items.size(); ++i) {
        const DeskItem &it = d.items.at(i);
        if (it.placed)
            list->setPositionForIndex(QPoint(TwipsToPixels(qRound(it.left)), TwipsToPixels(qRound(it.top))),
                                      list->model()->index(i, 0));
    }
    // The names carry the page number, for example "lstView3" for page 3, and are the same for the
    // upper and the lower list of that page.
    ApplyFormLanguage(list, QStringLiteral("lstView") + QString::number(page),
                      QStringLiteral("列表设置") + QString::number(page));
}

DeskList dlgCommand::ReadList(QListWidget *list) const
{
    DeskList d;
    d.Tag = list->property("Tag").toString();
    // visualItemRect counts from the visible corner. Adding the scroll offset gives the place
    // within the whole list: an icon seen at y 20 with the list scrolled by 300 is stored as 320.
    const QPoint offset(list->horizontalScrollBar()->value(), list->verticalScrollBar()->value());
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        DeskItem it;
        it.key = item->data(Qt::UserRole).toString();
        it.text = item->text();
        const QPoint pos = list->visualItemRect(item).topLeft() + offset;
        it.left = PixelsToTwips(pos.x());
        it.top = PixelsToTwips(pos.y());
        // Icons that were placed by the automatic layout are marked as well, so after a save their
        // spots count as stored places.
        it.placed = true;
        d.items << it;
    }
    return d;
}

bool dlgCommand::SaveIconList(QListWidget *list, int page) { return SaveDeskLayout(ReadList(list), page); }

void dlgCommand::LoadReports(int page)
{
    DeskList d;
    LoadDeskRptPage(d, page);
    lstRpt->clear();
    const QIcon icon = QIcon::fromTheme(QStringLiteral("office-chart-bar"));
    for (const DeskItem &it : d.items) {
        auto *item = new QTreeWidgetItem(lstRpt, {it.text});
        item->setIcon(0, icon);
        // ClickReport reads the report's key from this role; the tag is kept beside it under the
        // next one.
        item->setData(0, Qt::UserRole, it.key);
        item->setData(0, Qt::UserRole + 1, it.tag);
    }
    ApplyFormLanguage(lstRpt, QStringLiteral("lstRpt") + QString::number(page),
                      QStringLiteral("报表设置") + QString::number(page));
}

void dlgCommand::onTabChanged(int newTab)
{
    // The old index is kept before m_curTab is overwritten, since the save below needs the page
    // the icons came from. m_curTab follows the tab bar even when the method then returns early.
    const int oldTab = m_curTab;
    m_curTab = newTab;
    if (oldTab == newTab || newTab == -1 || mlngHideNav == 1)
        return;
    // Has to come before the lists are loaded again, because LoadIconList clears them and the
    // dragged places would be lost.
    if (oldTab != -1 && mbCanDrag) {
        const int oldPage = TabMain->tabData(oldTab).toInt();
        SaveIconList(lstNav, oldPage);
        SaveIconList(lstRelFunc, oldPage);
    }
    // Updated before loading, because closeEvent later saves the icons under this page.
    mcurPage = TabMain->tabData(newTab).toInt();
    // With the module tabs the window is named after the page it shows.
    if (mlngHideNav == kWithModuleTabs)
        setWindowTitle(TabMain->tabText(newTab));
    LoadReports(mcurPage);
    LoadIconList(lstNav, mcurPage);
    LoadIconList(lstRelFunc, mcurPage);
}

void dlgCommand::ClickNavItem(QListWidgetItem *item)
{
    // In drag mode a click is part of moving an icon and must not start its function.
    if (!item || mbCanDrag)
        return;
    WinCmdMsg(DeskKeyId(item->data(Qt::UserRole).toString()));
}

void dlgCommand::ClickRelItem(QListWidgetItem *item)
{
    if (!item || mbCanDrag)
        return;
    WinCmdMsg(DeskKeyId(item->data(Qt::UserRole).toString()), item->data(Qt::UserRole + 1));
}

void dlgCommand::ClickReport(QTreeWidgetItem *item)
{
    // There is no test for drag mode here, as that mode affects the icon lists and not the
    // reports.
    if (!item)
        return;
    const int id = DeskKeyId(item->data(0, Qt::UserRole).toString());
    ReportOpenResult(OpenWith(gOpeners().reports.ReportById, id, false), id, item->text(0),
                     QStringLiteral("dlgCommand"));
}

void dlgCommand::closeEvent(QCloseEvent *e)
{
    // LoadWindow reads this index back when the window is opened in neither mode 1 nor the module
    // tab mode; -1 stands for no loaded tab.
    WriteSetting(QStringLiteral("CurTab"), m_curTab);
    // Matches the test in LoadWindow: a window framed by the workspace neither reads nor writes
    // its own position.
    if (!qobject_cast<QMdiSubWindow *>(parentWidget()))
        SaveFormPos(this);
    if ((mlngHideNav == 1 || mlngHideNav == kWithModuleTabs) && mbCanDrag) {
        SaveIconList(lstNav, mcurPage);
        SaveIconList(lstRelFunc, mcurPage);
    }
    e->accept();
}
