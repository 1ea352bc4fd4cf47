#pragma once
// The renumbering dialog "重新编码": the rule (prefix and running number into Code or
// BarCode; Code from CodeEx; CodeEx from Code), the rows (all or the selected ones), the
// start number and the empty-code switch. It changes no data: it restores the last choices
// from the settings, and OK checks the two number boxes, keeps the choices in its members
// and stores them for the next time. The renumbering routine reads the result.

#include <QDialog>

struct ReCodeOptions;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class dlgReCode : public QDialog
{
    Q_OBJECT
public:
    int mRet = 2;
    int mlngReCodeType = 0;
    int mlngType = 0;
    int mlngRange = 0;
    int mlngAddType0 = 0;
    int mlngAddTYpe1 = 1;
    double mlngStartNo = 0;
    int mlchkStartNo = 0;
    int mlngReCodeNull = 0;

    explicit dlgReCode(QWidget *parent = nullptr);

    // Restores the choices (mRet 2).
    void Form_Load();
    // Checks the boxes, takes the choices, stores them and closes with mRet 1; a box that
    // holds no usable number is named in a message and the dialog stays.
    bool cmdOK_Click();
    void cmdCancel_Click();

    // The confirmed choices as the renumbering routine takes them.
    ReCodeOptions Options() const;
    // Shows the dialog modally over owner; true with the choices in options after OK.
    static bool Ask(QWidget *owner, ReCodeOptions &options);
    // Registers Ask as the record lists' renumbering question.
    static void Register();

    QRadioButton *optType[2] = {};
    QCheckBox *chkReCodeNull = nullptr;
    QRadioButton *optRange[2] = {};
    QRadioButton *optReCodeType[3] = {};
    QCheckBox *chkAddTpye[2] = {};
    QLineEdit *txtPreCode = nullptr;
    QLineEdit *txtCodeLen = nullptr;
    QCheckBox *chkReCodeGroup = nullptr;
    QCheckBox *chkRecodeAutoExport = nullptr;
    QCheckBox *chkStartNo = nullptr;
    QLineEdit *txtStartNo = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
};
