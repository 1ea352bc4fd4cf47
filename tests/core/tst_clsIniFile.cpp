// clsIniFile: the profile-string rules on a real file.

#include "RunState.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "clsIniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <memory>

namespace tst_clsIniFile
{
class TstClsIniFile : public QObject
{
    Q_OBJECT

private:
    // Built anew in init and released in cleanup, which Qt Test calls even after a failed check,
    // so no settings file passes from one test function to the next.
    std::unique_ptr<TestEnv> env;
    QString file;

    void writeFile(const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Returns the raw bytes, so line ends and encoding are compared exactly. A missing file gives
    // an empty array.
    QByteArray fileBytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        ResetRunState();
        env = std::make_unique<TestEnv>();
        file = env->ProgramFolder() + QStringLiteral("/SysInfo.ini");
    }
    void cleanup() { env.reset(); }

    // Without a file the default is not used: ReadStringEx gives an empty string, not the "1"
    // passed in, and the reason is left in ErrorMsg.
    void noFileSet()
    {
        clsIniFile ini;
        QCOMPARE(ini.ReadStringEx(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("1")), QVariant(QString()));
        QCOMPARE(ini.ErrorMsg, QStringLiteral("没有指定 INI 文件"));
        QCOMPARE(ini.ReadString(QStringLiteral("SysInfo"), QStringLiteral("RunInfo")), QString());
        QVERIFY(!ini.WriteString(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("1")));
        // An empty path counts as no file, even with the second argument set to true.
        ini.SpecifyIni(QString(), true);
        QVERIFY(!ini.WriteString(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("1")));
        QCOMPARE(ini.ErrorMsg, QStringLiteral("没有指定 INI 文件"));
    }

    void specifyIniTrimsBlanks()
    {
        clsIniFile ini;
        ini.SpecifyIni(QStringLiteral("  ") + file + QStringLiteral(" "), true);
        QCOMPARE(ini.FilePath(), file);
        QVERIFY(ini.Force());
        QVERIFY(ini.WriteString(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("1")));
        QCOMPARE(ini.ErrorMsg, QString());
        // The file did not exist before, so the first write creates it, with the section header
        // and CR LF line ends.
        QCOMPARE(fileBytes(), QByteArray("[SysInfo]\r\nRunInfo=1\r\n"));
    }

    // Each row is one key read in three ways. ReadStringEx falls back on its default for an empty
    // value as well as for a missing key; ReadInt gives 0 for both, and only its message tells
    // them apart.
    void reads_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("readStringEx");  // default "dft"
        QTest::addColumn<QString>("readString");
        QTest::addColumn<int>("readInt");
        QTest::addColumn<QString>("errorMsg");        // after ReadInt
        QTest::newRow("missing key") << "nokey" << QVariant("dft") << "" << 0 << "不能读取";
        QTest::newRow("empty value") << "empty" << QVariant("dft") << "" << 0 << "";
        // A stored 0 is a value and must not be mistaken for an empty one, which would give the
        // default.
        QTest::newRow("zero") << "zero" << QVariant("0") << "0" << 0 << "";
        QTest::newRow("seven, other letter case") << "SEVEN" << QVariant("7") << "7" << 7 << "";
        QTest::newRow("blanks around") << "padded" << QVariant("a b") << "a b" << 0 << "";
        // ReadInt takes the number at the start of the text, sign included, and ignores the rest;
        // text without a leading number gives 0 and no message.
        QTest::newRow("leading number") << "lead" << QVariant("-12abc") << "-12abc" << -12 << "";
        // The quotes are removed in both cases. ReadString keeps the blanks they protected, while
        // ReadStringEx trims them too.
        QTest::newRow("quoted") << "quoted" << QVariant("x") << " x " << 0 << "";
        QTest::newRow("chinese") << "name" << QVariant("浴足中心") << "浴足中心" << 0 << "";
        QTest::newRow("first of two keys") << "dup" << QVariant("first") << "first" << 0 << "";
        // The search ends with the section: a key that stands under [Other] is missing from
        // SysInfo.
        QTest::newRow("only in a later section") << "other" << QVariant("dft") << "" << 0 << "不能读取";
    }
    void reads()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, readStringEx);
        QFETCH(QString, readString);
        QFETCH(int, readInt);
        QFETCH(QString, errorMsg);
        // The section is in small letters here but asked for as SysInfo and SYSINFO, so each row
        // also checks that section names ignore letter case. The escaped bytes are the UTF-8 text
        // of the chinese row.
        writeFile("; comment\r\n[sysinfo]\r\nempty=\r\nzero=0\r\nseven = 7\r\npadded=  a b  \r\nlead=-12abc\r\n"
                  "quoted=\" x \"\r\nname=\xE6\xB5\xB4\xE8\xB6\xB3\xE4\xB8\xAD\xE5\xBF\x83\r\ndup=first\r\ndup=second\r\n"
                  "[Other]\r\nother=1\r\n");
        clsIniFile ini;
        ini.SpecifyIni(file, true);
        QCOMPARE(ini.ReadStringEx(QStringLiteral("SysInfo"), key, QStringLiteral("dft")), readStringEx);
        QCOMPARE(ini.ReadString(QStringLiteral("SYSINFO"), key), readString);
        // Has to be checked before ReadInt, which sets ErrorMsg anew. A missing key is no error
        // for ReadString, but it is one for ReadInt.
        QCOMPARE(ini.ErrorMsg, QString());
        QCOMPARE(ini.ReadInt(QStringLiteral("SysInfo"), key), readInt);
        QCOMPARE(ini.ErrorMsg, errorMsg);
    }

    // The path is set but no file is ever written. The default 0 comes back from ReadStringEx, and
    // the 0 from ReadInt differs from a stored zero only by its message.
    void missingFileGivesDefaultAsItIs()
    {
        clsIniFile ini;
        ini.SpecifyIni(file);
        QCOMPARE(ini.ReadStringEx(QStringLiteral("Color"), QStringLiteral("ForeColor"), 0), QVariant(0));
        QCOMPARE(ini.ReadInt(QStringLiteral("Color"), QStringLiteral("ForeColor")), 0);
        QCOMPARE(ini.ErrorMsg, QStringLiteral("不能读取"));
    }

    void longValuesAreCutToTheBuffers()
    {
        // Both texts are 600 bytes in UTF-8, beyond the limits of both calls: 511 bytes for
        // ReadStringEx and 255 for ReadString.
        const QString ascii(600, QLatin1Char('x'));
        const QString chinese = QString(200, QChar(0x6D74));  // 3 bytes each in UTF-8
        clsIniFile ini;
        ini.SpecifyIni(file, true);
        QVERIFY(ini.WriteString(QStringLiteral("S"), QStringLiteral("a"), ascii));
        QVERIFY(ini.WriteString(QStringLiteral("S"), QStringLiteral("c"), chinese));
        QCOMPARE(ini.ReadStringEx(QStringLiteral("S"), QStringLiteral("a")).toString(), QString(511, QLatin1Char('x')));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("a")), QString(255, QLatin1Char('x')));
        // Never half a character: 511 bytes hold 170 of them, 255 bytes 85.
        QCOMPARE(ini.ReadStringEx(QStringLiteral("S"), QStringLiteral("c")).toString(), QString(170, QChar(0x6D74)));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("c")), QString(85, QChar(0x6D74)));
    }

    void writesKeepTheRestOfTheFile()
    {
        writeFile("; top\r\n[DBSet]\r\nDBType=0\r\nDBSource=127.0.0.1\r\n\r\n[SysInfo]\r\nRunInfo=1\r\n");
        clsIniFile ini;
        ini.SpecifyIni(file, true);
        // Section and key are found in any letter case. The section header keeps its spelling, but
        // the key line is replaced whole and takes the caller's DBSOURCE.
        QVERIFY(ini.WriteString(QStringLiteral("dbset"), QStringLiteral("DBSOURCE"), QStringLiteral("srv")));
        // A new key goes behind the last key of its section, ahead of the blank line that
        // separates it from the next one.
        QVERIFY(ini.WriteString(QStringLiteral("DBSet"), QStringLiteral("DBUser"), QStringLiteral("sa")));
        // A new section goes to the end of the file, with a blank line put in front of it.
        QVERIFY(ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("Layout"), QStringLiteral("甲")));
        QCOMPARE(fileBytes(), QByteArray("; top\r\n[DBSet]\r\nDBType=0\r\nDBSOURCE=srv\r\nDBUser=sa\r\n\r\n"
                                         "[SysInfo]\r\nRunInfo=1\r\n\r\n[ToolBar]\r\nLayout=\xE7\x94\xB2\r\n"));
        QCOMPARE(ini.ReadString(QStringLiteral("DBSet"), QStringLiteral("DBSource")), QStringLiteral("srv"));
    }

    void failedWriteKeepsTheFile()
    {
        clsIniFile ini;
        // The folders in this path do not exist and a write does not create them, so it fails and
        // leaves no file.
        ini.SpecifyIni(env->Path(QStringLiteral("missing/folder/Config.ini")), true);
        QVERIFY(!ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        QCOMPARE(ini.ErrorMsg, QStringLiteral("写入失败"));
        QVERIFY(!QFile::exists(ini.FilePath()));
    }

    void readsSeeTheFileOnDisk()
    {
        // Two objects on one file: what a writes must show in b at once, so b can't go on
        // answering from contents it read earlier.
        clsIniFile a, b;
        a.SpecifyIni(file, true);
        b.SpecifyIni(file, true);
        QVERIFY(a.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1")));
        QCOMPARE(b.ReadInt(QStringLiteral("S"), QStringLiteral("k")), 1);
        QVERIFY(a.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
        QCOMPARE(b.ReadInt(QStringLiteral("S"), QStringLiteral("k")), 2);
        // Changed behind the program's back, even to the same size.
        writeFile("[S]\r\nk=3\r\n");
        QCOMPARE(b.ReadInt(QStringLiteral("S"), QStringLiteral("k")), 3);
        QFile::remove(file);
        // Values read before must not outlive the file: once it is removed, the default is
        // returned.
        QCOMPARE(b.ReadStringEx(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("gone")), QVariant(QStringLiteral("gone")));
    }

    // A huge settings file is read once, not once per key: start-up reads dozens of keys.
    void hugeFileIsParsedOnce()
    {
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 2 + 98 + 2 = 102 bytes a line, about 51 million bytes for 500000 lines. The wanted
            // section comes last, so a read has to get through all of them.
            const QByteArray filler = QByteArray("; ").append(QByteArray(98, 'x')).append("\r\n");
            for (int i = 0; i < 500000; ++i)  // 50 MB of comment lines
                f.write(filler);
            f.write("[SysInfo]\r\nRunInfo=2\r\n");
        }
        clsIniFile ini;
        ini.SpecifyIni(file);
        QElapsedTimer t;
        t.start();
        QCOMPARE(ini.ReadInt(QStringLiteral("SysInfo"), QStringLiteral("RunInfo")), 2);
        // restart returns the time of the first read and starts again from zero, so more covers
        // just the forty later reads. Comparing the two needs no fixed time limit that would
        // depend on the machine.
        const qint64 first = t.restart();
        for (int i = 0; i < 40; ++i)
            QCOMPARE(ini.ReadInt(QStringLiteral("SysInfo"), QStringLiteral("RunInfo")), 2);
        const qint64 more = t.elapsed();
        // Forty more reads of the unchanged file cost less than reading it once.
        QVERIFY2(more < first, qPrintable(QStringLiteral("%1 ms, then %2 ms").arg(first).arg(more)));
    }

    void writesLeaveTheFileToItsOwner()
    {
        writeFile("[DBSet]\r\nDBPwd=x\r\n");
        // Opens the file to group and others first; otherwise the check below could pass without
        // the write having narrowed anything.
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadOther | QFile::ReadGroup);
        clsIniFile ini;
        ini.SpecifyIni(file);
        QVERIFY(ini.WriteString(QStringLiteral("DBSet"), QStringLiteral("DBPwd"), QStringLiteral("y")));
        // Qt may report the current user's rights beside the owner's, so the User bits are masked
        // out before comparing. What remains must be read and write for the owner alone.
        QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        const QString fresh = env->ProgramFolder() + QStringLiteral("/Config.ini");
        // Store is static and works without an object or SpecifyIni. This file is new, so the
        // narrow rights must hold from its creation too, not only after a rewrite.
        QVERIFY(clsIniFile::Store(fresh, QStringLiteral("Login"), QStringLiteral("Pwd"), QStringLiteral("z")));
        QCOMPARE(QFile::permissions(fresh) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }
};

SPADESK_TEST_MAIN(TstClsIniFile)
} // namespace tst_clsIniFile
#include "tst_clsIniFile.moc"
