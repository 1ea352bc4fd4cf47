#pragma once
// The room-state dialog: the cashier picks a new state for a place without an open bill.
// The dialog only answers (mRet, mlngState); the opener writes the state.

#include "clsHotel.h"

#include <QDialog>

class QButtonGroup;
class QLabel;

class dlgHotelEdit : public QDialog
{
    Q_OBJECT
public:
    explicit dlgHotelEdit(QWidget *parent = nullptr);

    void Init(const clsHotel &cHotel, const QString &strKey);

    int mRet = 2;
    int mlngState = 0;
    clsHotelPtr mHotel;

    QString MessageText() const;
    // Selects the option of a state (the "开单" option refuses); false when refused.
    bool SelectState(int state);
    int SelectedState() const;

    void accept() override;

private:
    QLabel *lblMsg = nullptr;
    QButtonGroup *optState = nullptr;
    QList<QLabel *> lblState;
    QString mKey;
};

// Writes a place's new state chosen in the dialog, only while the place still has the state
// the cashier saw and has no open bill; false when another till changed it meanwhile.
// table: the place table of the board's page.
bool ChangePlaceState(class DbAdo &db, const QString &code, int seenState, int newState,
                      const QString &table = QStringLiteral("Hotel"));
