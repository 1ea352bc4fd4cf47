#include "DbAdo.h"
#include "PasswordHash.h"
#include "RefuseWrites.h"
#include "RenameFails.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "frmDocument.h"
#include "mdlSoftParm.h"
#include "RunState.h"
#include "TestDb.h"
#include "mdlDbConn.h"
#include "mdlExchangeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <QtTest>

namespace tst_exchangefile
{
const QString kGroup = QStringLiteral("Pub_CusGroup");
const QString kMain = QStringLiteral("Pub_Customer");
// A tab without a table between two property tables.
const QString kProps = QStringLiteral("Mem_Pay||");

bool Exec(const QString &sql) { return gDbAdo->ExecuteSql(sql); }

// "ID:link" of every row, by ID.
QStringList Rows(const QString &table, const QString &link)
{
    QStringList out;
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select ID, %1 From %2 Order By ID").arg(link, table));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << QStringLiteral("%1:%2").arg(rs->Value(0).toInt()).arg(rs->Value(1).toInt());
    return out;
}

QByteArray Hash(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Two groups (2 under 1), two customers, one payment each; written to an exchange file.
void FillAndExport(TestDb &db, QString *file)
{
    QVERIFY(Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name) Values (1, 0, 'G1', 'G1')")));
    QVERIFY(Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name) Values (2, 1, 'G2', 'G2')")));
    QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 2, 'C1', 'C1')")));
    QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (2, 1, 'C2', 'C2')")));
    QVERIFY(Exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue) Values (1, 1, 10)")));
    QVERIFY(Exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue) Values (2, 2, 20)")));
    *file = db.Path(QStringLiteral("客户.mdb"));
    QCOMPARE(WriteExchangeFile(*gDbAdo, *file, kGroup, kMain, kProps), QString());
    // The account set moves on after the export: its numbering no longer starts where the
    // file's does.
    QVERIFY(Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name) Values (10, 0, 'G10', 'G10')")));
    QVERIFY(Exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue) Values (5, 2, 30)")));
}

class TestExchangeFile : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Reading a file back appends its rows under new numbers that keep every link (group
    // parents, customer groups, payment owners), reports the counts, and never changes
    // the file: a second import of the same file does the same again.
    void roundTrip_data() { TestDb::AddKinds(); }
    void roundTrip()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QString file;
        FillAndExport(db, &file);
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = Hash(file);
        // Written again where it cannot take its name: the file there stays byte for byte,
        // the reason is said, nothing is left beside.
        {
            const RenameFails fails;
            const QString why = WriteExchangeFile(*gDbAdo, file, kGroup, kMain, kProps);
            QVERIFY2(why.startsWith(QStringLiteral("不能写入文件【%1】").arg(file)) && why.contains(QStringLiteral("磁盘读写出错")),
                     qPrintable(why));
        }
        QCOMPARE(Hash(file), before);
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".~")), QStringList{});

        ExchangeImportResult res = ImportExchangeRows(file, *gDbAdo, kGroup, kMain, kProps);
        QCOMPARE(res.error, QString());
        QCOMPARE(res.counts, (QList<QPair<QString, int>>{{kGroup, 2}, {kMain, 2}, {QStringLiteral("Mem_Pay"), 2}}));
        QCOMPARE(Rows(kGroup, QStringLiteral("ParentID")), (QStringList{"0:-1", "1:0", "2:1", "10:0", "11:0", "12:11"}));
        QCOMPARE(Rows(kMain, QStringLiteral("GroupID")), (QStringList{"1:2", "2:1", "3:12", "4:11"}));
        QCOMPARE(Rows(QStringLiteral("Mem_Pay"), QStringLiteral("ObjID")),
                 (QStringList{"1:1", "2:2", "5:2", "6:3", "7:4"}));
        QCOMPARE(Hash(file), before);

        // Without the group table the customers keep the groups they name.
        res = ImportExchangeRows(file, *gDbAdo, QString(), kMain, kProps);
        QCOMPARE(res.error, QString());
        QCOMPARE(Rows(kMain, QStringLiteral("GroupID")).mid(4), (QStringList{"5:2", "6:1"}));
        QCOMPARE(Rows(QStringLiteral("Mem_Pay"), QStringLiteral("ObjID")).mid(5), (QStringList{"8:5", "9:6"}));
        QCOMPARE(Hash(file), before);
    }

    // A row the account set refuses undoes the whole import.
    void failureImportsNothing_data() { TestDb::AddKinds(); }
    void failureImportsNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QString file;
        FillAndExport(db, &file);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(RefuseWrites(*gDbAdo, QStringLiteral("Mem_Pay"), QStringLiteral("INSERT"), QStringLiteral("NEW.ID = 7")));
        const ExchangeImportResult res = ImportExchangeRows(file, *gDbAdo, kGroup, kMain, kProps);
        QVERIFY(!res.error.isEmpty());
        QVERIFY(res.counts.isEmpty());
        QCOMPARE(Rows(kGroup, QStringLiteral("ParentID")).size(), 4);
        QCOMPARE(Rows(kMain, QStringLiteral("GroupID")).size(), 2);
        QCOMPARE(Rows(QStringLiteral("Mem_Pay"), QStringLiteral("ObjID")).size(), 3);
    }

    // A file is data: what the server would refuse is refused on either engine, before
    // anything is written, naming the table, the record and the field: text or a number out
    // of range in a number field, text in a date field, a text that cannot be stored exactly,
    // groups whose parents lead back to themselves.
    void refusedFileValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("reason");
        const QList<QPair<const char *, int>> kinds{{"sqlite", int(TestDb::Local)}, {"postgres", int(TestDb::Server)}};
        for (const auto &engineKind : kinds) {
            const char *engine = engineKind.first;
            const int kind = engineKind.second;
            auto row = [&](const char *what, const char *change, const QStringList &reason) {
                QTest::addRow("%s %s", what, engine) << kind << QString::fromUtf8(change) << reason;
            };
            row("text in money", "Update Mem_Pay Set JFValue = 'abc' Where ID = 2", {"Mem_Pay", "ID 为 2", "JFValue"});
            row("money out of range", "Update Mem_Pay Set JFValue = 1e308 Where ID = 2", {"Mem_Pay", "ID 为 2", "JFValue"});
            row("infinite money", "Update Mem_Pay Set JFValue = 9e999 Where ID = 2", {"Mem_Pay", "ID 为 2", "JFValue"});
            row("text in a link", "Update Pub_Customer Set GroupID = 'G1' Where ID = 1", {"Pub_Customer", "ID 为 1", "GroupID"});
            row("text in a date", "Update Mem_Pay Set PayDate = 'abc' Where ID = 2", {"Mem_Pay", "ID 为 2", "PayDate"});
            row("NUL in a name", "Update Pub_Customer Set Name = 'a' || char(0) || 'b' Where ID = 1",
                {"Pub_Customer", "ID 为 1", "Name", "NUL"});
            row("lone surrogate", "Update Pub_Customer Set Name = CAST(X'61EDA080' AS TEXT) Where ID = 2",
                {"Pub_Customer", "ID 为 2", "Name", "UTF-8"});
            row("group cycle", "Update Pub_CusGroup Set ParentID = 2 Where ID = 1", {"Pub_CusGroup", "成环"});
            row("group its own parent", "Update Pub_CusGroup Set ParentID = 2 Where ID = 2", {"Pub_CusGroup", "成环"});
        }
    }
    void refusedFileValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(QStringList, reason);
        TESTDB_OPEN(db, kind);
        QString file;
        FillAndExport(db, &file);
        if (QTest::currentTestFailed())
            return;
        // The file is forged on a plain connection: the program's own connections refuse most
        // of these values, but a file from outside may hold anything.
        {
            bool changed = false;
            QString why;
            {
                QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("forge"));
                plain.setDatabaseName(file);
                QSqlQuery q(plain);
                changed = plain.open() && q.exec(change);
                why = q.lastError().text();
                plain.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("forge"));
            QVERIFY2(changed, qPrintable(why));
        }
        const ExchangeImportResult res = ImportExchangeRows(file, *gDbAdo, kGroup, kMain, kProps);
        for (const QString &r : reason)
            QVERIFY2(res.error.contains(r), qPrintable(res.error));
        QVERIFY(res.counts.isEmpty());
        QCOMPARE(Rows(kGroup, QStringLiteral("ParentID")).size(), 4);
        QCOMPARE(Rows(kMain, QStringLiteral("GroupID")).size(), 2);
        QCOMPARE(Rows(QStringLiteral("Mem_Pay"), QStringLiteral("ObjID")).size(), 3);
    }

    // A time the file holds with fractions of a second comes in to the second (cut), as text
    // or as a date serial number.
    void fileTimesKeptToTheSecond_data() { TestDb::AddKinds(); }
    void fileTimesKeptToTheSecond()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QString file;
        FillAndExport(db, &file);
        if (QTest::currentTestFailed())
            return;
        {
            // Written as another program may (the program's own connection refuses them).
            QSqlDatabase f = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            f.setDatabaseName(file);
            QVERIFY(f.open());
            QVERIFY(QSqlQuery(f).exec("Update Mem_Pay Set PayDate = '2026-12-15 10:11:12.999' Where ID = 1"));
            QVERIFY(QSqlQuery(f).exec("Update Mem_Pay Set PayDate = '2026-12-15 10:11:13' Where ID = 2"));
            // A date serial number: 23:59:59.9 on 31 December.
            QVERIFY(QSqlQuery(f).exec("Insert Into Mem_Pay (ID, ObjID, JFValue, PayDate) Values (3, 2, 40, 46387.9999988426)"));
            f.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        const ExchangeImportResult res = ImportExchangeRows(file, *gDbAdo, kGroup, kMain, kProps);
        QCOMPARE(res.error, QString());
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select PayDate From Mem_Pay Where ID > 5 Order By ID"));
        QVERIFY(rs);
        QList<QDateTime> stored;
        for (; !rs->Eof(); rs->MoveNext())
            stored << rs->Value(0).toDateTime();
        QCOMPARE(stored, (QList<QDateTime>{QDateTime(QDate(2026, 12, 15), QTime(10, 11, 12)),
                                           QDateTime(QDate(2026, 12, 15), QTime(10, 11, 13)),
                                           QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))}));
    }

    // The command says what it does; Cancel imports nothing, OK reports the counts. A file
    // that is not an exchange file is refused.
    void command_data() { TestDb::AddKinds(); }
    void command()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QString file;
        FillAndExport(db, &file);
        if (QTest::currentTestFailed())
            return;
        db.msg.Answer(MsgService::Cancel);
        ProcImportTable(nullptr, kGroup, kMain, kProps, file);
        QVERIFY(db.msg.LastText().contains(QStringLiteral("现有记录不会删除")));
        QCOMPARE(Rows(kMain, QStringLiteral("GroupID")).size(), 2);

        db.msg.Answer(MsgService::OK);
        ProcImportTable(nullptr, kGroup, kMain, kProps, file);
        QVERIFY2(db.msg.LastText().startsWith(QStringLiteral("导入完成！")), qPrintable(db.msg.LastText()));
        QVERIFY(db.msg.LastText().contains(QStringLiteral("Pub_Customer：2 条")));

        const QString junk = db.Path(QStringLiteral("junk.mdb"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        db.msg.Answer(MsgService::OK);
        ProcImportTable(nullptr, kGroup, kMain, kProps, junk);
        QVERIFY(db.msg.LastText().contains(QStringLiteral("不是有效的mdb文件，无法导入！")));
        QCOMPARE(Rows(kMain, QStringLiteral("GroupID")).size(), 4);
    }

    // The members' window writes its tables (main and property tables) into the file.
    void documentWindowExports_data() { TestDb::AddKinds(); }
    void documentWindowExports()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        InitSoftName();
        QVERIFY(Exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (7, 'M7', 'A')")));
        RegisterDocumentOpeners();
        QWidget *w = gOpeners().documents.Document(3, nullptr);
        QVERIFY(qobject_cast<frmDocument *>(w));
        const QString target = db.Path(QStringLiteral("会员.mdb"));
        QString why;
        QVERIFY2(ExportExchangeFile(w, target, &why), qPrintable(why));
        w->close();
        delete w;
        DbAdo file;
        file.SetDataSource(target);
        file.SetPassword(QString::fromLatin1(kAccountFilePassword));
        QVERIFY(file.OpenConnection());
        RecordsetPtr rs = file.OpenRecordset(QStringLiteral("Select Code From Member"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("M7"));
    }

    // Member card PINs are hashed as they go into a file and as they come back from one: a
    // PIN the set still holds as typed leaves as its hash, a file of an earlier version with
    // PINs as typed arrives hashed, each exactly as it was (blanks kept), and a hash or no
    // PIN stays as it is.
    void memberPinsHashedBothWays_data() { TestDb::AddKinds(); }
    void memberPinsHashedBothWays()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString hashed = StoredMemberPin(QStringLiteral("55"));
        const QStringList pins{QStringLiteral("Ab1"), QStringLiteral("   "), QStringLiteral(" 12 "), hashed, QString()};
        for (int i = 0; i < pins.size(); ++i)
            QVERIFY(gDbAdo->ExecuteSqlParams(QStringLiteral("Insert Into Member (ID, Code, Name, Pwd) Values (?, ?, 'm', ?)"),
                                             {i + 1, QStringLiteral("M%1").arg(i + 1), pins.at(i).isNull() ? QVariant() : QVariant(pins.at(i))}));
        const QString target = db.Path(QStringLiteral("会员.mdb"));
        QCOMPARE(WriteExchangeFile(*gDbAdo, target, QString(), QStringLiteral("Member"), QString()), QString());
        DbAdo file;
        file.SetDataSource(target);
        file.SetPassword(QString::fromLatin1(kAccountFilePassword));
        QVERIFY(file.OpenConnection());
        auto pinsOf = [](DbAdo &d, int from) {
            QStringList out;
            RecordsetPtr rs = d.OpenRecordsetParams(QStringLiteral("Select Pwd From Member Where ID>=? Order By ID"), {from});
            for (; rs && !rs->Eof(); rs->MoveNext())
                out << rs->Value(0).toString();
            return out;
        };
        auto check = [&](const QStringList &got) {
            QCOMPARE(got.size(), pins.size());
            for (int i = 0; i < pins.size(); ++i) {
                const QString want = pins.at(i) == hashed ? QStringLiteral("55") : pins.at(i);
                QVERIFY2(want.isEmpty() ? got.at(i).isEmpty() : IsMemberPinHash(got.at(i)) && MemberPinMatches(got.at(i), want),
                         qPrintable(got.at(i)));
            }
            QVERIFY(!MemberPinMatches(got.at(2), QStringLiteral("12")));
            QCOMPARE(got.at(3), hashed);
        };
        check(pinsOf(file, 1));
        // The set itself is not changed by writing the file.
        QCOMPARE(pinsOf(*gDbAdo, 1).value(0), QStringLiteral("Ab1"));

        // An earlier version's file holds its PINs as typed.
        for (int i = 0; i < 3; ++i)
            QVERIFY(file.ExecuteSqlParams(QStringLiteral("Update Member Set Pwd=? Where ID=?"), {pins.at(i), i + 1}));
        file.CloseConnection();
        const ExchangeImportResult res = ImportExchangeRows(target, *gDbAdo, QString(), QStringLiteral("Member"), QString());
        QCOMPARE(res.error, QString());
        QCOMPARE(res.counts, (QList<QPair<QString, int>>{{QStringLiteral("Member"), 5}}));
        check(pinsOf(*gDbAdo, 6));
    }

    // Only document windows export an exchange file; no file is left behind otherwise.
    void otherWindowRefused_data() { TestDb::AddKinds(); }
    void otherWindowRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QWidget other;
        QString why = QStringLiteral("x");
        const QString target = db.Path(QStringLiteral("x.mdb"));
        QVERIFY(!ExportExchangeFile(&other, target, &why));
        QVERIFY(why.isEmpty());
        QCOMPARE(db.msg.LastText(), QStringLiteral("当前窗体的内容不支持导出到Access 操作！"));
        QVERIFY(!QFile::exists(target));
    }
};

SPADESK_TEST_MAIN(TestExchangeFile)
} // namespace tst_exchangefile
#include "tst_exchangefile.moc"
