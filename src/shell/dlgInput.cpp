/*
 * Serves many small prompts with one dialog: a type number decides which of the field combo, value
 * combo, text line and tick list are shown and how they are filled. Init stores the arguments and
 * has LoadEx set the widgets up, the caller may then adjust them, and ShowModal runs the dialog
 * and returns mRet. The inputs keep their content after closing, so the answer is read from them
 * afterwards. Form_Load and Form_Unload form a pair guarded by m_loaded that restores and stores
 * the window position for each type.
 */
#include "dlgInput.h"

#include "ComboFill.h"
#include "DialogLayout.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace
{
const char *const kDesignLabel = "请选择相应字段";
const char *const kSecretText =
    "管理员将不受此保密字段限制，一般操作员只能查看自己录入资料的详细信息，而不能查看他人录入资料的保密字段信息";

// The message is usually text, but type 12 passes an object; a value that cannot become text gives
// an empty string.
QString msgText(const QVariant &v) { return v.canConvert<QString>() ? v.toString() : QString(); }

// The text of an entry up to and including its first "|".
QString keyWithBar(const QString &text)
{
    // The bar stays on the key: "Qty|Amount" gives "Qty|". A text without a bar is returned whole.
    const int bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar + 1);
}
}  // namespace

dlgInput::dlgInput(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInput"));
    setWindowTitle(QStringLiteral("输入框"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(TwipsToPixels(5655), TwipsToPixels(2415));

    lblInput = new QLabel(QString::fromUtf8(kDesignLabel), this);
    lblInput->setWordWrap(true);
    lblInput->setGeometry(TwipsRect(360, 120, 5175, 615));
    cmbField = new QComboBox(this);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    cmbField->setEditable(true);
    // The user may type a value that is not listed, and Enter does not add it to the list.
    cmbField->setInsertPolicy(QComboBox::NoInsert);
    cmbField->setGeometry(TwipsRect(360, 840, 3015, 300));
    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setGeometry(TwipsRect(360, 1320, 5055, 270));
    cmbEdit = new QComboBox(this);
    cmbEdit->setObjectName(QStringLiteral("cmbEdit"));
    cmbEdit->setEditable(true);
    cmbEdit->setInsertPolicy(QComboBox::NoInsert);
    // Takes the same place as the text line; show3 decides which of the two is seen.
    cmbEdit->setGeometry(TwipsRect(360, 1320, 5055, 300));
    lstBox = new QListWidget(this);
    lstBox->setObjectName(QStringLiteral("lstBox"));
    lstBox->setGeometry(TwipsRect(0, 0, 5535, 1740));
    lstBox->hide();
    cmdOK = new QPushButton(QStringLiteral("确  定"), this);
    cmdOK->setGeometry(TwipsRect(2400, 1920, 1215, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
    cmdCancel->setGeometry(TwipsRect(3840, 1920, 1215, 375));
    // Enter presses this button while it has the focus, and LoadEx gives it the focus when the
    // text line is hidden. Elsewhere Enter goes to the default button, OK.
    cmdCancel->setAutoDefault(true);
    setTabOrder(txtEdit, cmdCancel);
    setTabOrder(cmdCancel, cmbField);
    setTabOrder(cmbField, cmbEdit);
    setTabOrder(cmbEdit, cmdOK);
    setTabOrder(cmdOK, lstBox);

    // A selection by the user or by code runs the click; typing does not.
    connect(cmbField, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the combo reports index -1, which is not a choice.
        if (index >= 0)
            cmbField_Click();
    });
    connect(lstBox, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &dlgInput::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInput::cmdCancel_Click);
}

// Stores the position when the dialog was left through OK, which does not run Form_Unload; after a
// cancel m_loaded is already false and nothing is written twice.
dlgInput::~dlgInput() { Form_Unload(); }

void dlgInput::Init(int lType, const QVariant &strMsg, const QString &strTable)
{
    mRet = 0;
    // The type and the message must be set before LoadEx: the type is part of the name under which
    // the position is stored, and several set-ups read mstrMsg. The table name is not needed until
    // a field is chosen.
    mlngType = lType;
    mstrMsg = msgText(strMsg);
    LoadEx(lType, strMsg);
    mstrTable = strTable;
}

// Replaces the label text that LoadEx has set, so it has an effect only after Init. mstrMsg stays
// as it was.
void dlgInput::SetMsg(const QVariant &strMsg) { lblInput->setText(msgText(strMsg)); }

void dlgInput::Form_Load()
{
    // LoadEx and ShowModal both call this. The second call matters when the dialog is shown again
    // after a cancel, which has cleared the flag.
    if (m_loaded)
        return;
    m_loaded = true;
    setWindowTitle(QStringLiteral("输入框"));
    // Prompts of different types keep separate positions: type 12 uses "dlgInput12".
    LoadFormPosEx(this, QStringLiteral("dlgInput") + QString::number(mlngType));
}

void dlgInput::Form_Unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    SaveFormPosEx(this, QStringLiteral("dlgInput") + QString::number(mlngType));
}

// The arguments stand for cmbField, cmbEdit and txtEdit in this order; the tick list is shown and
// hidden separately.
void dlgInput::show3(bool field, bool value, bool text)
{
    cmbField->setVisible(field);
    cmbEdit->setVisible(value);
    txtEdit->setVisible(text);
}

void dlgInput::applyListLayout()
{
    m_listLayout = true;
    // In twips: the list starts at 1000 and is 9000 - 2200 = 6800 high, so it ends at 7800, and
    // the buttons follow at 8000, 200 below it.
    const int h = 9000;
    resize(width(), TwipsToPixels(h));
    lstBox->setGeometry(0, TwipsToPixels(1000), lstBox->width(), TwipsToPixels(h - 2200));
    cmdOK->move(cmdOK->x(), TwipsToPixels(h - 1000));
    cmdCancel->move(cmdCancel->x(), TwipsToPixels(h - 1000));
    lblInput->setVisible(true);
    show3(false, false, false);
    lstBox->setVisible(true);
}

void dlgInput::addTickItem(const QString &text, int itemData, bool ticked)
{
    auto *item = new QListWidgetItem(text, lstBox);
    // Holds the record's ID for types 14, 15 and 19, and 0 for type 8, whose entries have no
    // record.
    item->setData(Qt::UserRole, itemData);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void dlgInput::LoadEx(int lType, const QVariant &strMsg)
{
    // Comes first because restoring the position may change the size, and the list layout below
    // must have the last word on the height.
    Form_Load();
    // Form_Load returns early for a dialog that is still loaded, so the title of an earlier prompt
    // is reset here.
    setWindowTitle(QStringLiteral("输入框"));
    lstBox->hide();
    // Every set-up starts from empty lists, so that a dialog used again shows no entries of
    // an earlier prompt.
    lstBox->clear();
    const QString msg = msgText(strMsg);
    // Types 2, 10 and 11 mask the text line; without the reset a later prompt would still show
    // dots.
    txtEdit->setEchoMode(QLineEdit::Normal);

    switch (lType) {
    case 0:
        lblInput->setText(QStringLiteral("请输入相应的信息"));
        show3(false, true, true);
        break;
    case 2:
        setWindowTitle(QStringLiteral("请输入密码"));
        lblInput->setText(msg);
        show3(false, false, true);
        txtEdit->setEchoMode(QLineEdit::Password);
        break;
    case 3:
        lblInput->setText(QStringLiteral("请选择对应的字段信息进行批量修改"));
        show3(true, true, false);
        // For types 3 and 9 the message is the grid type as text, so "12" gives 12.
        // FieldSettingName uses it to remember the chosen field for that grid.
        mlngGridType = int(Vb::Val(msg));
        break;
    case 4:
        setWindowTitle(QStringLiteral("请选择计费方法"));
        lblInput->setText(QStringLiteral("请选择计费方法"));
        show3(false, true, false);
        LoadCmbList(cmbEdit, QStringLiteral("ratetype"));
        break;
    case 5:
        setWindowTitle(QStringLiteral("请输入数量"));
        lblInput->setText(QStringLiteral("请选择消费数量"));
        show3(false, false, true);
        txtEdit->setText(mstrMsg);
        break;
    case 6:
        setWindowTitle(QStringLiteral("设置当班时间段"));
        lblInput->setText(QStringLiteral("请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 到 第二天的  01:59:59"));
        show3(false, false, true);
        txtEdit->setText(mstrMsg);
        break;
    case 7:
        mstrMsg = msg;
        setWindowTitle(msg);
        lblInput->setText(msg);
        show3(false, false, false);
        // The list is empty at this point; the caller adds its entries after the set-up.
        lstBox->show();
        break;
    case 8:
        setWindowTitle(QStringLiteral("设置保密字段"));
        lblInput->setText(QString::fromUtf8(kSecretText));
        applyListLayout();
        for (const QString &text : ListBoxItemsByType(3))
            addTickItem(text, 0, false);
        break;
    case 9:
        lblInput->setText(QStringLiteral("请选择要导出的字段,在下面输入每行的列数"));
        show3(true, false, true);
        mlngGridType = int(Vb::Val(msg));
        break;
    case 10:
    // Both types ask for a user and a password; the message is the user name to start with.
    case 11: {
        const bool gift = lType == 11;
        setWindowTitle(gift ? QStringLiteral("赠单消费") : QStringLiteral("删除单据"));
        lblInput->setText(gift ? QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能赠单！")
                               : QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！"));
        show3(true, false, true);
        if (gift)
            txtEdit->clear();
        {
            // Filling an empty combo selects its first entry, which would run cmbField_Click; the
            // block holds until the user name is set.
            const QSignalBlocker block(cmbField);
            cmbField->clear();
            if (gDbAdo)
                FillCombo(*cmbField,
                          LoadComboItems(*gDbAdo, QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                                         QStringLiteral("Name")),
                          QString(), true);
            // Without a match, or without a database connection, the name is shown as typed text
            // instead of a selection.
            const int found = cmbField->findText(msg);
            if (found >= 0)
                cmbField->setCurrentIndex(found);
            else
                cmbField->setEditText(msg);
        }
        txtEdit->setEchoMode(QLineEdit::Password);
        break;
    }
    case 12: {
        lblInput->setText(QStringLiteral("请选择字体"));
        show3(true, true, false);
        // Here the message carries a widget, not text, and its font gives the starting values.
        // Without a widget the dialog's own font is used.
        auto *w = qobject_cast<QWidget *>(strMsg.value<QObject *>());
        const QFont f = w ? w->font() : font();
        {
            const QSignalBlocker block(cmbField);
            cmbField->clear();
            cmbField->addItems({QStringLiteral("常规"), QStringLiteral("粗体")});
            cmbField->setCurrentIndex(f.bold() ? 1 : 0);
        }
        cmbEdit->clear();
        LoadFontSizeList(cmbEdit);
        // Set as text, so a size missing from the list, such as 10.5, is still shown.
        cmbEdit->setEditText(QString::number(f.pointSizeF()));
        break;
    }
    case 13:
        lblInput->setText(QStringLiteral("请输入数据"));
        show3(false, false, true);
        txtEdit->setText(msg);
        break;
    case 14: {
        setWindowTitle(QStringLiteral("隐藏下拉订单列表"));
        lblInput->setText(QStringLiteral("选择不想显示的订单形式"));
        applyListLayout();
        RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordset(QStringLiteral("Select * From OrderList  Order By SoftID,ID"))
                                 : RecordsetPtr();
        // A missing database connection gives a null record set; testing rs first leaves the list
        // empty instead of reading from it. Orders with a nonzero IsHide start ticked.
        for (; rs && !rs->Eof(); rs->MoveNext())
            addTickItem(rs->Fields(QStringLiteral("Name")).Text(), int(Vb::Val(rs->Fields(QStringLiteral("ID")).Text())),
                        Vb::Val(rs->Fields(QStringLiteral("IsHide")).Text()) != 0);
        break;
    }
    case 15:
    case 19: {
        const bool secret = lType == 19;
        setWindowTitle(secret ? QStringLiteral("设置保密字段") : QStringLiteral("设置校验字段"));
        lblInput->setText(secret ? QString::fromUtf8(kSecretText) : QStringLiteral("请设置需要校验的字段"));
        applyListLayout();
        // These two types read mlngGridType instead of taking it from the message, which holds the
        // ticked keys, so it must be set before the set-up runs.
        QString sql = QStringLiteral("Select * From GridDisp  Where GridType=") + QString::number(mlngGridType);
        if (secret)
            sql += QStringLiteral(" Order By OrderNo");
        RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordset(sql) : RecordsetPtr();
        // Bars on both sides make whole keys match: "Code|Qty" becomes "|Code|Qty|", where "|Qty|"
        // is found but "|Qt|" is not. An empty message gives "||", which an empty key would match,
        // hence the test for an empty key below.
        const QString keys = QLatin1Char('|') + mstrMsg + QLatin1Char('|');
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString key = rs->Fields(QStringLiteral("Key")).Text();
            addTickItem(key + QLatin1Char('|') + rs->Fields(QStringLiteral("Name")).Text(),
                        int(Vb::Val(rs->Fields(QStringLiteral("ID")).Text())),
                        !key.isEmpty() && keys.contains(QLatin1Char('|') + key + QLatin1Char('|')));
        }
        break;
    }
    case 16:
        setWindowTitle(QStringLiteral("请输入评审意见"));
        show3(false, true, false);
        cmbEdit->clear();
        LoadCmbList(cmbEdit, QStringLiteral("AuthCont"));
        // The first entry is the default, and a message equal to an entry replaces it. A message
        // that is not listed leaves the first entry selected.
        if (cmbEdit->count() > 0)
            cmbEdit->setCurrentIndex(0);
        if (!msg.isEmpty())
            for (int i = 0; i < cmbEdit->count(); ++i)
                if (cmbEdit->itemText(i) == msg)
                    cmbEdit->setCurrentIndex(i);
        break;
    case 17:
        setWindowTitle(QStringLiteral("请选择供应商"));
        lblInput->setText(QStringLiteral("请选择供应商"));
        show3(false, true, false);
        if (gDbAdo)
            FillCombo(*cmbEdit,
                      LoadComboItems(*gDbAdo, QStringLiteral("Select ID, Code,Name From Pub_Vender   Order By OrderNo"),
                                     QStringLiteral("Name")),
                      QString(), true);
        break;
    case 18:
        setWindowTitle(QStringLiteral("请选择领料人"));
        lblInput->setText(QStringLiteral("请选择领料人"));
        show3(false, true, false);
        LoadCmbList(cmbEdit, QStringLiteral("empman"));
        break;
    default:
        // No set-up of its own: the design label and all three inputs.
        show3(true, true, true);
        break;
    }
    // Selecting the whole text lets the first key typed replace it.
    txtEdit->setSelection(0, int(txtEdit->text().size()));
    // The dialog is not shown yet, so isVisible would be false here; isVisibleTo tells whether the
    // line will be seen once the dialog opens.
    if (txtEdit->isVisibleTo(this))
        txtEdit->setFocus();
    else
        cmdCancel->setFocus();
}

QString dlgInput::FieldKey() const
{
    const QString text = cmbField->currentText();
    const int bar = text.indexOf(QLatin1Char('|'));
    // Leaves the bar out, unlike keyWithBar: "GroupID|Group" gives "GroupID".
    return bar < 0 ? text : text.left(bar);
}

QString dlgInput::FieldSettingName() const
{
    // One setting for each grid type, for example "dlgInputcmbField7" for grid type 7.
    return QStringLiteral("dlgInputcmbField") + QString::number(mlngGridType);
}

void dlgInput::cmbField_Click()
{
    // For these types the choice in cmbField is not a field name, or the value combo has its own
    // content. With type 12, going on would replace the font sizes by the values of a field.
    switch (mlngType) {
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 17:
        return;
    default:
        break;
    }
    const QString key = FieldKey();
    cmbEdit->clear();
    LoadCmbList(cmbEdit, key, true, 0);
    // The values of GroupID are the names in the table passed to Init, so the list just loaded is
    // dropped.
    if (key == QLatin1String("GroupID")) {
        cmbEdit->clear();
        // A table name cannot be a bound parameter and has to stand in the statement text, so it
        // must pass SqlName first. If it is refused, the list stays empty.
        const std::optional<SqlName> table = SqlName::Make(mstrTable);
        if (table && gDbAdo)
            FillCombo(*cmbEdit, LoadComboItems(*gDbAdo, QStringLiteral("Select * From ") + table->text(), QStringLiteral("Name")),
                      QString(), true);
    }
}

void dlgInput::RegLoadCmbField()
{
    // The combo must be filled before this is called, since an empty one has nothing to select.
    if (cmbField->count() < 1)
        return;
    const int index = int(Vb::Val(ReadSetting(FieldSettingName(), 0).toString()));
    // An index stored for a longer list is ignored: with 5 fields, 7 leaves the selection alone. A
    // change of selection runs cmbField_Click and so fills the value combo.
    if (index >= -1 && index < cmbField->count())
        cmbField->setCurrentIndex(index);
}

void dlgInput::TickKeys(const QString &keys)
{
    for (int i = 0; i < lstBox->count(); ++i) {
        QListWidgetItem *item = lstBox->item(i);
        const QString key = keyWithBar(item->text());
        // Sets both states, so ticks from before are cleared when their key is missing. With
        // "Code|Qty|" the entry "Qty|Amount" is ticked, because "Qty|" occurs in it.
        item->setCheckState(!key.isEmpty() && keys.contains(key) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList dlgInput::TickedTexts() const
{
    QStringList out;
    for (int i = 0; i < lstBox->count(); ++i)
        if (lstBox->item(i)->checkState() == Qt::Checked)
            out << lstBox->item(i)->text();
    // Gives the full texts in list order, for the field lists "key|name"; the caller has to cut
    // out the key.
    return out;
}

int dlgInput::ShowModal()
{
    Form_Load();
    // Blocks until the dialog closes. The result is 1 after OK and 2 after Cancel; closing by the
    // title bar leaves the 0 set by Init.
    exec();
    return mRet;
}

void dlgInput::cmdOK_Click()
{
    mRet = 1;
    // RegLoadCmbField reads this index back. A prompt whose field combo is empty leaves the stored
    // choice untouched.
    if (cmbField->count() > 0)
        WriteSetting(FieldSettingName(), cmbField->currentIndex());
    hide();
    // Calls the base method and not the override, so Form_Unload does not run here; m_loaded stays
    // set and the position is written later, at the latest by the destructor.
    QDialog::done(QDialog::Accepted);
}

void dlgInput::cmdCancel_Click()
{
    mRet = 2;
    // Goes through the override, which stores the position before the dialog closes.
    done(QDialog::Rejected);
}

void dlgInput::done(int r)
{
    // The title bar's close button also ends up here through reject, so the position is stored on
    // that way out too.
    Form_Unload();
    QDialog::done(r);
}

void dlgInput::keyPressEvent(QKeyEvent *e)
{
    // QDialog would reject the dialog on Escape; taking the key here leaves the buttons and the
    // title bar as the ways out. Enter still reaches the base class, which presses the default
    // button.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
