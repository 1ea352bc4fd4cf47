/*
 * Keeps one printer choice for the whole process in g_programPrinter, while each clsPrint object
 * remembers only the name it last saw and the one to go back to. A switch is checked against the
 * installed list, which comes from Qt or from the source set by SetPrinterSource. Destruction
 * undoes a switch only if GetDftPrintName ran first, since that call records the printer to
 * restore.
 */
#include "clsPrint.h"

#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>

namespace
{
class QtPrinterSource : public PrinterSource
{
public:
    QStringList PrinterNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString SystemDefaultName() const override { return QPrinterInfo::defaultPrinterName(); }
};

const PrinterSource *g_source = nullptr;
QString g_programPrinter;  // empty: the system default

const PrinterSource &source()
{
    static const QtPrinterSource qtSource;
    return g_source ? *g_source : qtSource;
}

QStringList printerNames()
{
    QStringList names = source().PrinterNames();
    names.removeAll(QString());
    return names;
}
}

clsPrint::~clsPrint()
{
    // Without an earlier GetDftPrintName the restore name is empty, so this switches nothing and
    // an earlier SetDefaultPrinter stays in force.
    SetPrinterAsDefault(m_restore);
}

bool clsPrint::SetDefaultPrinter(const QString &DeviceName)
{
    if (DeviceName.isEmpty() || !printerNames().contains(DeviceName))
        return false;
    // Following the system default (rather than pinning its current name) lets a later
    // change of the system default reach the program again once it switched back.
    g_programPrinter = DeviceName == source().SystemDefaultName() ? QString() : DeviceName;
    m_current = DeviceName;
    return true;
}

bool clsPrint::SetPrinterAsDefault(const QString &DeviceName)
{
    if (DeviceName == m_current)
        return true;
    return SetDefaultPrinter(DeviceName);
}

QString clsPrint::GetDftPrintName()
{
    QString name = g_programPrinter;
    if (name.isEmpty() || !printerNames().contains(name))
        name = source().SystemDefaultName();
    // Each call moves the restore point: made after a switch, it keeps the switched printer as the
    // one to return to.
    m_restore = name;
    m_current = name;
    return name;
}

void clsPrint::LoadCmbPrint(QComboBox *cmbBox)
{
    const QStringList names = printerNames();
    GetDftPrintName();
    // Printers A and B travel as A, zero, B, zero; the empty piece after the last zero is dropped
    // by the blank check.
    ParseComboxEx(cmbBox, names.isEmpty() ? QString() : names.join(QChar(0)) + QChar(0));
}

QString clsPrint::GetCmbListString()
{
    QString s;
    for (const QString &n : printerNames())
        s += n + QLatin1Char('|');
    return s + QLatin1Char('|');
}

void clsPrint::ParseComboxEx(QComboBox *cmbBox, const QString &buffer)
{
    if (!cmbBox)
        return;
    cmbBox->clear();
    const QStringList parts = buffer.split(QChar(0));
    for (const QString &p : parts) {
        if (!p.trimmed().isEmpty())
            cmbBox->addItem(p);
    }
    // Adding to an empty box selects its first item; only the current printer is selected.
    cmbBox->setCurrentIndex(-1);
    for (int i = 0; i < cmbBox->count(); ++i) {
        if (cmbBox->itemText(i) == m_current)
            cmbBox->setCurrentIndex(i);
    }
}

QString clsPrint::ProgramPrinterName() { return g_programPrinter; }

void clsPrint::ApplyProgramPrinter(QPrinter &printer)
{
    if (!g_programPrinter.isEmpty())
        printer.setPrinterName(g_programPrinter);
}

void clsPrint::SetPrinterSource(const PrinterSource *src)
{
    g_source = src;
    // A name chosen from the previous source need not exist in the new one.
    g_programPrinter.clear();
}
