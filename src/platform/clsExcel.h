#pragma once
// Spreadsheet workbooks without a spreadsheet application: the class keeps its own workbook
// in memory (sheets of values, joins, widths, heights and page margins) and writes it as an
// .xlsx file through libxlsxwriter. Each object works on its own workbook only: closing
// saves or drops that book and nothing else.
//
// Columns are given as letters (A … Z, AA …) or 1-based numbers; widths and heights are
// given and read in twips of the screen, converted in one place (TwipsToPixels).

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class ReportSheet;

class clsExcel
{
public:
    // Page margins carried from a source to the sheets they are written to (points).
    double mHeaderMargin = 0, mFooterMargin = 0, mTopMargin = 0, mBottomMargin = 0, mLeftMargin = 0,
           mRightMargin = 0;

    // Starts a new workbook of one sheet for sFileName (an .xlsx path). An existing file is
    // replaced when the book is saved. False (and no book) for an empty or non-.xlsx name.
    bool OpenExcelBook(const QString &sFileName, bool IsVisible = false);
    bool IsOpen() const { return m_open; }
    // Saves this book when asked (a temporary file renamed into place), then forgets it.
    // False when saving failed; LastError says why.
    bool CloseExcel(bool bSaveBooks);
    QString LastError() const { return m_error; }

    int SheetCount() const;
    QString SheetName(int sNum) const;
    void AddSheet(const QString &SName);  // the new sheet becomes sheet 1
    bool DeleteSheet(int sNum);

    QVariant GetCell(int SheetNumber, int Row, const QString &ColKey) const;
    QVariant GetCellByColumn(int SheetNumber, int Row, int Col) const;
    void WriteToCell(const QVariant &pValue, int SheetNumber, const QString &Column, int Row,
                     int Alignment = 1, bool IsWordWrap = false);
    void WriteToCellByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber, int Row,
                             int Alignment = 1, bool IsWordWrap = false);
    void SetCell(int SheetNumber, const QString &Row, int Column, const QVariant &vData);
    void MergeCells(int SheetNumber, int ColumnStart, int RowStart, int ColumnEnd, int RowEnd);
    void SetColumnWidth(int SheetNumber, const QString &ColumnStart, const QString &ColumnEnd, double ColumnWidth);
    double GetColumnWidth(int SheetNumber, const QString &Column) const;
    void SetRowHeight(int SheetNumber, int RowStart, int RowEnd, double RowHeight);
    double GetRowHeight(int SheetNumber, int Row) const;

    // Column letters of a 1-based number (27 is AA), and back (0 for no letters).
    static QString ColumnLetter(int col);
    static int ColumnNumber(const QString &letters);
    // The one conversion between the screen's twips and the workbook's pixel sizes.
    static double TwipsToPixels(double twips);
    static double PixelsToTwips(double pixels);

    // Writes a filled report sheet as a one-sheet workbook.
    static bool ExportReport(const ReportSheet &sheet, const QString &path, QString *error = nullptr);

private:
    struct Sheet
    {
        QString name;
        QHash<quint64, QVariant> values;
        QHash<quint64, int> align;  // 1 left, 2 centre, 3 right; + 16 wrap
        QVector<QVector<int>> merges;  // row1, col1, row2, col2
        QHash<int, double> colPixels;
        QHash<int, double> rowPixels;
        int maxRow = 0, maxCol = 0;
    };
    static quint64 Key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
    Sheet *SheetAt(int n);
    const Sheet *SheetAt(int n) const;
    bool Save(QString *error) const;

    bool m_open = false;
    QString m_path;
    QVector<Sheet> m_sheets;
    QString m_error;
};
