#pragma once
// The technician options of a new technician-service line: sent in turn or chosen by the
// guest, how many clocks, whether the clocks are counted by time, and the two run-wide
// options (minutes per clock, technician busy on the clock). The rules are in
// TechnicianOptions; the dialog shows them and changes the line in place.

#include "mdlHotelLines.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class dlgFWS : public QDialog
{
    Q_OBJECT
public:
    explicit dlgFWS(QWidget *parent = nullptr);

    // Keeps the line (changed in place on OK) and loads the options; mRet 2.
    void Init(clsMtl &cMtl);
    int mRet = 2;

    // Init, the modal loop, and whether the options were confirmed: the callback a bill
    // window passes as HotelLineChoices::technicianOptions.
    static bool Ask(clsMtl &line, QWidget *parent = nullptr);

    QRadioButton *optRotation = nullptr;  // "轮单"
    QRadioButton *optChosen = nullptr;    // "选单"
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtHourMinutes = nullptr;
    QCheckBox *chkStopJS = nullptr;
    QCheckBox *chkJSState = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    clsMtl *mcMtl = nullptr;
    TechnicianOptions mOpt;
};
