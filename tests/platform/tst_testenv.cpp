// A test case's installation folder is the shipped one whatever the test case before it did
// to its own: the folder a finished test case leaves is used again only once everything it
// changed, added, removed or put a link in place of is as shipped again.

#include "TestEnv.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace tst_testenv
{
// Every entry below root: its path, and a file's bytes and permissions.
QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        const QString rel = QDir(root).relativeFilePath(path);
        if (fi.isSymLink()) {
            out.insert(rel, "link");
        } else if (fi.isDir()) {
            out.insert(rel, "dir");
        } else {
            QFile f(path);
            out.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() + QByteArray::number(int(fi.permissions()))
                                                        : QByteArray("unreadable"));
        }
    }
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

class TestTestEnv : public QObject
{
    Q_OBJECT

private:
    QString m_shipped;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A small installation of its own, so that every kind of entry is there to change.
        QVERIFY(m_dir.isValid());
        m_shipped = m_dir.filePath(QStringLiteral("shipped"));
        QVERIFY(QDir().mkpath(m_shipped + QStringLiteral("/db/reference")));
        writeFile(m_shipped + QStringLiteral("/zqcfg.sys"), QByteArray(4096, 'c'));
        writeFile(m_shipped + QStringLiteral("/tmpzq.sys"), QByteArray(8192, 't'));
        writeFile(m_shipped + QStringLiteral("/db/databases.txt"), "databases");
        writeFile(m_shipped + QStringLiteral("/db/reference/old.sys"), QByteArray(2048, 'r'));
        qputenv("SPADESK_DATA_DIR", QFile::encodeName(m_shipped));
    }

    void nextTestCaseFindsTheShippedFolder_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("nothing") << 0;
        QTest::newRow("a file written in place, same size") << 1;
        QTest::newRow("a file removed") << 2;
        QTest::newRow("a file and a folder added") << 3;
        QTest::newRow("a file made read-only") << 4;
        QTest::newRow("a folder put under another name") << 5;
        QTest::newRow("a folder replaced by a link") << 6;
        QTest::newRow("the whole folder moved and a link left in its place") << 7;
        QTest::newRow("a file left open") << 8;
    }
    void nextTestCaseFindsTheShippedFolder()
    {
        QFETCH(int, change);
        const QMap<QString, QByteArray> shipped = tree(m_shipped);
        QFile open;
        {
            TestEnv env;
            QCOMPARE(tree(env.DataFolder()), shipped);
            const QString data = env.DataFolder();
            switch (change) {
            case 1: {
                QFile f(data + QStringLiteral("/zqcfg.sys"));
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.seek(100);
                f.write("changed");  // at once: the same tick of the file clock as the copy
                break;
            }
            case 2:
                QVERIFY(QFile::remove(data + QStringLiteral("/db/reference/old.sys")));
                break;
            case 3:
                writeFile(data + QStringLiteral("/db/.users"), "lock");
                QVERIFY(QDir().mkpath(data + QStringLiteral("/Work/deep")));
                writeFile(data + QStringLiteral("/Work/deep/set.sys"), "set");
                break;
            case 4:
                QVERIFY(QFile::setPermissions(data + QStringLiteral("/tmpzq.sys"), QFile::ReadOwner));
                break;
            case 5:
                QVERIFY(QDir().rename(data + QStringLiteral("/db"), data + QStringLiteral("/db.away")));
                break;
            case 6:
                QVERIFY(QDir(data + QStringLiteral("/db/reference")).removeRecursively());
                QVERIFY(QFile::link(m_shipped + QStringLiteral("/db/reference"), data + QStringLiteral("/db/reference")));
                break;
            case 7:
                QVERIFY(QDir().rename(data, env.Path(QStringLiteral("bin/Data"))));
                QVERIFY(QFile::link(env.Path(QStringLiteral("bin/Data")), data));
                break;
            case 8:
                open.setFileName(data + QStringLiteral("/zqcfg.sys"));
                QVERIFY(open.open(QIODevice::ReadWrite));
                break;
            }
        }
        if (open.isOpen()) {
            open.write("written after its test case ended");
            open.close();
        }
        for (int round = 0; round < 2; ++round) {
            TestEnv env;
            QCOMPARE(tree(env.DataFolder()), shipped);
        }
        // Nothing of it reached the shipped folder.
        QCOMPARE(tree(m_shipped), shipped);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestTestEnv)
} // namespace tst_testenv
#include "tst_testenv.moc"
