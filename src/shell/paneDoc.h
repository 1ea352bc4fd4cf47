#pragma once
// The navigation pane: a shortcut bar of seven module groups (large group buttons above the
// selected group's tree). Choosing a group opens the module window of the group's module id
// through the main window's OpenFile. Each group's tree lists the functions of its module
// (its desktop page of the configuration database); a click on one runs it as the
// navigator's icon of that key does. The bar's expand button offers more or fewer large
// buttons and the groups that do not fit. Ticking a tree node ticks its parent and gives
// its direct children its state, with the main window's progress bar.

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class paneDoc : public QWidget
{
    Q_OBJECT
public:
    struct Group
    {
        int id = 0;
        QString caption;
        QToolButton *button = nullptr;
        bool hidden = false;  // no room to show it
    };
    // One entry of the expand button's popup.
    struct PopupItem
    {
        int id = 0;
        QString caption;
        bool enabled = true;
        bool beginGroup = false;
    };

    explicit paneDoc(QWidget *parent = nullptr);
    ~paneDoc() override;

    void CreateShortcutBar();
    // Fills each group's tree with the functions its module ships (the desktop page
    // PanePage(id) of the configuration database); a click on one runs its navigator command.
    void LoadGroupItems();
    static int PanePage(int groupId) { return 100 + groupId; }
    Q_INVOKABLE void WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());

    // The bar.
    const QList<Group> &Groups() const { return m_groups; }
    int SelectedGroup() const { return m_selected; }
    void SelectGroup(int id);  // as the user's choice: shows the tree and opens the module
    int ExpandedLines() const { return m_expanded; }
    void SetExpandedLines(int n);
    // How many large buttons the pane has room for (tests and resizing set it).
    void SetRoom(int buttons);
    QList<PopupItem> PopupItems() const;
    void ApplyPopupChoice(int id);

    // A node's check box changed (as the tree reports it).
    void NodeCheck(QTreeWidgetItem *node);

    QTreeWidget *treeNavigate[9];

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void relayout();
    void showExpandMenu();

    QList<Group> m_groups;
    QStackedWidget *m_client = nullptr;
    QVBoxLayout *m_buttons = nullptr;
    QToolButton *m_expand = nullptr;
    int m_selected = 0;
    int m_expanded = 9;
    int m_room = 9;
    bool m_inCheck = false;
};
