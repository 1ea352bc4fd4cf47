#pragma once
// Spreadsheet workbooks without a spreadsheet application: the class keeps its own workbook
// in memory (sheets of values, joins, widths, heights, names, page breaks, pictures and page
// margins), reads an existing .xls (FreeXL) or .xlsx (its zipped XML) into it and writes it
// as an .xlsx file through libxlsxwriter. Each object works on its own workbook only:
// closing saves or drops that book and nothing else.
//
// Columns are given as letters (A … Z, AA …) or 1-based numbers; widths and heights are
// given and read in twips of the screen, converted in one place (TwipsToPixels). Cell
// positions and margins are points, as a spreadsheet program gives them.
//
// A book read from a file keeps its values, joins, sizes, names and margins, not its cell
// styles; an .xls book can be read but not written back (saving it reports so).

#include "ImportLimits.h"

#include <QHash>
#include <QList>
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

    // Opens sFileName: an existing .xls or .xlsx is read, a missing .xlsx starts a new book
    // of one sheet (written when the book is saved). False, with no book and LastError set,
    // for any other name or a file that cannot be read.
    bool OpenExcelBook(const QString &sFileName, bool IsVisible = false);
    // Starts a new book of one sheet that replaces sFileName (an .xlsx path) when saved,
    // whatever the file holds now. False for any other name.
    bool NewExcelBook(const QString &sFileName);
    // Shows the file in the desktop's spreadsheet program.
    static bool OpenExcel(const QString &FileName);
    bool IsOpen() const { return m_open; }
    // Saves this book when asked and it was changed (a temporary file renamed into place),
    // then forgets it. False when saving failed; LastError says why.
    bool CloseExcel(bool bSaveBooks);
    QString LastError() const { return m_error; }

    int SheetCount() const;
    QString SheetName(int sNum) const;
    void AddSheet(const QString &SName);  // the new sheet becomes sheet 1
    bool DeleteSheet(int sNum);
    // Appends every sheet of another workbook file; with bReName the copies are named after
    // the file (book, book2, book3 …). False when the file cannot be read.
    bool CopySheet(const QString &sFileName, bool bReName = false);

    void SetPageBreakByRow(int SheetNumber, int Row);  // a page starts at this row
    void SetPageBreakByCol(int SheetNumber, int Col);
    QList<int> PageBreakRows(int SheetNumber) const;

    // Reading cells. A rectangle gives a list of rows (each a list of values).
    QVariant GetCell(int SheetNumber, int Row, const QString &ColKey) const;
    QVariant GetCellByColumn(int SheetNumber, int Row, int Col) const;
    QVariant GetCellValue(int SheetNumber, int RowStart, int ColumnStart, int ColumnEnd, int RowEnd) const;
    QVariant GetCellByKey(int SheetNumber, const QString &Key, int Row) const;
    int GetColumnByKey(int SheetNumber, const QString &Key) const;  // 0 when no such key
    QVariant GetCellByName(int SheetNumber, const QString &name) const;
    QVariant GetHead(int SheetNumber, const QString &Column) const;  // the used cells of a column
    QVariant GetHeadByColumn(int SheetNumber, int ColumnNumber) const;
    QString GetCellName(int SheetNumber, const QString &Column, int Row) const;
    QString GetCellNameByColumn(int SheetNumber, int ColumnNumber, int Row) const;
    bool IsRowHidden(int SheetNumber, int lRow) const;

    // Writing cells. Alignment 1 left (justified for WriteToCell), 4 centre, others right.
    void WriteToCell(const QVariant &pValue, int SheetNumber, const QString &Column, int Row,
                     int Alignment = 1, bool IsWordWrap = false);
    void WriteToCellByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber, int Row,
                             int Alignment = 1, bool IsWordWrap = false);
    void WriteToCellByKey(const QVariant &pValue, int SheetNumber, const QString &Key, int Row,
                          int Alignment = 1, bool IsWordWrap = false);
    // Names one cell "NAME" + pValue.
    void WriteCellName(const QVariant &pValue, int SheetNumber, const QString &Column, int Row);
    void WriteCellNameByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber, int Row);
    void WriteCellNameByKey(const QVariant &pValue, int SheetNumber, const QString &Key, int Row);
    // Names a whole column: the name becomes a key for the *ByKey members.
    void WriteToHead(const QVariant &pValue, int SheetNumber, const QString &Column);
    // As WriteToHead with the column counted from 0 (0 is A), unlike the other members.
    void WriteToHeadByColumn(const QVariant &pValue, int SheetNumber, int ColumnNumber);
    void SetCell(int SheetNumber, const QString &Row, int Column, const QVariant &vData);
    void SetCellText(int SheetNumber, int RowStart, int ColumnStart, int RowEnd, int ColumnEnd, const QVariant &vData);
    void MergeCells(int SheetNumber, int ColumnStart, int RowStart, int ColumnEnd, int RowEnd);
    void MergeCellsEx(int SheetNumber, const QString &ColumnStart, int RowStart, const QString &ColumnEnd, int RowEnd);
    // Formats a rectangle without writing values (Alignment 1 left, 4 centre, others right).
    void SetCellState(int SheetNumber, int RowStart, const QString &ColKeyStart, int RowEnd, const QString &ColKeyEnd,
                      int Alignment = 1, bool IsWordWrap = false);
    void SetCellStateEx(int SheetNumber, int RowStart, int ColStart, int RowEnd, int ColEnd, int Alignment = 1,
                        bool IsWordWrap = false);
    // The number format of a rectangle, as a spreadsheet program names it: "@" keeps every
    // text a text (a code of digits stays as typed), "0.00" or "#,##0.00" shows numbers
    // with their decimals. Without one, a text that reads as a plain number is written as a
    // number showing the decimals it was written with.
    void SetNumberFormat(int SheetNumber, int RowStart, int ColStart, int RowEnd, int ColEnd, const QString &format);
    QString NumberFormat(int SheetNumber, int Row, int Col) const;
    // Puts a picture file (PNG, JPEG or BMP) over the cell at its top-left corner.
    void InsertPicture(int SheetNumber, int Row, int Col, const QString &sPictureFile);
    // Takes the fill off a rectangle and gives its text the automatic colour. Books kept
    // here carry neither fills nor font colours (a book read from a file drops them), so the
    // cells already look so; ColorIndex is taken for the callers' sake, who only ask for
    // "none". False when the rectangle names no cells.
    bool SetCellColor(int SheetNumber, int RowStart, const QString &ColKeyStart, int RowEnd, const QString &ColKeyEnd,
                      int ColorIndex = -4142);
    bool SetCellColorEx(int SheetNumber, int RowStart, int ColStart, int RowEnd, int ColEnd, int ColorIndex = -4142);

    // Drawing shapes over a sheet, in points from its top-left corner. Saving draws them
    // into one transparent picture laid over the sheet (the writer has no shapes of its
    // own). Each returns the shape's number on its sheet (from 1), 0 when nothing was drawn.
    int AddLine(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
    int AddLightLine(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
    int AddRectangle(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
    int AddEllipse(int SheetNumber, double BeginX, double BeginY, double EndX, double EndY);
    // A quarter ellipse in the bounding rectangle, bending from the start point towards the
    // end point.
    int AddArc(int SheetNumber, double nLeftRect, double nTopRect, double nRightRect, double nBottomRect,
               double nXStartArc, double nYStartArc, double nXEndArc, double nYEndArc);
    // A small half-transparent text box (9-point text); nothing is returned to work on.
    void AddText(int SheetNumber, double BeginX, double BeginY, const QString &strText);
    int ShapeCount(int SheetNumber) const;

    // No search is offered: always an empty range (row and column 0).
    struct Range;
    Range FindCell(const QString &strFind) const;
    // Workbooks written here carry no macros: false with LastError.
    bool RunMarco(const QString &MarcoName);
    // The visibility asked for when the book was opened; a book is shown with OpenExcel.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    // Widths and heights in twips.
    void SetColumnWidth(int SheetNumber, const QString &ColumnStart, const QString &ColumnEnd, double ColumnWidth);
    double GetColumnWidth(int SheetNumber, const QString &Column) const;
    void SetColumnWidthByColumn(int SheetNumber, int ColumnStartNumber, int ColumnEndNumber, double ColumnWidth);
    double GetColumnWidthByColumn(int SheetNumber, int ColumnNumber) const;
    void SetColumnWidthByKey(int SheetNumber, const QString &ColumnStartKey, const QString &ColumnEndKey, double ColumnWidth);
    double GetColumnWidthByKey(int SheetNumber, const QString &ColumnKey) const;
    void SetRowHeight(int SheetNumber, int RowStart, int RowEnd, double RowHeight);
    double GetRowHeight(int SheetNumber, int Row) const;

    // Cell edges in points from the sheet's top-left corner; 0 for no such cell or key.
    double GetCellLeft(int SheetNumber, const QString &Column, int Row) const;
    double GetCellTop(int SheetNumber, const QString &Column, int Row) const;
    double GetCellRight(int SheetNumber, const QString &Column, int Row) const;
    double GetCellBottom(int SheetNumber, const QString &Column, int Row) const;
    double GetCellLeftByColumn(int SheetNumber, int ColumnNum, int Row) const;
    double GetCellTopByColumn(int SheetNumber, int ColumnNum, int Row) const;
    double GetCellRightByColumn(int SheetNumber, int ColumnNum, int Row) const;
    double GetCellBottomByColumn(int SheetNumber, int ColumnNum, int Row) const;
    double GetCellLeftByKey(int SheetNumber, const QString &Key, int Row) const;
    double GetCellTopByKey(int SheetNumber, const QString &Key, int Row) const;
    double GetCellRightByKey(int SheetNumber, const QString &Key, int Row) const;
    double GetCellBottomByKey(int SheetNumber, const QString &Key, int Row) const;

    // Page margins between the six fields and the sheets.
    void SetPageSetupMargin(int SheetNumber);
    void SetPageSetupMarginEx();
    void ReadPageSetupMarin(int SheetNumber);
    void ReadPageSetupMarinByExcel(const clsExcel &cExcel);
    void ReadPageSetupMarinByExcelRpt(const ReportSheet &ExcelRpt);
    // The margins of the first sheet of a workbook file; false when it cannot be read.
    bool ReadPageSetupMarinByFileName(const QString &sFileName);

    // Column letters of a 1-based number (27 is AA), and back (0 for no letters).
    static QString ColumnLetter(int col);
    static int ColumnNumber(const QString &letters);
    // The one conversion between the screen's twips and the workbook's pixel sizes.
    static double TwipsToPixels(double twips);
    static double PixelsToTwips(double pixels);

    // Writes a filled report sheet as a one-sheet workbook.
    static bool ExportReport(const ReportSheet &sheet, const QString &path, QString *error = nullptr);
    // Reads the first sheet of an .xls or .xlsx workbook into a report sheet (texts, joins,
    // widths, heights, alignment and wrap), so a workbook can serve as a template. The sheet
    // is replaced only on success.
    static bool ImportReport(const QString &path, ReportSheet *sheet, QString *error = nullptr);

    // One sheet of a book; the readers fill it. Rows and columns are 1-based.
    struct Range
    {
        int row1 = 0, col1 = 0, row2 = 0, col2 = 0;  // a whole column has rows 0
    };
    struct Picture
    {
        int row = 1, col = 1;
        QString file;
    };
    struct Shape
    {
        enum Kind { Line, Rectangle, Ellipse, Arc, Text } kind = Line;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // points; an arc's bounding rectangle
        double weight = 1.2;                      // line weight in points
        double startX = 0, startY = 0, endX = 0, endY = 0;  // an arc's start and end points
        QString text;
    };
    struct Sheet
    {
        QString name;
        QHash<quint64, QVariant> values;
        QHash<quint64, int> align;  // 1 left, 2 centre, 3 right, 4 justify; + 16 wrap
        QHash<quint64, QString> numFormats;  // "@" text
        QVector<QVector<int>> merges;  // row1, col1, row2, col2
        QHash<int, double> colPixels;
        QHash<int, double> rowPixels;
        QList<int> hiddenRows;
        QList<int> breakRows, breakCols;
        QHash<QString, Range> names;  // by lower-cased name
        QHash<QString, QString> nameSpelling;
        QList<Picture> pictures;
        QList<Shape> shapes;
        double margins[6] = {0.3 * 72, 0.3 * 72, 0.75 * 72, 0.75 * 72, 0.7 * 72, 0.7 * 72};  // header, footer, top, bottom, left, right
        int maxRow = 0, maxCol = 0;
        void Put(int r, int c, const QVariant &v);
    };
    static quint64 Key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

private:
    static constexpr double DefaultColPixels = 64, DefaultRowPixels = 20;
    Sheet *SheetAt(int n);
    const Sheet *SheetAt(int n) const;
    bool Save(QString *error) const;
    void StartNewBook();
    void Format(int SheetNumber, int r1, int c1, int r2, int c2, int code);
    double EdgeX(const Sheet &s, int col) const;
    double EdgeY(const Sheet &s, int row) const;

    int AddShape(int SheetNumber, const Shape &shape);

    bool m_open = false;
    bool m_visible = false;
    bool m_dirty = false;
    bool m_readOnly = false;
    QString m_path;
    QVector<Sheet> m_sheets;
    QString m_error;
};

// Readers behind OpenExcelBook: the sheets of an .xls or .xlsx file, or false with *error.
// A book of more cells (or, .xlsx, shared strings) than maxCells is refused as it streams,
// before they take memory; so is a text that cannot be stored exactly (ImportLimits.h).
bool ReadXlsBook(const QString &path, QVector<clsExcel::Sheet> *sheets, QString *error);
bool ReadXlsxBook(const QString &path, QVector<clsExcel::Sheet> *sheets, QString *error,
                  qint64 maxCells = kMaxImportCells);
