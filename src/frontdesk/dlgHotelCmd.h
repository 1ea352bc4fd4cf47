#pragma once
// The small modal dialogs of the board's commands: the reservation pick before a reserved
// place opens, the log-in that a bill deletion asks for, and the tile font and size inputs.
// Every modal dialog of the board is shown through HotelDialogRunner, which tests replace.

#include "mdlHotelCmd.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

// Shows a dialog modally and returns its result; exec() unless a test installed another.
std::function<int(QDialog &)> &HotelDialogRunner();
int RunHotelDialog(QDialog &dlg);

// "预订单": the reservations of a place with a tick each; OK needs a tick.
class dlgHotelOrderPick : public QDialog
{
    Q_OBJECT
public:
    dlgHotelOrderPick(const QList<ReservationRow> &rows, QWidget *parent = nullptr);
    // Ticks the row (tests and the list's own clicks).
    void SetTicked(int row, bool on);
    // Bill codes of the ticked rows in list order.
    QStringList TickedBillCodes() const;
    void accept() override;

private:
    QListWidget *lstRows = nullptr;
    QList<ReservationRow> m_rows;
};

// "删除单据": operator and password of whoever allows the deletion.
class dlgDelLogin : public QDialog
{
    Q_OBJECT
public:
    dlgDelLogin(const QStringList &operators, const QString &current, QWidget *parent = nullptr);
    QString UserName() const;
    QString Password() const;
    void SetLogin(const QString &name, const QString &pwd);

private:
    QComboBox *cmbUser = nullptr;
    QLineEdit *txtPwd = nullptr;
};

// A whole number (row height, tile width in twips), or the tile font (size and style).
class dlgHotelGridSet : public QDialog
{
    Q_OBJECT
public:
    enum Kind { RowHeight, TileWidth, Font };
    dlgHotelGridSet(Kind kind, int value, int bold, QWidget *parent = nullptr);
    int Value() const;
    int Bold() const;
    void SetValue(int value, int bold = 0);

private:
    QSpinBox *txtValue = nullptr;
    QComboBox *cmbStyle = nullptr;
};
