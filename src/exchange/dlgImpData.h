#pragma once
// The import window: a file (text, or a workbook's first sheet) loaded into its grid, the
// first data row's drop-downs matching columns to the target's columns, and the import of
// the chosen rows (all of them when none is chosen) handed to the opener.

#include "OrderImpBarCode.h"

#include <QDialog>
#include <memory>

class FlexGrid;
class FlexGridView;
class QLabel;

class dlgImpData : public QDialog
{
    Q_OBJECT
public:
    explicit dlgImpData(QWidget *parent = nullptr);
    ~dlgImpData() override;

    // The opener's target and its import of the window's rows.
    void InitEx(const ImportWindowRequest &request);
    // Loads a file into the grid; false (said so) when it cannot be read.
    bool LoadFile(const QString &path);
    // The import: refused with a message, or the rows handed to the opener.
    bool Import();
    FlexGrid &Table() { return *grdTbl; }

private:
    void openFile();

    ImportWindowRequest m_request;
    std::unique_ptr<FlexGrid> grdTbl;
    FlexGridView *m_view = nullptr;
    QLabel *m_file = nullptr;
};

// Registers the window as the bill window's import window.
void RegisterImportDataWindow();
