#pragma once
// The place picker of a room-fee line: the places as coloured tiles beside the tree of
// their groups, with the totals of the whole place table. Picking an available place hands
// its code and name to the opener's callback and closes; nothing is written here.

#include "HotelBoard.h"

#include <QDialog>
#include <functional>

class DbAdo;
class QLabel;
class QTableWidget;
class QTreeWidget;

class dlgHotel : public QDialog
{
    Q_OBJECT
public:
    using PickFn = std::function<void(const QString &code, const QString &name)>;

    dlgHotel(DbAdo &db, QWidget *parent = nullptr);

    // placeList: the table or view of places; groupTable: their groups; onPick: the
    // opener's InsertMtlEx.
    void Init(const QString &placeList, const QString &groupTable, const QString &placeWord, PickFn onPick);
    void ChooseGroup(int objId);
    void LoadMainRs();
    // Picks the current tile; false when there is none or it is refused.
    bool ProcAdd();

    int mlngCurObjID = -1;
    clsHotelPtr mHotel;
    QTreeWidget *treeGroup = nullptr;
    QTableWidget *grdPage = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblTotalMsg = nullptr;

protected:
    void done(int r) override;

private:
    DbAdo &m_db;
    HotelBoard m_board;
    QString m_placeList;
    QString m_groupTable;
    QString m_placeWord = QStringLiteral("房间");
    PickFn m_onPick;
};
