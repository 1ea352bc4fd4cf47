// The system options window's pages: building each page's controls, the page tree, and the
// pages' own buttons (folders, colours, the connection test).
#include "dlgSysSet.h"

#include "ComboFill.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SysSet.h"
#include "VbRuntime.h"
#include "MainWindowService.h"
#include "WindowOpeners.h"
#include "FileDialogService.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "mdlString.h"
#include "mdlSystemFunc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Page keys in tree order, with their captions; the group nodes carry no page.
struct PageNode
{
    // Stored on the tree item under Qt::UserRole and compared with kPageKeys on a click. A page's
    // key has to be spelled the same in both tables, or clicking its node changes the caption but
    // not the page.
    const char *key;
    const char *text;
    // Key of the group node above, or nullptr for a top-level group. buildTree also uses nullptr
    // to mark the node as having no page.
    const char *parent;
};
// A parent must stand before its children, because buildTree looks the parent up among the items
// it has already made. "07K" can name "1K" only because the "1K" row comes first.
const PageNode kNodes[] = {
    {"0K", "常规选项", nullptr},   {"01K", "进销存设置", "0K"}, {"02K", "文件设置", "0K"},
    {"03K", "颜色设置", "0K"},     {"04K", "操作设置", "0K"},   {"05K", "计费设置", "0K"},
    {"1K", "高级选项", nullptr},   {"07K", "版本设置", "1K"},
};
// The page stack's order; "04K" is the page shown when no node is chosen.
const char *const kPageKeys[] = {"01K", "02K", "03K", "04K", "05K", "07K"};

// Suggestions for an editable box, so other patterns can be typed too. The letters are explained
// by the label in pageStock: W goods code, E amount, N weight, C check digit. The first pattern
// has 2 F, 5 W, 5 N and 1 C, 13 characters in all; the last two patterns hold both weight and
// amount and have 18.
const char *const kBarCodeModes[] = {"FFWWWWWNNNNNC", "FFWWWWWEEEEEC", "FWWWWWWNNNNNC", "FFWWWWWNNNNNEEEEEC",
                                     "FFWWWWWEEEEENNNNNC"};
}  // namespace

// ---------------------------------------------------------------------------------------
// Pages

void dlgSysSet::buildPages()
{
    // Creates the widgets and wires the signals, but leaves the tree empty and fills in no
    // settings. buildTree adds the nodes, and needs treeNavigate to exist by then.
    treeNavigate = new QTreeWidget(this);
    treeNavigate->setHeaderHidden(true);
    treeNavigate->setMinimumWidth(150);
    treeNavigate->setMaximumWidth(190);
    lblCaption = new QLabel(this);
    lblCaption->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    TabMain = new QStackedWidget(this);
    // The order of these six calls must match kPageKeys, since a key's position there is used as
    // the stack index. The stack also becomes the parent of each page, which is why the page
    // methods create theirs without one.
    TabMain->addWidget(pageStock());
    TabMain->addWidget(pageFiles());
    TabMain->addWidget(pageColors());
    TabMain->addWidget(pageOperation());
    TabMain->addWidget(pageCharging());
    TabMain->addWidget(pageVersion());
    // Index 3 is the fourth page added, pageOperation, which is "04K" in kPageKeys. Inserting a
    // page before it means changing this number as well.
    TabMain->setCurrentIndex(3);

    cmdOK = new QPushButton(QStringLiteral("确  定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
    cmdApply = new QPushButton(QStringLiteral("应用(&A)"), this);
    // An auto-default button in a dialog can be pressed by Enter while the focus is in another
    // field. With this off, Enter in an edit box does not apply or close anything through these
    // buttons.
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply})
        b->setAutoDefault(false);

    auto *right = new QVBoxLayout;
    right->addWidget(lblCaption);
    right->addWidget(TabMain, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(treeNavigate);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    resize(760, 540);

    // itemClicked comes only from a click by the user. Code that wants to select a page has to
    // call treeNavigate_NodeClick itself, as making an item current does not emit this signal.
    connect(treeNavigate, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { treeNavigate_NodeClick(n); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

QWidget *dlgSysSet::pageStock()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *bills = new QGroupBox(QStringLiteral("制作单据选项"));
    auto *bl = new QVBoxLayout(bills);
    // Adds a box to the given layout and returns it for the member to keep. The layout's group box
    // becomes the owner, so the members are plain pointers that must not be deleted.
    const auto check = [](QVBoxLayout *l, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption));
        l->addWidget(c);
        return c;
    };
    chkNeedAudit = check(bl, "单据过帐前需要审核");
    chkAllowSameMakeOrder = check(bl, "单据制单和审核可以是同一个人");
    chkOnlySeeMe = check(bl, "无审核权限仅能看自己开单");
    chkYYCheck = check(bl, "引用订单时只能引用审核");
    chkDelState = check(bl, "单据不允许删除，自动作废");
    chkPrintOne = check(bl, "非管理员权限不允许多次打印");
    auto *stock = new QGroupBox(QStringLiteral("仓库选项设置"));
    auto *sl = new QVBoxLayout(stock);
    chkAllowZeroKC = check(sl, "允许负库存出库");
    chkAllowFKCJZ = check(sl, "期末允许负库存结账");
    // First half of a pair: chkAutoCKTip[1] sits on the charging page and shows the same option.
    chkAutoCKTip[0] = check(sl, "当前库存不足时自动提醒");
    chkTHAutoCalcDD = check(sl, "退货时自动计算订单执行量");
    chkAutoBuildLLD = check(sl, "采购入库时自动生成领料单");
    chkPrintExec = check(sl, "单据打印后自动变为执行状态");

    auto *decimals = new QGroupBox(QStringLiteral("工程量/金额 小数点位数"));
    auto *dl = new QFormLayout(decimals);
    // Digits only: letters never reach the boxes from the keyboard.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    // One validator, owned by the window, serves both boxes. Its pattern also accepts an empty box
    // and sets no upper limit, and setText from code bypasses it, so a reader of these fields
    // cannot count on a usable number.
    txtAmountDecimalLen = new QLineEdit;
    txtAmountDecimalLen->setValidator(digits);
    txtMoneyDecimalLen = new QLineEdit;
    txtMoneyDecimalLen->setValidator(digits);
    dl->addRow(QStringLiteral("工程量小数点位数："), txtAmountDecimalLen);
    dl->addRow(QStringLiteral("金额小数点位数："), txtMoneyDecimalLen);

    auto *cost = new QGroupBox(QStringLiteral("商品成本计算方式"));
    auto *cl = new QHBoxLayout(cost);
    const char *const costs[] = {"固定单价", "采用加权平均", "平均价"};
    auto *costGroup = new QButtonGroup(this);
    // The button's id in the group equals its array index: 0 fixed price, 1 weighted average, 2
    // average price. Reordering the captions would change what each index means.
    for (int i = 0; i < 3; ++i) {
        optGoodsPriceCalcType[i] = new QRadioButton(QString::fromUtf8(costs[i]));
        costGroup->addButton(optGoodsPriceCalcType[i], i);
        cl->addWidget(optGoodsPriceCalcType[i]);
    }

    auto *other = new QFormLayout;
    txtCess = new QLineEdit;
    other->addRow(QStringLiteral("缺省税率(%)"), txtCess);
    cmbBarCodeMode = new QComboBox;
    cmbBarCodeMode->setEditable(true);
    for (const char *m : kBarCodeModes)
        cmbBarCodeMode->addItem(QString::fromLatin1(m));
    other->addRow(QStringLiteral("电子秤条码格式"), cmbBarCodeMode);
    other->addRow(new QLabel(QStringLiteral("W商品代码 E表示金额码 N表示重量码 C表示校验码")));

    grid->addWidget(bills, 0, 0);
    grid->addWidget(stock, 0, 1);
    grid->addWidget(decimals, 1, 0);
    grid->addWidget(cost, 1, 1);
    grid->addLayout(other, 2, 0, 1, 2);
    // Row 3 holds nothing; it takes the spare height so that the groups above stay together at the
    // top.
    grid->setRowStretch(3, 1);

    // The two boxes of the stock warning show one option.
    connect(chkAutoCKTip[0], &QCheckBox::toggled, this, [this](bool on) { chkAutoCKTip[1]->setChecked(on); });
    // The connection above is made before chkAutoCKTip[1] exists, because pageCharging runs later.
    // That works as the lambda reads the member only when the signal fires, so chkAutoCKTip[0]
    // must not be toggled until all pages are built.
    return page;
}

QWidget *dlgSysSet::pageFiles()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *paths = new QGroupBox(QStringLiteral("默认文件位置"));
    auto *pl = new QVBoxLayout(paths);
    // The unique_ptr owns the grid's data, grdFilePath is a borrowed shortcut to it, and the
    // FlexGridView made below is the widget that displays it.
    m_filePathGrid = std::make_unique<FlexGrid>();
    grdFilePath = m_filePathGrid.get();
    grdFilePath->SetCols(3);
    // The single row is the header; the data rows are not added here. Column 0 is the fixed
    // margin, so the real columns start at 1.
    grdFilePath->SetRows(1);
    grdFilePath->SetFixedRows(1);
    grdFilePath->SetFixedCols(1);
    grdFilePath->SetTextMatrix(0, 1, QStringLiteral("类别"));
    // The column keys let handlers find a column through ColIndex instead of a fixed number, so
    // "FilePath" can move without changes to them.
    grdFilePath->SetColKey(1, QStringLiteral("Name"));
    grdFilePath->SetTextMatrix(0, 2, QStringLiteral("保存路径"));
    grdFilePath->SetColKey(2, QStringLiteral("FilePath"));
    // The "..." entry gives the cell a button, whose press arrives as CellButtonClick and opens
    // the folder picker.
    grdFilePath->SetColComboList(2, QStringLiteral("..."));
    grdFilePath->SetColWidth(0, 240);
    grdFilePath->SetColWidth(1, 1400);
    grdFilePath->SetColWidth(2, 6000);
    grdFilePath->SetEditable(FlexGrid::edKbdMouse);
    m_filePathView = new FlexGridView(grdFilePath);
    pl->addWidget(m_filePathView);
    // Editing is on for the whole grid, so this veto is what keeps the category names read-only.
    // Paths can still be typed by hand as well as picked.
    connect(grdFilePath, &FlexGrid::BeforeEdit, this, [this](int, int col, bool &cancel) {
        if (col != grdFilePath->ColIndex(QStringLiteral("FilePath")))
            cancel = true;
    });
    // The m_loading check keeps edits reported while settings are being loaded from counting as
    // changes made by the user.
    connect(grdFilePath, &FlexGrid::AfterEdit, this, [this](int, int) {
        if (!m_loading)
            m_dirty = true;
    });
    connect(grdFilePath, &FlexGrid::CellButtonClick, this,
            [this](int row, int col) { grdFilePath_CellButtonClick(row, col); });

    fraImgSave = new QGroupBox(QStringLiteral("文件服务设置(设置FTP需要有相应的FTP服务)"));
    auto *il = new QFormLayout(fraImgSave);
    auto *modes = new QHBoxLayout;
    auto *modeGroup = new QButtonGroup(this);
    optImgSaveMode[0] = new QRadioButton(QStringLiteral("文件模式"));
    optImgSaveMode[1] = new QRadioButton(QStringLiteral("FTP模式保存"));
    // Ids follow the array index: 0 is file mode, 1 is FTP mode.
    for (int i = 0; i < 2; ++i) {
        modeGroup->addButton(optImgSaveMode[i], i);
        modes->addWidget(optImgSaveMode[i]);
    }
    il->addRow(QStringLiteral("图片保存模式"), modes);
    txtServerFTP = new QLineEdit;
    txtServerHttp = new QLineEdit;
    txtFtpUser = new QLineEdit;
    txtFtpPwd = new QLineEdit;
    cmbImgPath = new QComboBox;
    il->addRow(QStringLiteral("FTP服务器"), txtServerFTP);
    il->addRow(QStringLiteral("HTTP服务器"), txtServerHttp);
    il->addRow(QStringLiteral("FTP用户名"), txtFtpUser);
    il->addRow(QStringLiteral("FTP密码"), txtFtpPwd);
    il->addRow(QStringLiteral("上传路径"), cmbImgPath);

    chkFileSaveDB = new QCheckBox(QStringLiteral("网络版文件内容存入到数据库中"));
    chkUseServerShare = new QCheckBox(QStringLiteral("使用文件服务器共享"));
    txtServerSharePath = new QLineEdit;
    l->addWidget(paths, 1);
    l->addWidget(fraImgSave);
    l->addWidget(chkFileSaveDB);
    l->addWidget(chkUseServerShare);
    l->addWidget(txtServerSharePath);
    return page;
}

QWidget *dlgSysSet::pageColors()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *font = new QHBoxLayout;
    cmbFontSize = new QComboBox;
    cmbFontSize->setEditable(true);
    font->addWidget(new QLabel(QStringLiteral("字体")));
    font->addWidget(cmbFontSize);
    font->addStretch(1);
    l->addLayout(font);

    // Same ownership as the path grid: the unique_ptr holds the data, grdColor points into it and
    // m_colorView shows it.
    m_colorGrid = std::make_unique<FlexGrid>();
    grdColor = m_colorGrid.get();
    grdColor->SetCols(6);
    grdColor->SetRows(1);
    grdColor->SetFixedRows(1);
    grdColor->SetFixedCols(1);
    const char *const heads[][2] = {{"Name1", "类别"}, {"Name2", "名称"}, {"ForeColor", "前景颜色"},
                                    {"BackColor", "背景颜色"}, {"ID", "ID"}};
    // The headings are shifted by one to skip the fixed column, so c = 2 puts "ForeColor" in
    // column 3 and c = 3 puts "BackColor" in column 4. Those are the two columns given a picker
    // button below.
    for (int c = 0; c < 5; ++c) {
        grdColor->SetColKey(c + 1, QString::fromLatin1(heads[c][0]));
        grdColor->SetTextMatrix(0, c + 1, QString::fromUtf8(heads[c][1]));
    }
    grdColor->SetColComboList(3, QStringLiteral("..."));
    grdColor->SetColComboList(4, QStringLiteral("..."));
    // The ID column stays in the grid as data for its row but is not shown, which is why the width
    // table below has only four entries.
    grdColor->SetColHidden(5, true);
    grdColor->SetColWidth(0, 240);
    const int widths[] = {2000, 2400, 1400, 1400};
    for (int c = 0; c < 4; ++c)
        grdColor->SetColWidth(c + 1, widths[c]);
    grdColor->SetEditable(FlexGrid::edKbdMouse);
    m_colorView = new FlexGridView(grdColor);
    l->addWidget(m_colorView, 1);
    // Every in-place edit is refused, so colour cells cannot be typed into. They change through
    // the cell button, which has its own signal.
    connect(grdColor, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    connect(grdColor, &FlexGrid::CellButtonClick, this, [this](int row, int col) { grdColor_CellButtonClick(row, col); });

    auto *buttons = new QHBoxLayout;
    cmdSetBackColor = new QPushButton(QStringLiteral("设置背景色"));
    cmdResetColor = new QPushButton(QStringLiteral("恢复默认颜色(&R)"));
    for (QPushButton *b : {cmdSetBackColor, cmdResetColor}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    l->addLayout(buttons);
    connect(cmdSetBackColor, &QPushButton::clicked, this, [this] { cmdSetBackColor_Click(); });
    connect(cmdResetColor, &QPushButton::clicked, this, [this] { cmdResetColor_Click(); });
    return page;
}

QWidget *dlgSysSet::pageOperation()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *enter = new QGroupBox(QStringLiteral("按 Enter 键光标移动方向"));
    auto *el = new QVBoxLayout(enter);
    const char *const moves[] = {"【编码】-【数量】", "【编码】-【数量】-【单价】", "移动到下一列", "不移动"};
    auto *group = new QButtonGroup(this);
    // Ids 0 to 3 match the optEnter index; 3 means the cursor does not move.
    for (int i = 0; i < 4; ++i) {
        optEnter[i] = new QRadioButton(QString::fromUtf8(moves[i]));
        group->addButton(optEnter[i], i);
        el->addWidget(optEnter[i]);
    }
    chkAllowAppend = new QCheckBox(QStringLiteral("按向下按钮自动增加一空白行"));
    auto *remind = new QGroupBox(QStringLiteral("提醒设置"));
    auto *rl = new QGridLayout(remind);
    chkShowRemind = new QCheckBox(QStringLiteral("软件启动后自动显示提醒内容"));
    // This caption, the minutes box and the label after it read as one sentence across grid row 1,
    // so the three must stay side by side.
    chkRemindMinutes = new QCheckBox(QStringLiteral("自动显示提醒内容每间隔"));
    txtRemindMinutes = new QLineEdit;
    txtRemindMinutes->setMaximumWidth(60);
    rl->addWidget(chkShowRemind, 0, 0, 1, 3);
    rl->addWidget(chkRemindMinutes, 1, 0);
    rl->addWidget(txtRemindMinutes, 1, 1);
    rl->addWidget(new QLabel(QStringLiteral("分钟再提示")), 1, 2);
    chkShowSysIcon = new QCheckBox(QStringLiteral("程序关闭时自动添加到托盘"));
    chkAutoLog = new QCheckBox(QStringLiteral("记录用户所有增加修改删除记录日志"));
    auto *days = new QFormLayout;
    txtZDDays = new QLineEdit;
    txtWHDays = new QLineEdit;
    days->addRow(QStringLiteral("每月制度总天数"), txtZDDays);
    days->addRow(QStringLiteral("每月完好总天数"), txtWHDays);
    chkUseZRDaysLY = new QCheckBox(QStringLiteral("利用天数是否为自然天数"));
    chkUseZRDaysWH = new QCheckBox(QStringLiteral("完好天数是否为自然天数"));
    l->addWidget(enter);
    l->addWidget(chkAllowAppend);
    l->addWidget(remind);
    l->addWidget(chkShowSysIcon);
    l->addWidget(chkAutoLog);
    l->addLayout(days);
    l->addWidget(chkUseZRDaysLY);
    l->addWidget(chkUseZRDaysWH);
    l->addStretch(1);
    return page;
}

QWidget *dlgSysSet::pageCharging()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    // The arrays are filled first because the rows below place the boxes by topic and not by
    // index: txtJF[4] to txtJF[7] go to hourly charging, 0 to 3 and 8 to daily charging. The loop
    // variable has to be a reference, or the members would never receive the new widgets.
    for (auto &t : txtJF) {
        t = new QLineEdit;
        t->setMaximumWidth(70);
    }
    for (auto &c : chkJF)
        c = new QCheckBox;
    // Lays out one sentence with a box in the middle: optional check box in column 0, leading text
    // in 1, the edit box in 2, trailing text in 3. Column 0 stays reserved when lead is null, so
    // all rows line up.
    const auto row = [](QGridLayout *g, int r, QWidget *lead, const char *before, QLineEdit *box, const char *after) {
        int c = 0;
        if (lead)
            g->addWidget(lead, r, c);
        ++c;
        if (before && *before)
            g->addWidget(new QLabel(QString::fromUtf8(before)), r, c);
        g->addWidget(box, r, c + 1);
        g->addWidget(new QLabel(QString::fromUtf8(after)), r, c + 2);
    };
    auto *hour = new QGroupBox(QStringLiteral("钟点计费"));
    auto *hl = new QGridLayout(hour);
    row(hl, 0, nullptr, "最少按", txtJF[4], "小时计费 可以适当宽限(分钟)");
    // Column 4 is the first one free after the helper's four, so this box for the grace minutes
    // follows the trailing text that names it.
    hl->addWidget(txtJF[7], 0, 4);
    // chkJF[1] and chkJF[2] have no text of their own; the labels in their rows serve as the
    // caption. chkJF[0] and chkJF[3] get theirs by setText and span a whole row.
    row(hl, 1, chkJF[1], "钟点房在", txtJF[5], "小时后自动转换为全天");
    row(hl, 2, chkJF[2], "钟点房在", txtJF[6], "点后自动转换为全天");
    auto *day = new QGroupBox(QStringLiteral("全天计费"));
    auto *dl = new QGridLayout(day);
    row(dl, 0, nullptr, "客人开房时间在", txtJF[0], "之后按新的一天计费");
    row(dl, 1, nullptr, "客人退房时间在", txtJF[1], "之后天数自动追加半天");
    row(dl, 2, nullptr, "客人退房时间在", txtJF[2], "之后天数自动追加一天");
    row(dl, 3, nullptr, "以上时间可宽限", txtJF[3], "分钟");
    row(dl, 4, nullptr, "宾客结账时在", txtJF[8], "分钟之内为清理，之后自动变为可供");
    chkJF[0]->setText(QStringLiteral("住店时间不足一天按1天计费"));
    chkJF[3]->setText(QStringLiteral("住店时间有0.5天时自动计算为一天"));
    dl->addWidget(chkJF[0], 5, 0, 1, 4);
    dl->addWidget(chkJF[3], 6, 0, 1, 4);

    auto *use = new QGroupBox(QStringLiteral("消费设置"));
    auto *ul = new QFormLayout(use);
    cmbDftPriceType = new QComboBox;
    cmbDept = new QComboBox;
    cmbDept->setEditable(true);
    cmbCK = new QComboBox;
    cmbCK->setEditable(true);
    ul->addRow(QStringLiteral("默认售价"), cmbDftPriceType);
    ul->addRow(QStringLiteral("当前部门"), cmbDept);
    ul->addRow(QStringLiteral("默认仓库"), cmbCK);
    chkAutoCKTip[1] = new QCheckBox(QStringLiteral("在消费时 当前库存不足时自动提醒"));
    ul->addRow(chkAutoCKTip[1]);
    txtAutoRefreshTimes = new QLineEdit;
    ul->addRow(QStringLiteral("前台房态自动刷新间隔(秒)"), txtAutoRefreshTimes);
    // Mirrors the connection in pageStock. The two do not loop, because toggled is emitted only on
    // a real change: ticking [1] ticks [0], whose signal sets [1] to the state it already has, and
    // it stops there.
    connect(chkAutoCKTip[1], &QCheckBox::toggled, this, [this](bool on) { chkAutoCKTip[0]->setChecked(on); });

    l->addWidget(hour);
    l->addWidget(day);
    l->addWidget(use);
    l->addStretch(1);
    return page;
}

QWidget *dlgSysSet::pageVersion()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *version = new QGroupBox(QStringLiteral("版本"));
    auto *vl = new QHBoxLayout(version);
    auto *group = new QButtonGroup(this);
    optVersion[0] = new QRadioButton(QStringLiteral("单机版(本地数据文件)"));
    optVersion[1] = new QRadioButton(QStringLiteral("网络版(PostgreSQL)"));
    // Ids follow the index: 0 is the local data file, 1 the PostgreSQL server. showConnection
    // relies on index 1 being the server.
    for (int i = 0; i < 2; ++i) {
        group->addButton(optVersion[i], i);
        vl->addWidget(optVersion[i]);
    }
    fraConnect = new QGroupBox(QStringLiteral("连接设置"));
    auto *cl = new QFormLayout(fraConnect);
    txtServer = new QLineEdit;
    txtUserName = new QLineEdit;
    txtPwd = new QLineEdit;
    txtPwd->setEchoMode(QLineEdit::Password);
    txtDBName = new QLineEdit;
    cl->addRow(QStringLiteral("数据库服务器:"), txtServer);
    cl->addRow(QStringLiteral("用户名："), txtUserName);
    cl->addRow(QStringLiteral("密码："), txtPwd);
    cl->addRow(QStringLiteral("项目库:"), txtDBName);
    cl->addRow(new QLabel(QStringLiteral("说明：项目库是负责管理帐套的一个总库，是帐套库的列表")));
    cmdTest = new QPushButton(QStringLiteral("测试连接"));
    cmdTest->setAutoDefault(false);
    auto *soft = new QFormLayout;
    txtSoftVerDB = new QLineEdit;
    txtSoftVerPath = new QLineEdit;
    soft->addRow(QStringLiteral("数据库中软件版本号"), txtSoftVerDB);
    soft->addRow(QStringLiteral("升级软件存放目录"), txtSoftVerPath);
    l->addWidget(version);
    l->addWidget(fraConnect);
    l->addWidget(cmdTest, 0, Qt::AlignLeft);
    l->addLayout(soft);
    l->addStretch(1);
    // Listening to one button is enough, since the pair is exclusive and either choice changes the
    // state of this one. No signal comes if the state never changes, so the starting view needs
    // its own call to showConnection.
    connect(optVersion[1], &QRadioButton::toggled, this, [this] { showConnection(); });
    connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
    return page;
}

// Shows the connection fields and the test button only while the server version is chosen. Hidden
// fields keep their text, so switching back and forth loses nothing. It needs pageVersion to have
// created all the widgets it touches.
void dlgSysSet::showConnection()
{
    const bool server = optVersion[1]->isChecked();
    fraConnect->setVisible(server);
    cmdTest->setVisible(server);
}

// Can be called again: clear deletes the old items, and the lookup by key is local, so no pointer
// to a deleted item is kept here.
void dlgSysSet::buildTree()
{
    treeNavigate->clear();
    QHash<QString, QTreeWidgetItem *> byKey;
    for (const PageNode &n : kNodes) {
        QTreeWidgetItem *item = n.parent ? new QTreeWidgetItem(byKey.value(QString::fromLatin1(n.parent)))
                                         : new QTreeWidgetItem(treeNavigate);
        item->setText(0, QString::fromUtf8(n.text));
        item->setData(0, Qt::UserRole, QString::fromLatin1(n.key));
        // A second value beside the key: -1 marks a group and 0 a page. treeNavigate_NodeClick
        // tests it to ignore clicks on groups.
        item->setData(0, Qt::UserRole + 1, n.parent ? 0 : -1);
        byKey.insert(QString::fromLatin1(n.key), item);
    }
    treeNavigate->expandAll();
}

// A group node or a null item leaves the page, caption and current key as they were. For a page,
// the position of its key in kPageKeys is the stack index: "03K" is at position 2, so the colour
// page comes up.
void dlgSysSet::treeNavigate_NodeClick(QTreeWidgetItem *node)
{
    if (!node || node->data(0, Qt::UserRole + 1).toInt() == -1)
        return;
    const QString key = node->data(0, Qt::UserRole).toString();
    for (int i = 0; i < int(std::size(kPageKeys)); ++i)
        if (key == QLatin1String(kPageKeys[i]))
            TabMain->setCurrentIndex(i);
    lblCaption->setText(node->text(0));
    // Remembers the key of the page last chosen from the tree. It is set only here in this code
    // path, so showing a page through TabMain directly would leave it behind.
    mstrCurSysKey = key;
}

// ---------------------------------------------------------------------------------------
// Page actions

void dlgSysSet::grdFilePath_CellButtonClick(int row, int col)
{
    // Keeps out the header row and any column other than the path, since the code below overwrites
    // the cell.
    if (row < grdFilePath->FixedRows() || col != grdFilePath->ColIndex(QStringLiteral("FilePath")))
        return;
    const QString current = grdFilePath->TextMatrix(row, col);
    const QString folder = BrowseForFolderEx(this, current);
    // An empty answer means no folder was picked. That, or picking the same folder again, must not
    // mark the settings as changed.
    if (folder.isEmpty() || folder == current)
        return;
    grdFilePath->SetTextMatrix(row, col, folder);
    // The flag is set directly, so recording the change does not depend on whether writing the
    // cell from code raises AfterEdit.
    m_dirty = true;
}

void dlgSysSet::grdColor_CellButtonClick(int row, int col)
{
    IsChangeColor = true;
    qint64 color = 0;
    // PickGridColor works on the grid itself and reports whether a colour was taken; the value it
    // returns in color is not needed here. Only a true result marks the colours and the window as
    // changed.
    if (PickGridColor(*grdColor, row, col, color)) {
        m_colorsTouched = true;
        m_dirty = true;
    }
}

void dlgSysSet::cmdSetBackColor_Click()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Color;
    request.title = QStringLiteral("背景颜色");
    request.owner = this;
    // The variable goes in as the colour the dialog starts with and comes back as the choice. It
    // is applied only after ChooseColor returns true, so cancelling leaves the grid and the flags
    // alone.
    int color = int(grdColor->BackColor());
    if (!FileDialogService::Instance().ChooseColor(request, color))
        return;
    IsChangeColor = true;
    grdColor->SetBackColor(color);
    m_colorsTouched = true;
    m_dirty = true;
}

// Reloads the colours into the grid without asking first, then marks them as changed in the same
// way as a manual choice.
void dlgSysSet::cmdResetColor_Click()
{
    LoadStateColor(*grdColor);
    m_colorsTouched = true;
    m_dirty = true;
}

void dlgSysSet::cmdTest_Click()
{
    QString detail;
    // Tests what is in the boxes at this moment, not stored settings, so a connection can be tried
    // before it is applied. Nothing is saved here.
    const ServerTestResult r = TestServerLogin(txtServer->text(), txtUserName->text(), txtPwd->text(), txtDBName->text(),
                                               &detail);
    switch (r) {
    case ServerTestResult::ServerFailed:
        MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息：") + detail,
               MsgService::OKOnly, MsgService::Exclamation);
        break;
    case ServerTestResult::Connected:
        MsgBox(QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"), MsgService::OKOnly,
               MsgService::Information);
        break;
    // The login worked but the named database was not found, so this is shown as information and
    // not as an error. The error text in detail is used only for a failed server connection.
    case ServerTestResult::DatabaseMissing:
        MsgBox(QStringLiteral("连接服务器成功，但是数据库") + txtDBName->text() + QStringLiteral("并不存在，建议先创建数据库！"),
               MsgService::OKOnly, MsgService::Information);
        break;
    }
}
