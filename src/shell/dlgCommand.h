#pragma once
// The navigator window: one desktop page of the product's functions as large icons (upper
// list: the page's main functions, lower list: related functions) and the page's reports,
// inside the main window's workspace. A click on an icon hands its command id (the number
// at the front of the item key) to the navigation module; a click on a report opens it.
// In drag mode (the list's context menu "设置拖动") icons move freely and clicks run
// nothing; the positions are stored when the window closes.

#include "mdlDeskPage.h"

#include <QListWidget>
#include <QVariant>
#include <QWidget>

class QLabel;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QIcon;

// An icon list whose items keep the places they are given.
class DeskIconList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    using QListView::setPositionForIndex;
};

class dlgCommand : public QWidget
{
    Q_OBJECT
public:
    int mcurPage = 0;
    bool mbCanDrag = false;
    int mlngHideNav = 0;
    QString mstrCaption;

    explicit dlgCommand(QWidget *parent = nullptr);
    ~dlgCommand() override;

    // lngShowNav: 1 the page alone, without the module tabs; kWithModuleTabs the page under
    // the tab of the caption and the other tabs that hold icons; else the tabs only, the
    // lists filled by the first tab change.
    static constexpr int kWithModuleTabs = 2;
    void Init(int lngPage, int lngShowNav, const QString &strCaption = QString());
    Q_INVOKABLE void WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());

    // The window's load (run once, when it is first shown; tests call it directly).
    void LoadWindow();
    // Switches drag mode as the menu item "设置拖动" does.
    void ToggleDrag();
    // Fills a list from its stored rows / writes its icons back (lists by their Tag).
    void LoadIconList(DeskIconList *list, int page);
    bool SaveIconList(QListWidget *list, int page);
    void LoadReports(int page);
    // The list's icons as the page procedures see them.
    DeskList ReadList(QListWidget *list) const;

    // Runs the function of an item as a click does.
    void ClickNavItem(QListWidgetItem *item);
    void ClickRelItem(QListWidgetItem *item);
    void ClickReport(QTreeWidgetItem *item);

    // The picture of a key in the shared image list (no picture: a null icon).
    static QIcon KeyPicture(const QString &key);
    static bool HasKeyPicture(const QString &key);

    DeskIconList *lstNav;
    DeskIconList *lstRelFunc;
    QTreeWidget *lstRpt;
    QTabBar *TabMain;
    QLabel *lblSoftTitle;
    QLabel *lblSlogan;
    QLabel *lblRpt;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void onTabChanged(int newTab);
    void LoadWithModuleTabs();
    void setListViewFlag(QListWidget *list, bool canDrag);
    void ShowPopupMenu(int flag, const QPoint &globalPos);

    QWidget *m_left = nullptr;
    QLabel *Image1 = nullptr;
    bool m_loaded = false;
    int m_curTab = -1;
};
