#pragma once
// "交班管理": the current shift's cash amounts, the amount handed to finance and the amount
// carried to the next shift, the successor's log-in; a handover writes one Hotel_JBGL row,
// makes the successor the program's operator and shows the handover sheet.

#include "mdlShift.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class dlgHotelJBGL : public QDialog
{
    Q_OBJECT
public:
    explicit dlgHotelJBGL(QWidget *parent = nullptr);
    ~dlgHotelJBGL() override;

    int mRet = 2;

    void LoadSetting();
    bool SaveSetting();
    // Shows the sheet of the newest handover: view type 0 preview, 1 design.
    bool PrintHandover(int viewType, int directToPrint);
    // The sheet template: <report folder>/酒店管理/交班管理.tab.
    static QString HandoverTemplate();

    // For tests and the window's users.
    QLineEdit *Field(int index) const { return txtField[index]; }
    void SetSuccessor(const QString &name, const QString &pwd);
    QString Successor() const;
    void SetRemark(const QString &text);
    QString Message() const;
    const ShiftSums &Sums() const { return m_sums; }
    QTableWidget *TakingsGrid() const { return grdTakings; }

private:
    // The field rule, run when field index (4, 5 or 6) has been committed.
    void FieldChanged(int index);
    // The number in field index, or a message naming the field (false).
    bool TakeField(int index, double *value);
    void SetFieldText(int index, double value);
    void ShowSums();
    void ShowTakings();

    QLineEdit *txtField[7] = {};
    QLabel *lblMsg = nullptr;
    QLineEdit *txtRemark = nullptr;
    QComboBox *cmbUserID = nullptr;
    QLineEdit *txtPwd = nullptr;
    QPushButton *cmdOK = nullptr;
    QTableWidget *grdTakings = nullptr;
    ShiftSums m_sums;
    QString m_dept;
    bool m_handedOver = false;
};

// Registers the handover as the main window's shift command.
void RegisterShiftHandover();
