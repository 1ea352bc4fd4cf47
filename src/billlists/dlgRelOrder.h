#pragma once
// The related-bill picker ("相关订单"): the open source bills that may feed the bill (or the
// record) being edited in the window that opened it, filtered by period, bill maker and up
// to six filter fields of the list's layout, with the open lines of the current source bill
// below. The picker writes nothing: whole bills go to the opener's InsertRelOrderInfo, open
// lines to the bill window's InsertMtlByRelOrder, and the picker stays open for more until
// the user closes it.

#include "FlexGrid.h"
#include "RelOrderQuery.h"

#include <QDialog>
#include "Guarded.h"

class FlexGridView;
class dlgOrder;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QSplitter;
class QToolButton;

class dlgRelOrder : public QDialog
{
    Q_OBJECT
public:
    explicit dlgRelOrder(QWidget *parent = nullptr);
    ~dlgRelOrder() override;

    // The bill window: its party texts, bill type, the grid type of its source list and itself.
    void Init(const QString &sVender, const QString &sCustromer, int lngOrderType, int lngRelGridType, QWidget *frmP);
    // Free-table mode: the rows of strTableRel, the period on strDateCode ("" none).
    void InitRel(const QString &strTableRel, const QString &strDateCode, int lngRelGridType, QWidget *frmP);
    void SetRelOrderType(int lngRelOrderType) { m_query.SetRelOrderType(lngRelOrderType); }

    // The load sequence: filter fields, placement, the period of the last 30 days, the first
    // list (not limited by dates or fields), the bill makers.
    void Load();
    // Load, then shown modally over the main window.
    void ShowModal();

    // "查看": the list with the period and the filter fields; false when a value was refused
    // (told) or the list could not be read.
    bool ProcFind();
    // Whole-bill insertion: the opener's InsertRelOrderInfo with the source list.
    void ProcInsert();
    // The open lines of every selected source bill into the bill window.
    void ProcInsertRelOrder();
    // The selected open lines of the current source bill into the bill window.
    void ProcInsertMtl();
    // The open lines of the current source bill.
    void LoadProp();
    // The context menus' commands: 1 insert (whole bills or their open lines), 2 and 4 the
    // column settings of the list and of the lines, 3 insert the selected lines.
    void Command(int id);

    const RelOrderQuery &Query() const { return m_query; }
    int SourceGridType() const { return m_gridType; }
    // The statement of the last list.
    const RelOrderList &LastList() const { return m_last; }
    bool LinesShown() const;

    FlexGrid grdPage;
    FlexGrid grdProp;
    QDateEdit *dtpStart = nullptr;
    QDateEdit *dtpEnd = nullptr;
    QComboBox *cmbUserID = nullptr;
    QLabel *lblField[6] = {};
    QComboBox *cmbField[6] = {};
    QToolButton *cmdField[6] = {};
    QCheckBox *chkSqlLike = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    void layoutFields();
    bool loadList(const RelOrderCondition &cond);
    void showLines(bool on);
    void popup(bool lines);
    void saveOptions();
    // The opening bill window, which takes lines; nullptr (logged for proc) for any other.
    dlgOrder *lineTaker(const QString &proc);

    RelOrderQuery m_query;
    RelOrderList m_last;
    int m_givenGridType = 0;
    int m_gridType = 0;
    Guarded<QWidget> m_opener;
    FlexGridView *m_page = nullptr;
    FlexGridView *m_prop = nullptr;
    QSplitter *elcMain = nullptr;
    int m_shownRow = -1;
    bool m_saved = false;
};

// Registers the picker as the bill window's related-bill command and the input dialog's
// related-document button.
void RegisterRelOrderPicker();
