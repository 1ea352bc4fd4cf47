#pragma once
// The design page of the print window: the template's cells in an editable table, with the
// formatting, border, formula and template-option commands of its toolbars. The page edits
// the print window's sheet in place; a buffer holds the template as last opened or saved, so
// that leaving or closing can ask about changes and go back to it.

#include "ReportSheet.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QRadioButton;
class QFontComboBox;
class QTableWidget;
class QToolBar;
class RptChartLayer;

// The page set-up of a template: paper, orientation and the four margins in millimetres.
class RptPageSetup : public QDialog
{
    Q_OBJECT

public:
    explicit RptPageSetup(const ReportPage &page, QWidget *parent = nullptr);
    // The page as set in the dialog (the other values of page kept).
    ReportPage Result(ReportPage page) const;
    // The papers offered, by the names the template keeps.
    static QStringList Papers();

    QComboBox *cmbPaper = nullptr;
    QDoubleSpinBox *txtWidth = nullptr;
    QDoubleSpinBox *txtHeight = nullptr;
    QRadioButton *optPortrait = nullptr;
    QRadioButton *optLandscape = nullptr;
    QDoubleSpinBox *txtMargin[4] = {};  // left, top, right, bottom
    QSpinBox *txtTitleCols = nullptr;   // leading columns printed again on every band of columns
};

class RptDesign : public QWidget
{
    Q_OBJECT

public:
    explicit RptDesign(QWidget *parent = nullptr);

    // Shows the sheet (the template at path, unfilled) for editing and takes the buffer.
    void SetSheet(ReportSheet *sheet, const QString &path);
    QString TemplatePath() const { return m_path; }

    // The template as last opened or saved.
    QByteArray mvRptBuf;
    // Whether the sheet (with a cell still being typed in) differs from the buffer.
    bool IsModified();

    struct Selection
    {
        int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    };
    Selection GetSelection() const;
    void SetSelection(int row1, int col1, int row2, int col2);

    // The fields of the print job's main row and detail rows, offered by the data wizard.
    void SetFieldSource(const QStringList &mainFields, const QStringList &detailFields);

    // Buttons of the design toolbars, by key; keys not built say they are not available.
    void ButtonClick(const QString &key);
    // The border items: kind 0 to 10 of "DrawLine" or "ClearCellBorder".
    void BorderMenuClick(const QString &button, int kind);
    // The items of the option and formula menus, by key.
    void MenuClick(const QString &key);

    // Writes the template file and takes the buffer; false (and says why) when the write
    // failed.
    bool Save();
    // Writes a copy under a chosen name; the window keeps its own template.
    bool SaveAs();
    // Asks about changes before the page is left (allowCancel false) or the window closes:
    // Yes saves, No goes back to the buffer, Cancel stays. False when the user stays or the
    // save failed.
    bool ConfirmLeave(bool allowCancel);

    // The page number and page count, as the print shows them on each page.
    static constexpr const char16_t *PageFormula = ReportSheet::PageNumberFormula;

    // "=Sum(C5:C9)": the column's cells from row1 to row2.
    static QString SumVertFormula(int row1, int row2, int col);

    QTableWidget *grid() const { return m_grid; }
    // A toolbar button by key.
    QAction *Action(const QString &key) const { return m_actions.value(key); }

    // Shows the sheet's cells anew.
    void Refresh();

    // The line style the border items draw with (-1: none chosen, drawn thin).
    QComboBox *LineStyleBox() const { return cmbLineStyle; }
    // The formulas the formula list offers: the text put into the cell, and what it does.
    static QList<QPair<QString, QString>> FormulaList();

signals:
    // "打开": the user chose another template file for the window.
    void OpenRequested(const QString &path);

private:
    void CellEdited(int row, int col);
    // Takes the text of a cell still being typed in.
    void CommitEdit();
    // The buttons and font boxes show the current cell's formatting.
    void UpdateToolbar();
    void ToggleFont(const QString &key);
    void SetAlign(Qt::Alignment horz, Qt::Alignment vert);
    void SetFontName(const QString &name);
    void SetFontSize(double size);
    // Changes the font of every selected cell.
    void SetCellFonts(const std::function<void(ReportFont &)> &change);
    void ApplyBorders(int kind, bool draw);
    void SetMinRows();
    void WriteFormula(int row, int col, const QString &formula);
    // Asks for one of the page's row counts, offering its value; an empty answer keeps it.
    void SetPageRows(int &rows, const QString &title, const QString &prompt);
    // Rows 1 to row become the header rows printed on every page; with header rows set,
    // there are none again.
    void SetHeaderRows(int row);
    // The colour dialog for the selection's background (back) or text; false on cancel.
    bool ChooseColor(bool back);
    // A picture file drawn into the first selected cell (inCell), or floating over the sheet
    // at its own size from the first selected cell's corner; false on cancel or a bad file.
    bool InsertPicture(bool inCell = true);
    // Page set-up of the template (paper, orientation, margins); false on cancel.
    bool PageSetup();
    // The printer's own set-up dialog, its paper, orientation and margins kept by the template.
    bool PrinterSetup();
    // The selection's lines take the chosen line style.
    void SetLineStyle();
    // "数据库向导", "设置取数向导": lays chosen fields at the current cell (RptWizard).
    void DataWizard();
    // "图表向导": lays a chart over cells, or changes or removes the one under the current
    // cell (RptWizardChart).
    void ChartWizard();
    // "数据源": where a self-reading template reads its rows (RptDesignSource).
    void DataSource();
    // Diagonals of the selection: none, then top-left to bottom-right, then the other way.
    void ToggleSlash();
    // Sums of the selected columns, each in the cell below the selection.
    void SumSelection();
    // A formula of the list into the current cell; false on cancel.
    bool ChooseFormula();
    // The number format (digits after the point) of the selected cells; false on cancel.
    bool CellSettings();
    // Asks before the template is left for another file; then asks for that file.
    void OpenTemplate();

    ReportSheet *m_sheet = nullptr;
    QString m_path;
    QTableWidget *m_grid = nullptr;
    RptChartLayer *m_chartLayer = nullptr;
    QFontComboBox *cmbFontName = nullptr;
    QComboBox *cmbFontSize = nullptr;
    QComboBox *cmbLineStyle = nullptr;
    bool m_refreshing = false;
    QStringList m_wizardFields;
    QHash<QString, QAction *> m_actions;
    // What each button and menu item says, by key.
    QHash<QString, QString> m_captions;
};
