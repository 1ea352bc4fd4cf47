#pragma once
// The year-and-month dialog. The opener may call Init (Modal 2) and SetCaption, shows it
// modally and reads Modal (1 confirmed) and then mlngYear and mlngMonth: whole numbers
// written as text, which keep their values after the dialog closed. The month must lie
// between 1 and 12.

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class dlgInputDate : public QDialog
{
    Q_OBJECT
public:
    int Modal = 0;
    QString mlngMonth;
    QString mlngYear;

    explicit dlgInputDate(QWidget *parent = nullptr);

    void Init();
    void SetCaption(const QString &strCaption);
    // Form_Load, then the modal loop; returns Modal.
    int ShowModal();

    // The event handlers, public so that tests drive them.
    void Form_Load();
    void UpDownYear_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox *frameSql = nullptr;
    QLabel *lblYear = nullptr;
    QLineEdit *txtYear = nullptr;
    QSpinBox *UpDownYear = nullptr;
    QLabel *lblPeriod = nullptr;
    QComboBox *cmbPeriod = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString mstrCaption;
    bool m_loaded = false;
};
