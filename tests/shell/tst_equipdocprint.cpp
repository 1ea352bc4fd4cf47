// Equipment documents printed from their forms on the shipped templates: a repair or an
// inspection plan opened for an equipment names that equipment on paper.

#include "DbAdo.h"
#include "RunState.h"
#include "ShippedPrintFixture.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "dlgInputEx.h"
#include "mdlDbSys.h"
#include "mdlDoc.h"

#include <QtTest>

namespace tst_equipdocprint
{
using namespace ShippedPrint;

class TestEquipDocPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { Reset(); }

    // A repair, plan or running record of an equipment prints which equipment it is about.
    void equipmentDocumentsNameTheirEquipment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QString>("table");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "local" : "server";
            QTest::addRow("%s repair", k) << kind << 6003 << QStringLiteral("Equip_WX");
            QTest::addRow("%s inspection plan", k) << kind << 6025 << QStringLiteral("Equip_JYJH");
        }
    }
    void equipmentDocumentsNameTheirEquipment()
    {
        QFETCH(int, kind);
        QFETCH(int, gridType);
        QFETCH(QString, table);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        QVERIFY(env.Db()->ExecuteSql("Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '锅炉一号')"));
        bool ran = false;
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            ran = true;
            dlg.RunCommand(QStringLiteral("printdirect"));
            dlg.RunCommand(QStringLiteral("Cancel"));
        });
        RecordFormRequest r;
        r.operType = 2;
        r.groupId = 1;
        r.gridType = gridType;
        r.table = table;
        ObjectAddEdit(r);
        SetInputDialogRunner(nullptr);
        QVERIFY(ran);
        QCOMPARE(printed().size(), 1);
        const QString page = printed().cbegin().value();
        QVERIFY2(page.contains(QStringLiteral("设备：")) && page.contains(QStringLiteral("锅炉一号")), qPrintable(page));
        QVERIFY2(unknownNames().isEmpty(), qPrintable(unknownNames().join(QLatin1Char('\n'))));
    }
};

SPADESK_TEST_MAIN(TestEquipDocPrint)
} // namespace tst_equipdocprint
#include "tst_equipdocprint.moc"
