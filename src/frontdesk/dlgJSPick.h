#pragma once
// The technician list a technician-service line asks for: every technician in the order of
// the rotation, with its state; only an idle technician can be sent to a guest. The pick
// hands back the technician's code, name and place in the rotation.

#include "clsMtl.h"
#include "mdlHotelLines.h"

#include <QDialog>
#include <functional>

class DbAdo;
class FlexGrid;
class FlexGridView;
class QLabel;

class dlgJSPick : public QDialog
{
    Q_OBJECT
public:
    explicit dlgJSPick(DbAdo &db, QWidget *parent = nullptr);

    // Receives the pick; true when it was taken (the list then closes), false keeps the list
    // open.
    std::function<bool(const QString &code, const QString &name, const QVariant &orderNo)> OnPick;

    // Lists the technicians: rotation order, then code. False when the list could not be read.
    bool LoadList();
    // Picks the current row (the toolbar's "选择", a double-click or Enter). A row above the
    // first technician picks nothing; a technician who is not idle is refused.
    void ProcAdd();

    FlexGrid *Grid() const { return grdList; }
    // The row of the technician with that code; -1 none.
    int RowOf(const QString &code) const;

    // The service road of a bill window: shows the list modally over parent; the picked
    // technician and the confirmed options (technicianOptions of choices) make the line that
    // goes to addLine. True when a line was added.
    static bool PickTechnicianLine(DbAdo &db, const clsMtl &pending, const HotelLineChoices &choices,
                                   const std::function<void(const clsMtlPtr &)> &addLine, QWidget *parent = nullptr);

private:
    DbAdo &mDb;
    FlexGrid *grdList = nullptr;
    FlexGridView *grdView = nullptr;
    QLabel *lblNote = nullptr;
};
