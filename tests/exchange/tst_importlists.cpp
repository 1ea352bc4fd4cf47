// Every list's own table taking imported rows, on each engine: rows holding a value for each
// field the table has go in whole, under the group their name picks or the one chosen, and
// read back as written. Writing rows: tst_importwriter.cpp.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "ImportWriterTest.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "FieldConv.h"
#include "WindowOpeners.h"
#include "clsExcel.h"
#include "dlgImpData.h"
#include "frmDocument.h"
#include "mdlImpData.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_importlists
{
using namespace ImportWriterTest;

class TestImportLists : public QObject
{
    Q_OBJECT
private slots:

    // Every list's own table (one with both a group's ID and its name): rows holding a value
    // for each field the table has go in whole, under the group their name picks or the one
    // chosen, and read back as written on either engine.
    void eachList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("groups");
        const std::pair<const char *, const char *> lists[] = {
            {"Pub_CJB", "Pub_CJGroup"},      {"Member", "Mem_Group"},         {"Pub_Customer", "Pub_CusGroup"},
            {"Pub_Vender", "Pub_VenGroup"},  {"RS_Employee", "RS_EmpGroup"},  {"EquipMent", "Equip_Group"},
            {"HTB", "HT_Group"},             {"Hotel", "Hotel_Group"},        {"YL_JS", "YL_JSGroup"}};
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            for (const auto &[table, groups] : lists)
                QTest::addRow("%s %s", kind == TestDb::Local ? "sqlite" : "postgres", table)
                    << kind << QString::fromLatin1(table) << QString::fromLatin1(groups);
        }
    }
    void eachList()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, groups);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into ") + groups
                                        + QStringLiteral(" (ID, ParentID, OrderNo, Code, Name) Values (901, 0, 901, 'IMPG', ?)"),
                                    {QStringLiteral("导入组")}));
        const RecordsetPtr shape = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
        QVERIFY(shape);
        // A cell for every field but those the import fills itself; numbers whole, so that an
        // integer field holds them as they are.
        QStringList keys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GroupName")};
        QList<int> kinds{0, 0, 0};
        for (int i = 0; i < shape->FieldCount(); ++i) {
            const QString f = shape->FieldName(i);
            if (!QStringList{"id", "objid", "groupid", "code", "name", "groupname"}.contains(f.toLower())) {
                keys << f;
                kinds << GetFieldKind(shape->FieldType(i));
            }
        }
        auto rowsFrom = [&](int first, const QString &group) {
            QList<QStringList> rows;
            for (int r = first; r < first + 3; ++r) {
                QStringList cells{QStringLiteral("IMP%1").arg(r), QStringLiteral("导入%1").arg(r), group};
                for (int c = 3; c < keys.size(); ++c)
                    cells << (kinds[c] == 1   ? QString::number(r * 100 + c)
                              : kinds[c] == 2 ? QStringLiteral("2026-03-%1").arg(r + 1, 2, 10, QLatin1Char('0'))
                              : kinds[c] == 3 ? QStringLiteral("1")
                                              : keys[c] + QString::number(r));
                rows << cells;
            }
            return rows;
        };
        auto readsBack = [&](const QList<QStringList> &rows, int group) {
            for (const QStringList &cells : rows) {
                const RecordsetPtr rs =
                    db.OpenRecordsetParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?"), {cells[0]});
                QVERIFY(rs && !rs->Eof());
                QCOMPARE(Vb::CStr(rs->Value(QStringLiteral("Name"))), cells[1]);
                QCOMPARE(Vb::CLng(rs->Value(QStringLiteral("GroupID"))), group);
                for (int c = 3; c < keys.size(); ++c) {
                    const QVariant v = rs->Value(keys[c]);
                    const QString got = kinds[c] == 1   ? QString::number(v.toDouble())
                                        : kinds[c] == 2 ? v.toDateTime().date().toString(Qt::ISODate)
                                        : kinds[c] == 3 ? QString::number(int(v.toBool()))
                                                        : Vb::CStr(v);
                    // A member card's PIN is stored as its hash.
                    if (table.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0
                        && keys[c].compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0) {
                        QVERIFY2(IsMemberPinHash(got) && MemberPinMatches(got, cells[c]), qPrintable(got));
                        continue;
                    }
                    QVERIFY2(got == cells[c], qPrintable(keys[c] + QStringLiteral(": ") + got + QStringLiteral(" != ") + cells[c]));
                }
            }
        };

        FlexGrid g;
        const QList<QStringList> named = rowsFrom(1, QStringLiteral("导入组"));
        fill(g, keys, named);
        ImportWriteOptions o;
        o.autoGroup = true;
        o.groupTable = groups;
        ImportWriteResult r = WriteImportRows(db, table, g, dataRows(g), o);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QVERIFY2(r.saved == 3 && r.refused == 0, qPrintable(ImportSummary(r)));
        readsBack(named, 901);

        FlexGrid c;
        const QList<QStringList> chosen = rowsFrom(4, QString());
        fill(c, keys, chosen);
        o.autoGroup = false;
        o.groupId = 901;
        r = WriteImportRows(db, table, c, dataRows(c), o);
        QVERIFY2(r.saved == 3 && r.refused == 0, qPrintable(ImportSummary(r)));
        readsBack(chosen, 901);
    }
};

SPADESK_TEST_MAIN(TestImportLists)
} // namespace tst_importlists
#include "tst_importlists.moc"
