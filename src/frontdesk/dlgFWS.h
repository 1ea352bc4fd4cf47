#pragma once
// The technician options of a new service line: in turn or chosen, clocks, minutes per
// clock, counted by time or not, busy on the clock. The dialog fills the line it was handed;
// the opener reads mRet (1 confirmed, 2 not).

#include "clsMtl.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class dlgFWS : public QDialog
{
    Q_OBJECT
public:
    explicit dlgFWS(QWidget *parent = nullptr);

    void Init(const clsMtlPtr &cMtl);
    void accept() override;

    int mRet = 2;
    clsMtlPtr mcMtl;
    QRadioButton *optRotation = nullptr;
    QRadioButton *optChosen = nullptr;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtHourMinutes = nullptr;
    QCheckBox *chkStopJS = nullptr;
    QCheckBox *chkJSState = nullptr;
};
