/*
 * Checks how the program picks its own printer without changing the system default. The chosen
 * name is shared by all clsPrint objects, and an empty name means that the system default is in
 * use. An object that has read the current printer puts it back when it is destroyed, so the tests
 * use inner blocks to control when that happens. Printer names come from a fake source, which lets
 * the tests run without real printers and change the list midway.
 */
#include "RunState.h"
#include "TestMain.h"
#include "clsPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QtTest>

namespace tst_print
{
// Stands in for the installed printers. Both methods return the current field values, so a test
// that edits names or dft changes what the next query sees.
class FakePrinters : public PrinterSource
{
public:
    QStringList names;
    QString dft;
    QStringList PrinterNames() const override { return names; }
    QString SystemDefaultName() const override { return dft; }
};

class TestPrint : public QObject
{
    Q_OBJECT
private:
    FakePrinters printers;

private slots:
    // Runs before each test. The source is passed by address, so it has to be a member that
    // outlives the single test function.
    void init()
    {
        ResetRunState();
        printers.names = {QStringLiteral("HP LaserJet 1020"), QStringLiteral("Fax"), QStringLiteral("厨房打印机")};
        printers.dft = QStringLiteral("HP LaserJet 1020");
        clsPrint::SetPrinterSource(&printers);
    }

    void switchAndSwitchBackAroundAPrintJob()
    {
        clsPrint p;
        const QString saved = p.GetDftPrintName();
        QCOMPARE(saved, QStringLiteral("HP LaserJet 1020"));
        QVERIFY(clsPrint::ProgramPrinterName().isEmpty());

        QVERIFY(p.SetPrinterAsDefault(QStringLiteral("厨房打印机")));
        QCOMPARE(clsPrint::ProgramPrinterName(), QStringLiteral("厨房打印机"));
        // A fresh object reports the switched printer, which shows that the choice is not kept per
        // object.
        QCOMPARE(clsPrint().GetDftPrintName(), QStringLiteral("厨房打印机"));
        // The system default is never touched.
        QCOMPARE(printers.dft, QStringLiteral("HP LaserJet 1020"));

        // Switching back to the system default clears the program's own name instead of storing
        // "HP LaserJet 1020" in it.
        QVERIFY(p.SetPrinterAsDefault(saved));
        QVERIFY(clsPrint::ProgramPrinterName().isEmpty());
    }

    void unknownOrEmptyNameIsRefused()
    {
        clsPrint p;
        p.GetDftPrintName();
        QVERIFY(!p.SetPrinterAsDefault(QStringLiteral("No Such Printer")));
        QVERIFY(!p.SetPrinterAsDefault(QStringLiteral("fax")));  // names compare exactly
        QVERIFY(clsPrint::ProgramPrinterName().isEmpty());
        // The current printer itself needs no switch, even when nothing is installed.
        printers.names.clear();
        // The name equals the current printer, so it is accepted before the now empty list could
        // refuse it.
        QVERIFY(p.SetPrinterAsDefault(QStringLiteral("HP LaserJet 1020")));
    }

    void releaseSwitchesBackOnlyAfterASwitch()
    {
        {
            // This object read the printer but never switched, so its end changes nothing.
            clsPrint p;
            p.GetDftPrintName();
        }
        QVERIFY(clsPrint::ProgramPrinterName().isEmpty());
        {
            clsPrint p;
            QVERIFY(p.SetPrinterAsDefault(QStringLiteral("Fax")));  // no GetDftPrintName: nothing to restore
        }
        QCOMPARE(clsPrint::ProgramPrinterName(), QStringLiteral("Fax"));
        {
            clsPrint p;
            // Reading first saves "Fax". The switch to the kitchen printer then lasts only until
            // the block ends, when "Fax" is put back.
            QCOMPARE(p.GetDftPrintName(), QStringLiteral("Fax"));
            QVERIFY(p.SetPrinterAsDefault(QStringLiteral("厨房打印机")));
        }
        QCOMPARE(clsPrint::ProgramPrinterName(), QStringLiteral("Fax"));
    }

    void listsAndCombos()
    {
        clsPrint p;
        // Each name is followed by "|", and one more "|" closes the list, hence the two at the
        // end.
        QCOMPARE(p.GetCmbListString(), QStringLiteral("HP LaserJet 1020|Fax|厨房打印机||"));

        QComboBox cmb;
        cmb.addItem(QStringLiteral("old"));
        // Loading replaces the old item and selects the system default, so three items remain, not
        // four.
        p.LoadCmbPrint(&cmb);
        QCOMPARE(cmb.count(), 3);
        QCOMPARE(cmb.currentText(), QStringLiteral("HP LaserJet 1020"));

        // Names are separated by a null character and an empty name ends the list. The blanks
        // after the double null are therefore not an item, and nothing is selected.
        p.ParseComboxEx(&cmb, QStringLiteral("A") + QChar(0) + QStringLiteral("B") + QChar(0) + QChar(0) + QStringLiteral("   "));
        QCOMPARE(cmb.count(), 2);
        QCOMPARE(cmb.itemText(1), QStringLiteral("B"));
        QCOMPARE(cmb.currentIndex(), -1);

        // Without a default printer the list is still filled, but no item is selected.
        printers.dft.clear();
        QVERIFY(p.GetDftPrintName().isEmpty());
        p.LoadCmbPrint(&cmb);
        QCOMPARE(cmb.count(), 3);
        QCOMPARE(cmb.currentIndex(), -1);
    }
};

SPADESK_TEST_MAIN(TestPrint)
} // namespace tst_print
#include "tst_print.moc"
