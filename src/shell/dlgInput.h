#pragma once
// The multi-purpose input dialog: one prompt type (0 to 19) decides the caption, the
// prompt and which of the field combo, value combo, text box and tick list show, and fills
// the lists. The opener calls Init (and SetGridType / RegLoadCmbField where its prompt
// needs them), shows the dialog modally, reads mRet (1 confirmed, 2 cancelled, 0 closed by
// the frame: Init resets it) and then reads the controls. The dialog writes no business
// data: it only remembers, per grid type, the field chosen last and, per prompt type,
// where the window stood.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class dlgInput : public QDialog
{
    Q_OBJECT
public:
    int mRet = 0;

    explicit dlgInput(QWidget *parent = nullptr);
    ~dlgInput() override;

    // Stores the prompt type and the message, sets the dialog up (LoadEx) and keeps the
    // table name; mRet goes back to 0. For prompt type 12 the message carries the widget
    // whose font is edited (a QObject pointer).
    void Init(int lType, const QVariant &strMsg = QVariant(), const QString &strTable = QString());
    void SetMsg(const QVariant &strMsg);
    void SetGridType(int lGridType) { mlngGridType = lGridType; }
    void LoadEx(int lType, const QVariant &strMsg = QVariant());
    // Selects the field remembered for the grid type (which loads its values).
    void RegLoadCmbField();
    // Ticks the entries of the tick list whose text up to and including its first "|"
    // occurs in keys (prompt types 8 and 19 with the opener's current list).
    void TickKeys(const QString &keys);
    // The ticked entries' texts, in list order.
    QStringList TickedTexts() const;
    // The field combo's key: its text up to the first "|", or the whole text.
    QString FieldKey() const;
    // The name of the remembered-field setting.
    QString FieldSettingName() const;
    // The modal loop; returns mRet.
    int ShowModal();

    int PromptType() const { return mlngType; }
    int GridType() const { return mlngGridType; }
    QString Message() const { return mstrMsg; }
    QString Table() const { return mstrTable; }
    bool ListLayout() const { return m_listLayout; }

    // The event handlers, public so that tests drive them.
    void Form_Load();
    void Form_Unload();
    void cmbField_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *lblInput = nullptr;
    QComboBox *cmbField = nullptr;
    QLineEdit *txtEdit = nullptr;
    QComboBox *cmbEdit = nullptr;
    QListWidget *lstBox = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void done(int r) override;
    // Escape presses no button.
    void keyPressEvent(QKeyEvent *e) override;

private:
    void show3(bool field, bool value, bool text);
    void applyListLayout();
    void addTickItem(const QString &text, int itemData, bool ticked);

    int mlngType = 0;
    int mlngGridType = 0;
    QString mstrMsg;
    QString mstrTable;
    bool m_loaded = false;
    bool m_listLayout = false;
};
