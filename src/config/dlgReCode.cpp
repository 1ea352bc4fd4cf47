/*
 * Asks how codes are to be renumbered and hands the answers back as ReCodeOptions; the renumbering
 * itself is done elsewhere. The constructor builds the controls and ends with Form_Load, which
 * restores the last choices from the settings. cmdOK_Click checks the two numbers, copies the
 * controls into members, stores them and sets mRet to 1. Ask ties this together: it runs the
 * dialog and fills the caller's options only when mRet is 1.
 */
#include "dlgReCode.h"

#include "FormHosts.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "VbRuntime.h"
#include "mdlDoc.h"
#include "mdlReg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// Object name and prefix of each settings key at once, as in "dlgReCodeoptType". Changing it would
// orphan the values already stored.
const QString kWin = QStringLiteral("dlgReCode");

QVariant setting(const QString &key, const QVariant &dft) { return ReadSetting(kWin + key, dft); }
void store(const QString &key, const QVariant &v) { WriteSetting(kWin + key, v); }

// A stored index inside [0, n), else the default.
int storedIndex(const QString &key, int n)
{
    // Guards the radio button arrays against a stored value out of range: with n = 2, "1" stays 1,
    // while "3" and "-1" become 0.
    const int v = int(Vb::Val(setting(key, QStringLiteral("0")).toString()));
    return v >= 0 && v < n ? v : 0;
}
// Only 1 counts as set; any other stored number, -1 included, reads as 0.
int storedFlag(const QString &key, int dft) { return Vb::Val(setting(key, dft).toString()) == 1 ? 1 : 0; }
}  // namespace

dlgReCode::dlgReCode(QWidget *parent) : QDialog(parent)
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("重新编码"));

    // Created without a parent; the dialog takes ownership when the group box is added to its
    // layout further down.
    auto *fields = new QGroupBox(QStringLiteral("重编编码 字段"));
    auto *fl = new QHBoxLayout(fields);
    optType[0] = new QRadioButton(QStringLiteral("编码Code"));
    optType[1] = new QRadioButton(QStringLiteral("条码BarCode"));
    auto *typeGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        // The button's id equals its array index, the same number that is stored and later used to
        // pick the button again.
        typeGroup->addButton(optType[i], i);
        fl->addWidget(optType[i]);
    }
    chkReCodeNull = new QCheckBox(QStringLiteral("只对空编码重新编码"));
    fl->addWidget(chkReCodeNull);

    auto *range = new QGroupBox(QStringLiteral("编码范围"));
    auto *rl = new QHBoxLayout(range);
    optRange[0] = new QRadioButton(QStringLiteral("全部"));
    optRange[1] = new QRadioButton(QStringLiteral("选定行"));
    auto *rangeGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        rangeGroup->addButton(optRange[i], i);
        rl->addWidget(optRange[i]);
    }

    auto *rules = new QGroupBox(QStringLiteral("编码规则"));
    auto *gl = new QGridLayout(rules);
    auto *ruleGroup = new QButtonGroup(this);
    optReCodeType[0] = new QRadioButton(QStringLiteral("&1.按前最加前缀"));
    optReCodeType[1] = new QRadioButton(QStringLiteral("&2.改变Code字段，Code=CodeEx"));
    optReCodeType[2] = new QRadioButton(QStringLiteral("&3.改变CodeEx字段，CodeEx=Code"));
    for (int i = 0; i < 3; ++i)
        ruleGroup->addButton(optReCodeType[i], i);
    txtPreCode = new QLineEdit;
    txtCodeLen = new QLineEdit;
    txtPreCode->setMaximumWidth(80);
    txtCodeLen->setMaximumWidth(50);
    for (int i = 0; i < 2; ++i)
        chkAddTpye[i] = new QCheckBox(QStringLiteral("+"));
    gl->addWidget(optReCodeType[0], 0, 0);
    gl->addWidget(txtPreCode, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("编码长度为")), 0, 2);
    gl->addWidget(txtCodeLen, 0, 3);
    gl->addWidget(optReCodeType[1], 1, 0);
    gl->addWidget(chkAddTpye[0], 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("ID,针对商品资料编码")), 1, 2, 1, 2);
    gl->addWidget(optReCodeType[2], 2, 0);
    gl->addWidget(chkAddTpye[1], 2, 1);
    gl->addWidget(new QLabel(QStringLiteral("ID,针对商品资料编码")), 2, 2, 1, 2);

    chkReCodeGroup = new QCheckBox(QStringLiteral("重新编码自动加上所在分组编码作为前缀"));
    // The renumbering adds no group prefix yet: the box is shown as stored, not offered.
    chkReCodeGroup->setEnabled(false);
    chkRecodeAutoExport = new QCheckBox(QStringLiteral("重新编码完毕后，自动导出编码对照表到Excel"));
    chkStartNo = new QCheckBox(QStringLiteral("应用起始编号"));
    txtStartNo = new QLineEdit;
    txtStartNo->setMaximumWidth(100);
    auto *start = new QHBoxLayout;
    start->addWidget(chkStartNo);
    start->addWidget(txtStartNo);
    start->addStretch(1);

    auto *lblTip = new QLabel(QStringLiteral("重新编码后，编码将变得比较规范方便查找，强烈建议用户从其他数据源（Excel，Access等）导入数据后做一次重新编码工作"));
    lblTip->setWordWrap(true);
    auto *lblTip2 = new QLabel(QStringLiteral("注意：对于商品资料编码，Code必须唯一，可以采用规则2或者3快速生成编码规则"));
    lblTip2->setWordWrap(true);

    auto *cmdOK = new QPushButton(QStringLiteral("确定"));
    auto *cmdCancel = new QPushButton(QStringLiteral("取消"));
    // Keeps the Enter key in a text field from pressing a button and closing the dialog.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *l = new QVBoxLayout(this);
    l->addWidget(lblTip);
    l->addWidget(fields);
    l->addWidget(range);
    l->addWidget(rules);
    l->addWidget(chkReCodeGroup);
    l->addWidget(chkRecodeAutoExport);
    l->addLayout(start);
    l->addWidget(lblTip2);
    l->addLayout(buttons);

    // toggled also fires when Form_Load sets the box, whereas idClicked on the next line reacts to
    // the user alone. Both keep a member in step between loading and OK.
    connect(chkReCodeNull, &QCheckBox::toggled, this, [this](bool on) { mlngReCodeNull = on ? 1 : 0; });
    connect(rangeGroup, &QButtonGroup::idClicked, this, [this](int i) { mlngRange = i; });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Comes last because it writes to controls that must all exist by now.
    Form_Load();
}

void dlgReCode::Form_Load()
{
    // Counts as cancelled until cmdOK_Click succeeds, so every other way out gives 2.
    mRet = 2;
    mlngType = storedIndex(QStringLiteral("optType"), 2);
    optType[mlngType]->setChecked(true);
    mlngReCodeNull = storedFlag(QStringLiteral("chkReCodeNull"), 0);
    chkReCodeNull->setChecked(mlngReCodeNull == 1);
    mlngRange = storedIndex(QStringLiteral("optRange"), 2);
    optRange[mlngRange]->setChecked(true);
    mlngReCodeType = storedIndex(QStringLiteral("optReCodeType"), 3);
    optReCodeType[mlngReCodeType]->setChecked(true);
    chkAddTpye[0]->setChecked(storedFlag(QStringLiteral("AddType0"), 0) == 1);
    // The second "+ ID" box is on by default and the first one off.
    chkAddTpye[1]->setChecked(storedFlag(QStringLiteral("AddType1"), 1) == 1);
    txtPreCode->setText(setting(QStringLiteral("PreCode"), QStringLiteral("A")).toString());
    txtCodeLen->setText(setting(QStringLiteral("CodeLen"), 6).toString());
    chkReCodeGroup->setChecked(storedFlag(QStringLiteral("ReCodeGroup"), 0) == 1);
    chkRecodeAutoExport->setChecked(storedFlag(QStringLiteral("RecodeAutoExport"), 0) == 1);
    mlchkStartNo = storedFlag(QStringLiteral("chkStartNo"), 0);
    chkStartNo->setChecked(mlchkStartNo == 1);
    // The member's initial value serves as the default when nothing is stored. The number is a
    // double kept as text, which leaves room for start numbers beyond the range of int.
    mlngStartNo = Vb::Val(setting(QStringLiteral("mlngStartNo"), mlngStartNo).toString());
    txtStartNo->setText(Vb::CStr(QVariant(mlngStartNo)));
    LoadFormPos(this);
}

// Returns false and keeps the dialog open when a number is invalid. In that case neither a member
// nor a setting has been changed yet.
bool dlgReCode::cmdOK_Click()
{
    QString message;
    const std::optional<double> len = TakeWholeNumberInput(txtCodeLen->text(), QStringLiteral("编码长度"), &message, 0, 18);
    // The start number is checked only once the length is valid, so message describes the first
    // bad field, and that field gets the focus. A length of 20 is refused whatever the start
    // number says. The start number has to be valid even when its box is not ticked.
    const std::optional<double> start =
        len ? TakeWholeNumberInput(txtStartNo->text(), QStringLiteral("起始编号"), &message, 0, 999999999999.0) : std::nullopt;
    if (!len || !start) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        (len ? txtStartNo : txtCodeLen)->setFocus();
        return false;
    }
    // The rule buttons have no handler of their own, so the choice is picked up here.
    for (int i = 0; i < 3; ++i)
        if (optReCodeType[i]->isChecked())
            mlngReCodeType = i;
    mlngType = optType[1]->isChecked() ? 1 : 0;
    mlngRange = optRange[1]->isChecked() ? 1 : 0;
    mlngReCodeNull = chkReCodeNull->isChecked() ? 1 : 0;
    mlchkStartNo = chkStartNo->isChecked() ? 1 : 0;
    mlngStartNo = *start;
    mlngAddType0 = chkAddTpye[0]->isChecked() ? 1 : 0;
    mlngAddTYpe1 = chkAddTpye[1]->isChecked() ? 1 : 0;

    store(QStringLiteral("optType"), mlngType);
    store(QStringLiteral("chkReCodeNull"), mlngReCodeNull);
    store(QStringLiteral("optRange"), mlngRange);
    store(QStringLiteral("optReCodeType"), mlngReCodeType);
    store(QStringLiteral("AddType0"), mlngAddType0);
    store(QStringLiteral("AddType1"), mlngAddTYpe1);
    store(QStringLiteral("PreCode"), txtPreCode->text());
    // Stores the checked number rather than the text as typed.
    store(QStringLiteral("CodeLen"), int(*len));
    store(QStringLiteral("ReCodeGroup"), chkReCodeGroup->isChecked() ? 1 : 0);
    store(QStringLiteral("RecodeAutoExport"), chkRecodeAutoExport->isChecked() ? 1 : 0);
    store(QStringLiteral("chkStartNo"), mlchkStartNo);
    store(QStringLiteral("mlngStartNo"), Vb::CStr(QVariant(mlngStartNo)));
    mRet = 1;
    // Accepting does not pass through reject(), so the position has to be saved here as well.
    SaveFormPos(this);
    done(QDialog::Accepted);
    return true;
}

void dlgReCode::cmdCancel_Click()
{
    mRet = 2;
    reject();
}

// Cancel and Esc arrive here, and so does the close box by way of QDialog::closeEvent, so one
// place saves the position for all of them.
void dlgReCode::reject()
{
    SaveFormPos(this);
    QDialog::reject();
}

void dlgReCode::closeEvent(QCloseEvent *e)
{
    mRet = 2;
    QDialog::closeEvent(e);
}

// Meant to be read after OK. Rule, target and start number come from members that follow the
// controls only when OK is pressed; the prefix, length and "+" boxes are read from the controls
// directly.
ReCodeOptions dlgReCode::Options() const
{
    ReCodeOptions o;
    o.rule = mlngReCodeType;
    o.prefix = txtPreCode->text();
    // cmdOK_Click has already limited this text to a whole number from 0 to 18.
    o.width = int(Vb::Val(txtCodeLen->text()));
    o.appendId1 = chkAddTpye[0]->isChecked();
    o.appendId2 = chkAddTpye[1]->isChecked();
    o.target = mlngType;
    o.range = mlngRange;
    o.useStart = mlchkStartNo == 1;
    o.startNo = mlngStartNo;
    o.onlyEmpty = mlngReCodeNull == 1;
    o.exportCodes = chkRecodeAutoExport->isChecked();
    return o;
}

// Returns true after OK. On any other way out options is left untouched, so the caller keeps its
// own values.
bool dlgReCode::Ask(QWidget *owner, ReCodeOptions &options)
{
    dlgReCode dlg(owner);
    dlg.exec();
    if (dlg.mRet != 1)
        return false;
    options = dlg.Options();
    return true;
}

void dlgReCode::Register()
{
    // Fills the service slot, so other forms can ask for the options without knowing this class.
    gFormServices().AskReCode = [](QWidget *owner, ReCodeOptions &options) { return dlgReCode::Ask(owner, options); };
}
