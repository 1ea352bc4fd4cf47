#include "PopWindows.h"

#include "FlexGridView.h"
#include "MainWindowService.h"
#include "TreeCtlView.h"
#include "Twips.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlIndex.h"
#include "mdlMtlGrid.h"
#include "mdlRights.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Enter and Escape reach the window before any of its controls.
void filterKeys(QWidget *window, QObject *filter)
{
    for (QWidget *w : window->findChildren<QWidget *>())
        w->installEventFilter(filter);
}

int keyOf(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return 0;
    const int k = static_cast<QKeyEvent *>(event)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape ? k : 0;
}
}  // namespace

// ---- popParms ----

popParms::popParms(QWidget *parent) : QDialog(parent ? parent : MainWindow::DialogParent())
{
    setObjectName(QStringLiteral("popParms"));
    setWindowFlags(Qt::Popup);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(QStringLiteral("提示！"), this);
    layout->addWidget(m_title);
    m_text = new QLineEdit(this);
    m_text->hide();
    layout->addWidget(m_text);
    m_list = new QListWidget(this);
    m_list->hide();
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this] { Confirm(); });

    m_picker = new QWidget(this);
    auto *pl = new QVBoxLayout(m_picker);
    pl->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(m_picker);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("置空"), this, [this] { Button(QStringLiteral("null")); });
    bar->addAction(QStringLiteral("查找"), this, [this] { Button(QStringLiteral("find")); });
    bar->addAction(QStringLiteral("确定"), this, [this] { Button(QStringLiteral("ok")); });
    bar->addAction(QStringLiteral("取消"), this, [this] { Button(QStringLiteral("close")); });
    m_showCK = new QCheckBox(QStringLiteral("仅显示仓库商品"), m_picker);
    m_showProp = new QCheckBox(QStringLiteral("显示属性"), m_picker);
    bar->addWidget(m_showCK);
    bar->addWidget(m_showProp);
    pl->addWidget(bar);
    auto *split = new QSplitter(Qt::Horizontal, m_picker);
    m_treeView = new TreeCtlView(&m_tree, split);
    m_goodsView = new FlexGridView(&m_goods, split);
    split->setStretchFactor(1, 3);
    auto *vsplit = new QSplitter(Qt::Vertical, m_picker);
    vsplit->addWidget(split);
    m_tabs = new QTabWidget(vsplit);
    m_stockView = new FlexGridView(&m_stock, m_tabs);
    m_pricesView = new FlexGridView(&m_prices, m_tabs);
    m_tabs->addTab(m_stockView, QStringLiteral("库存信息"));
    m_tabs->addTab(m_pricesView, QStringLiteral("价格信息"));
    m_tabs->addTab(new QWidget(m_tabs), QStringLiteral("进出信息"));
    pl->addWidget(vsplit, 1);
    m_picker->hide();
    layout->addWidget(m_picker, 1);

    connect(&m_tree, &TreeCtl::NodeClick, this, [this](const TreeNodePtr &n) { ClickGroup(n); });
    connect(&m_tree, &TreeCtl::Expand, this, [this](const TreeNodePtr &n) {
        bool showCode = true;
        LoadIndex(m_tree, *gDbAdo, n, 0, showCode);
    });
    connect(&m_goods, &FlexGrid::DblClick, this, [this] { Confirm(); });
    connect(&m_goods, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (newRow > 0 && newRow < m_goods.Rows() && newRow != oldRow)
            LoadProp();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == m_logic.mlngCurTab)
            return;
        m_logic.mlngCurTab = page;
        LoadProp();
    });
    connect(m_showCK, &QCheckBox::toggled, this, [this](bool on) { m_logic.mlngShowCK = on ? 1 : 0; });
    connect(m_showProp, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.mlngShowProp = on ? 1 : 0;
        m_tabs->setVisible(on);
    });
    m_logic.LoadOptions();
    m_showCK->setChecked(m_logic.mlngShowCK == 1);
    m_showProp->setChecked(m_logic.mlngShowProp == 1);
    m_tabs->setVisible(m_logic.mlngShowProp == 1);
    m_tabs->setCurrentIndex(qBound(0, m_logic.mlngCurTab, 2));
    filterKeys(this, this);
}

popParms::~popParms()
{
    const int height = m_tabs->isVisible() ? int(Twips::FromPixels(m_tabs->height(), logicalDpiY())) : 1;
    m_logic.SaveOptions(height);
    delete m_goodsView;
    delete m_stockView;
    delete m_pricesView;
    delete m_treeView;
}

void popParms::Init(const QString &sTitle, const QString &sResult, int lType, DbAdo *)
{
    m_logic.Init(sTitle, sResult, lType);
    m_title->setText(sTitle);
    if (lType == 0) {
        m_text->setText(sResult);
        m_text->show();
        m_text->selectAll();
        m_text->setFocus();
        resize(260, 60);
    } else if (lType == 1 || lType == 3) {
        m_list->clear();
        for (const auto &it : m_logic.items)
            m_list->addItem(it.text);
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
        m_list->show();
        m_list->setFocus();
        resize(260, 200);
    } else if (lType == 2) {
        m_tree.SetTag(QStringLiteral("Pub_CJGroup"));
        InitGridByType(m_goods, 4, true, 0);
        m_goods.SetFixedRows(1);
        m_goods.SetRows(1);
        InitGridByType(m_stock, 21, true, 0);
        InitGridByType(m_prices, 22, true, 0);
        if (gDbAdo) {
            bool showCode = true;
            LoadIndex(m_tree, *gDbAdo, nullptr, 0, showCode);
            if (m_tree.Nodes().Count() < 20)
                ExpandNode(m_tree);
        }
        m_picker->show();
        resize(720, 420);
    }
}

int popParms::ShowModal()
{
    ModalResult = 0;
    exec();
    return ModalResult;
}

void popParms::finish(int result, const QString &text)
{
    ModalResult = result;
    if (result == 1)
        m_result = text;
    hide();
    QDialog::done(result == 1 ? Accepted : Rejected);
}

void popParms::Confirm()
{
    QString code;
    if (m_logic.mlngType == 2) {
        const int r = m_goods.Row();
        if (r < m_goods.FixedRows() || r >= m_goods.Rows())
            return;
        code = m_goods.TextMatrix(r, m_goods.ColIndex(QStringLiteral("Code")));
    }
    finish(1, m_logic.Confirm(m_text->text(), m_list->currentRow(), code));
}

void popParms::Cancel() { finish(2, QString()); }

void popParms::Button(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("null"))
        finish(1, QString());
    else if (k == QLatin1String("find"))
        finish(1, QStringLiteral("Find"));
    else if (k == QLatin1String("ok"))
        Confirm();
    else if (k == QLatin1String("close"))
        Cancel();
}

void popParms::ClickGroup(const TreeNodePtr &node)
{
    if (!node || !gDbAdo)
        return;
    if (!m_logic.ClickGroup(GetNodeKeyID(node->Key()), node->Children()))
        return;
    const GoodsSql q = m_logic.GoodsQuery(GetAllowedCKList());
    m_goods.SetRows(m_goods.FixedRows());
    LoadMtlRsToGrid(m_goods, *gDbAdo, q.sql, q.params);
    m_goodsView->Refresh();
}

void popParms::LoadProp()
{
    const int r = m_goods.Row();
    if (!gDbAdo || r < m_goods.FixedRows() || r >= m_goods.Rows())
        return;
    clsMtlPtr m = m_goods.RowObject<clsMtl>(r);
    if (!m) {
        m = clsMtl::New();
        UpdateGridRowToMtl(m_goods, r, m);
    }
    if (m_logic.mlngCurTab == 0) {
        m_stock.SetRows(m_stock.FixedRows());
        for (const auto &row : PopParmsLogic::StockPage(*gDbAdo, m->Code, GetPermInFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID")))) {
            const int i = m_stock.Rows();
            m_stock.SetRows(i + 1);
            m_stock.SetTextMatrix(i, m_stock.ColIndex(QStringLiteral("CKName")), row.ck);
            m_stock.SetTextMatrix(i, m_stock.ColIndex(QStringLiteral("Amount")), Vb::NumToText(row.amount));
            m_stock.SetTextMatrix(i, m_stock.ColIndex(QStringLiteral("UpAmount")), Vb::NumToText(row.upAmount));
            m_stock.SetTextMatrix(i, m_stock.ColIndex(QStringLiteral("DownAmount")), Vb::NumToText(row.downAmount));
        }
        m_stockView->Refresh();
    } else if (m_logic.mlngCurTab == 1) {
        LoadGoodsPricePage(m_prices, *gDbAdo, m->Code);
        m_pricesView->Refresh();
    }
}

bool popParms::eventFilter(QObject *watched, QEvent *event)
{
    const int k = keyOf(event);
    if (k == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (k) {
        Confirm();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void popParms::keyPressEvent(QKeyEvent *event)
{
    if (!eventFilter(this, event))
        QDialog::keyPressEvent(event);
}

// ---- popBillCode ----

popBillCode::popBillCode(QWidget *parent) : QDialog(parent ? parent : MainWindow::DialogParent())
{
    setObjectName(QStringLiteral("popBillCode"));
    setWindowFlags(Qt::Popup);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new FlexGridView(&m_grid, this);
    layout->addWidget(m_view);
    resize(560, 240);
    connect(&m_grid, &FlexGrid::DblClick, this, [this] { Finish(1); });
    connect(&m_grid, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 1 && !IsDblClick)
            Finish(1);
    });
    filterKeys(this, this);
}

popBillCode::~popBillCode() { delete m_view; }

int popBillCode::ShowModal()
{
    ModalResult = 2;
    m_view->Refresh();
    exec();
    return ModalResult;
}

void popBillCode::Finish(int result)
{
    ModalResult = result;
    hide();
    QDialog::done(result == 1 ? Accepted : Rejected);
}

bool popBillCode::eventFilter(QObject *watched, QEvent *event)
{
    const int k = keyOf(event);
    if (k) {
        Finish(k == Qt::Key_Escape ? 2 : 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void popBillCode::keyPressEvent(QKeyEvent *event)
{
    if (!eventFilter(this, event))
        QDialog::keyPressEvent(event);
}

// ---- registration ----

namespace
{
class Factory : public PopupWindowFactory
{
public:
    std::unique_ptr<PopParmsWindow> NewPopParms() override { return std::make_unique<popParms>(); }
    std::unique_ptr<PopBillCodeWindow> NewPopBillCode() override { return std::make_unique<popBillCode>(); }
};
}  // namespace

void RegisterPopupWindows()
{
    static Factory factory;
    PopupWindows::Install(&factory);
}
