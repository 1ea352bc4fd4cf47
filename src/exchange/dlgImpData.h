#pragma once
// The import window "导入记录": a file (text, CSV, any sheet of a workbook, a table of a
// database file) loaded into its grid, the row the user names as the header giving the
// columns' names, the first data row's drop-downs matching columns to the target's columns, and the
// import of the chosen rows. In grid mode (InitEx) the rows go to the opener; in table mode
// (Init) they are written into the opener's table and the opener is refreshed; a member's
// payment page's import books them as payments of the members their codes name.

#include "Guarded.h"
#include "OrderImpBarCode.h"
#include "SecurityGrids.h"
#include "mdlComboDict.h"

#include "mdlImpData.h"

#include <QDialog>
#include <memory>

class FlexGrid;
class FlexGridView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class dlgImpData : public QDialog
{
    Q_OBJECT
public:
    explicit dlgImpData(QWidget *parent = nullptr);
    ~dlgImpData() override;

    // Table mode: the opener's table, groups and fields.
    void Init(const TableImportRequest &request);
    // Grid mode: the opener's target and its import of the window's rows. The target grid is
    // another window's: the import window closes when that window goes.
    void InitEx(const ImportWindowRequest &request);
    // The window the import works for now (the last Init or InitEx named it). The import
    // window is no child of it: it closes, through its one close path, when that window goes,
    // and a window it worked for before may close without taking it along.
    QWidget *Owner() const { return m_owner.get(); }
    // Loads a file into the grid (a workbook's sheets and a database file's tables listed, the
    // first read); false (said so) when it cannot be read.
    bool LoadFile(const QString &path);
    // "重新载入": the file the path box names read again, keeping the chosen sheet or table
    // while the file still has it.
    bool Reload();
    // Reads another table of the open database source, or another sheet of the workbook.
    bool LoadTable(const QString &table);
    QComboBox *cmbSheet() const { return m_cmbSheet; }
    QLineEdit *txtFile() const { return m_txtFile; }
    // The source's row that names the columns (1 the first; 0 none); not for a database table,
    // whose field names are its header.
    QSpinBox *headRow() const { return m_headRow; }
    // The import: refused with a message, or the rows written / handed to the opener.
    bool Import();
    FlexGrid &Table() { return *grdTbl; }
    bool TableMode() const { return mlImpType != 1; }
    QAction *ImportAction() const { return m_importAction; }
    // The options of a table import.
    QRadioButton *optSelected() const { return m_optSel; }
    QComboBox *cmbGroup() const { return m_cmbGroup; }
    QCheckBox *chkImpCol() const { return m_chkImpCol; }
    QCheckBox *chkAutoGroup() const { return m_chkAutoGroup; }
    QCheckBox *chkDftDate() const { return m_chkDftDate; }
    QCheckBox *chkCheck() const { return m_chkCheck; }
    QCheckBox *chkCheckName() const { return m_chkCheckName; }
    // Grid mode, where the opener offers it: lines filled from the goods master by code.
    QCheckBox *chkCodeAuto() const { return m_chkCodeAuto; }

private:
    void openFile();
    void fillGroups();
    void matchChosen(int row, int col);
    void showSource();
    QStringList targets() const;
    QString headRowSetting() const;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool importTable();
    bool importPayments();
    void followOwner(QWidget *owner);

    int mlImpType = 1;
    ImportWindowRequest m_request;
    Guarded<FlexGrid> m_target;  // the grid of m_request, in grid mode
    Guarded<QWidget> m_owner;    // the window the import works for now
    TableImportRequest m_table;
    CalcParmDict mdicField;
    QString mstrFieldList;
    std::unique_ptr<FlexGrid> grdTbl;
    FlexGridView *m_view = nullptr;
    QLineEdit *m_txtFile = nullptr;
    QRadioButton *m_optDbType[3] = {};
    QSpinBox *m_headRow = nullptr;
    // The file read: a workbook's sheets, a database table's header, or a text file's rows.
    ImportBook m_book;
    QStringList m_tableHeader;  // a database table's field names
    QList<QStringList> m_rows;  // the rows shown, as the source holds them
    int m_placedType = -1;      // the grid type whose placement the window has
    bool m_edited = false;      // the preview edited since it was read or imported
    QAction *m_importAction = nullptr;
    QWidget *m_options = nullptr;
    QRadioButton *m_optSel = nullptr;
    QComboBox *m_cmbGroup = nullptr;
    QLabel *m_lblGroup = nullptr;
    QComboBox *m_cmbSheet = nullptr;
    QString m_source;  // the open database source, empty for a file read whole
    QString m_file;    // the file read
    QCheckBox *m_chkCheck = nullptr;
    QCheckBox *m_chkCheckName = nullptr;
    QCheckBox *m_chkDftDate = nullptr;
    QCheckBox *m_chkImpCol = nullptr;
    QCheckBox *m_chkAutoGroup = nullptr;
    QCheckBox *m_chkCodeAuto = nullptr;
};

// Registers the window as the import window of the bill window, the grids and the tables.
void RegisterImportDataWindow();
