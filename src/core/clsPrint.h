#pragma once
// The printer list and the printer the program prints on. The program never changes the
// system's default printer: "making a printer the default" keeps it as the printer of the
// program's own print jobs (ProgramPrinterName), which the print paths hand to QPrinter.
// A caller that prints on a chosen printer reads the current one with GetDftPrintName,
// switches with SetPrinterAsDefault, prints and switches back; releasing the object switches
// back to the printer its last GetDftPrintName read.

#include <QString>
#include <QStringList>
#include <memory>

class QComboBox;
class QPrinter;

// Where the installed printers come from: QPrinterInfo unless a test installs a list.
class PrinterSource
{
public:
    virtual ~PrinterSource() = default;
    virtual QStringList PrinterNames() const = 0;
    virtual QString SystemDefaultName() const = 0;
};

class clsPrint
{
public:
    QString mstrPrintList;  // free for the caller

    clsPrint() = default;
    ~clsPrint();
    clsPrint(const clsPrint &) = delete;
    clsPrint &operator=(const clsPrint &) = delete;

    // Makes the installed printer the program's printer; false for an empty or unknown name.
    bool SetDefaultPrinter(const QString &DeviceName);
    // True without change when the name is this object's current printer; otherwise as
    // SetDefaultPrinter.
    bool SetPrinterAsDefault(const QString &DeviceName);
    // The program's printer (the system default unless switched); kept as this object's
    // current printer and as the printer to restore.
    QString GetDftPrintName();
    // Fills the box with the printers and selects the current one (the last equal item).
    void LoadCmbPrint(QComboBox *cmbBox);
    // The printer names, each followed by "|", then one more "|".
    QString GetCmbListString();
    // Fills the box from a zero-separated name list; blank names are skipped.
    void ParseComboxEx(QComboBox *cmbBox, const QString &buffer);

    // The printer the program's print jobs go to; empty while the system default is used.
    static QString ProgramPrinterName();
    // Points a printer at the program's printer (leaves it alone while that is the default).
    static void ApplyProgramPrinter(QPrinter &printer);
    // Tests install a source (the caller keeps ownership); nullptr returns to QPrinterInfo.
    // Installing a source also forgets a switched program printer.
    static void SetPrinterSource(const PrinterSource *source);

private:
    QString m_current;
    QString m_restore;
};
