#pragma once
// The front-desk panes beside the line grid: the navigation tree with its move buttons
// (">>", "<<") and the left list. Which of them show depends on the front-desk command; in
// the ordinary bill window neither does. The rules are OrderNavTree's and OrderLeftList's;
// this class only wires the widgets to them.

#include <QWidget>
#include <memory>

class FlexGrid;
class FlexGridView;
class OrderLines;
class OrderNavTree;
class QBoxLayout;
class QPushButton;
class TreeCtl;
class TreeCtlView;

class OrderNavPane : public QWidget
{
    Q_OBJECT
public:
    // Puts the pane beside the line grid's view, which it takes out of layout.
    OrderNavPane(OrderLines &lines, FlexGridView *view, QBoxLayout *layout, QWidget *window);
    ~OrderNavPane() override;

    OrderNavTree &Nav() { return *m_nav; }
    TreeCtl &Tree() { return *m_tree; }
    FlexGrid &LeftList() { return *m_left; }
    QPushButton *MoveButton(int index) const { return m_move[index]; }
    // Shows the parts the command uses and fills the tree.
    void Load();
    // Shows again what the tree, the list and the line grid hold.
    void Refresh() { refresh(); }

private:
    void refresh();

    OrderLines &m_lines;
    FlexGridView *m_view;
    std::unique_ptr<TreeCtl> m_tree;
    std::unique_ptr<FlexGrid> m_left;
    std::unique_ptr<OrderNavTree> m_nav;
    TreeCtlView *m_treeView = nullptr;
    FlexGridView *m_leftView = nullptr;
    QPushButton *m_move[2] = {nullptr, nullptr};
};
