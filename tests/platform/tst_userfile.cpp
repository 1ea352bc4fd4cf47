#include "FileSizeLimit.h"
#include "OrdinaryUser.h"
#include "RenameFails.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "TestMain.h"
#include "UserFile.h"
#include "clsExcel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_userfile
{
ReportSheet Sheet()
{
    ReportSheet s;
    s.SetText(1, 1, QStringLiteral("消费清单"));
    s.SetText(2, 1, QStringLiteral("桑拿门票"));
    s.SetColWidth(1, 160);
    return s;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void Put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

// What a folder holds, hidden files included: a failed or finished write leaves no temporary
// file beside its target.
QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What a symbolic link's own text says.
QString LinkText(const QString &link)
{
    char named[4096] = {};
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), named, sizeof named - 1);
    return n > 0 ? QFile::decodeName(QByteArray(named, n)) : QString();
}

// Every name under a folder, links listed as links and not followed, each with what it
// names: what a write made or changed beside its target shows here.
QStringList Tree(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        out << QDir(dir).relativeFilePath(fi.filePath()) + (fi.isSymLink() ? QStringLiteral(" -> ") + LinkText(fi.filePath()) : QString());
    }
    out.sort();
    return out;
}

mode_t ModeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(07777);
}

// The three ways a sheet reaches a file: 导出PDF, a print to a file, a workbook.
enum Way { Pdf, PrintToFile, Workbook };

bool WriteBy(int way, const QString &path, QString *error)
{
    switch (way) {
    case Pdf: return ReportRenderer::ExportPdf(Sheet(), path, error);
    case PrintToFile: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(ReportRenderer::LayoutOf(Sheet().Page()));
        return ReportRenderer::Print(printer, Sheet(), error);
    }
    default: return clsExcel::ExportReport(Sheet(), path, error);
    }
}

bool WrittenBy(int way, const QByteArray &bytes)
{
    return way == Workbook ? bytes.startsWith("PK") : bytes.startsWith("%PDF");
}

void AddWays()
{
    QTest::addColumn<int>("way");
    QTest::newRow("导出PDF") << int(Pdf);
    QTest::newRow("打印到文件") << int(PrintToFile);
    QTest::newRow("导出Excel") << int(Workbook);
}

class TestUserFile : public QObject
{
    Q_OBJECT

  private slots:
    // A file made read-only is refused by name, for an ordinary user and for the system
    // administrator alike, and stays as it was with nothing beside it.
    void protectedFileIsRefused_data() { AddWays(); }
    void protectedFileIsRefused()
    {
        QFETCH(int, way);
        QTemporaryDir dir;
        const QString path = dir.filePath(way == Workbook ? QStringLiteral("old.xlsx") : QStringLiteral("old.pdf"));
        Put(path, "an earlier file");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        for (const bool ordinary : {false, true}) {
            std::optional<OrdinaryUser> as;
            if (ordinary)
                as.emplace();
            QString error;
            QVERIFY(!WriteBy(way, path, &error));
            QVERIFY2(error.contains(path) && error.contains(QStringLiteral("只读")), qPrintable(error));
            QCOMPARE(ReadAll(path), QByteArray("an earlier file"));
            QCOMPARE(ModeOf(path), mode_t(0444));
            QCOMPARE(Entries(dir.path()), QStringList{QFileInfo(path).fileName()});
        }
    }

    // A name that is a link is written through to the file it names, the link kept: a link
    // by an absolute or relative name, a chain of links, a link to a file not yet made.
    void linksAreWrittenThrough_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("linkTo");   // what out/link names
        QTest::addColumn<QString>("real");     // the file written, under the test folder
        QTest::addColumn<bool>("realExists");
        for (const auto &[name, way] : {std::pair{"pdf", Pdf}, std::pair{"print", PrintToFile}, std::pair{"xlsx", Workbook}}) {
            const QString ext = way == Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
            QTest::addRow("%s absolute", name) << int(way) << QStringLiteral("@/shared/real") + ext
                                               << QStringLiteral("shared/real") + ext << true;
            QTest::addRow("%s relative", name) << int(way) << QStringLiteral("../shared/real") + ext
                                               << QStringLiteral("shared/real") + ext << true;
            QTest::addRow("%s chain", name) << int(way) << QStringLiteral("hop") + ext
                                            << QStringLiteral("shared/real") + ext << true;
            QTest::addRow("%s not yet made", name) << int(way) << QStringLiteral("../shared/new") + ext
                                                   << QStringLiteral("shared/new") + ext << false;
        }
    }
    void linksAreWrittenThrough()
    {
        QFETCH(int, way);
        QFETCH(QString, linkTo);
        QFETCH(QString, real);
        QFETCH(bool, realExists);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")) && QDir(dir.path()).mkpath(QStringLiteral("shared")));
        const QString ext = way == Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
        if (realExists) {
            Put(dir.filePath(real), "shared");
            QVERIFY(QFile::setPermissions(dir.filePath(real), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        linkTo.replace(QLatin1Char('@'), dir.path());
        if (linkTo.startsWith(QLatin1String("hop")))
            QVERIFY(QFile::link(QStringLiteral("../shared/real") + ext, dir.filePath(QStringLiteral("out/") + linkTo)));
        const QString link = dir.filePath(QStringLiteral("out/link") + ext);
        QVERIFY(::symlink(QFile::encodeName(linkTo).constData(), QFile::encodeName(link).constData()) == 0);
        QString error;
        QVERIFY2(WriteBy(way, link, &error), qPrintable(error));
        QCOMPARE(LinkText(link), linkTo);
        QVERIFY(WrittenBy(way, ReadAll(dir.filePath(real))));
        if (realExists)
            QCOMPARE(ModeOf(dir.filePath(real)), mode_t(0640));
        QCOMPARE(Entries(dir.filePath(QStringLiteral("shared"))), QStringList{QFileInfo(real).fileName()});
    }

    // Links and ".." are taken as the system takes them, not by the name's text: a link's
    // relative name read from the folder the system finds it in, through a folder that is
    // itself a link. Every name below opens shared/real for the system; the old file there is
    // replaced and nothing else in the tree changes (a name resolved by its text would make a
    // new file in out or at the top).
    void linkedFoldersAreTakenByTheSystem_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("name");  // what the user names, under the test folder
        for (const auto &[label, way] : {std::pair{"pdf", Pdf}, std::pair{"print", PrintToFile}, std::pair{"xlsx", Workbook}}) {
            QTest::addRow("%s link through a linked folder", label) << int(way) << QStringLiteral("out/up");
            QTest::addRow("%s link in a linked folder", label) << int(way) << QStringLiteral("outlink/far");
            QTest::addRow("%s chain into a linked folder", label) << int(way) << QStringLiteral("out/chain");
            QTest::addRow("%s name with .. after a linked folder", label) << int(way) << QStringLiteral("out/hop/../real");
        }
    }
    void linkedFoldersAreTakenByTheSystem()
    {
        QFETCH(int, way);
        QFETCH(QString, name);
        const QString ext = way == Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
        QTemporaryDir dir;
        QDir top(dir.path());
        QVERIFY(top.mkpath(QStringLiteral("out")) && top.mkpath(QStringLiteral("shared/deep")));
        const QString real = dir.filePath(QStringLiteral("shared/real") + ext);
        Put(real, "shared");
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const auto link = [&](const QString &at, const QString &to) {
            return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(dir.filePath(at)).constData()) == 0;
        };
        QVERIFY(link(QStringLiteral("out/hop"), QStringLiteral("../shared/deep")));
        QVERIFY(link(QStringLiteral("out/up") + ext, QStringLiteral("hop/../real") + ext));
        QVERIFY(link(QStringLiteral("outlink"), QStringLiteral("shared/deep")));
        QVERIFY(link(QStringLiteral("shared/deep/far") + ext, QStringLiteral("../real") + ext));
        QVERIFY(link(QStringLiteral("out/chain") + ext, QStringLiteral("../outlink/far") + ext));
        const QStringList before = Tree(dir.path());
        QString error;
        QVERIFY2(WriteBy(way, dir.filePath(name + ext), &error), qPrintable(error));
        QVERIFY(WrittenBy(way, ReadAll(real)));
        QCOMPARE(ModeOf(real), mode_t(0640));
        QCOMPARE(Tree(dir.path()), before);
    }

    // A new file takes the user's umask, as any file they make there; one it replaces keeps
    // its own permissions.
    void permissionsAreTheUsers_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("existing");  // the mode of a file already there, 0: none
        QTest::addColumn<int>("expected");
        for (const auto &[name, way] : {std::pair{"pdf", Pdf}, std::pair{"print", PrintToFile}, std::pair{"xlsx", Workbook}}) {
            QTest::addRow("%s umask 022", name) << int(way) << 022 << 0 << 0644;
            QTest::addRow("%s umask 027", name) << int(way) << 027 << 0 << 0640;
            QTest::addRow("%s umask 002", name) << int(way) << 002 << 0 << 0664;
            QTest::addRow("%s kept 0600", name) << int(way) << 002 << 0600 << 0600;
            QTest::addRow("%s kept 0664", name) << int(way) << 077 << 0664 << 0664;
        }
    }
    void permissionsAreTheUsers()
    {
        QFETCH(int, way);
        QFETCH(int, mask);
        QFETCH(int, existing);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(way == Workbook ? QStringLiteral("a.xlsx") : QStringLiteral("a.pdf"));
        if (existing) {
            Put(path, "old");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existing)) == 0);
        }
        const mode_t was = ::umask(mode_t(mask));
        QString error;
        const bool ok = WriteBy(way, path, &error);
        ::umask(was);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(ModeOf(path), mode_t(expected));
    }

    // The temporary file's name is short whatever the target's: a name of 254 bytes, which
    // the folder takes, is written; one past what the folder takes is refused saying so.
    void namesAtTheLimit_data() { AddWays(); }
    void namesAtTheLimit()
    {
        QFETCH(int, way);
        QTemporaryDir dir;
        const QString ext = way == Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
        // 3-byte characters: 83 of them and the suffix make 253 or 254 bytes.
        QString longest = QString(83, QChar(0x6253)) + ext;
        while (QFile::encodeName(longest).size() < 254)
            longest.prepend(QLatin1Char('a'));
        QCOMPARE(QFile::encodeName(longest).size(), 254);
        QString error;
        QVERIFY2(WriteBy(way, dir.filePath(longest), &error), qPrintable(error));
        QVERIFY(WrittenBy(way, ReadAll(dir.filePath(longest))));
        const QString tooLong = QStringLiteral("aa") + longest;
        QVERIFY(!WriteBy(way, dir.filePath(tooLong), &error));
        QVERIFY2(error.contains(QStringLiteral("文件名太长")), qPrintable(error));
        QCOMPARE(Entries(dir.path()), QStringList{longest});
    }

    // A write the system cuts short (here a limit on this process's file sizes, as a full
    // disk would) says why, keeps the file there and leaves nothing beside it.
    void cutWriteSaysWhy_data() { AddWays(); }
    void cutWriteSaysWhy()
    {
        QFETCH(int, way);
        QTemporaryDir dir;
        const QString path = dir.filePath(way == Workbook ? QStringLiteral("a.xlsx") : QStringLiteral("a.pdf"));
        Put(path, "an earlier file");
        QString error;
        bool ok = true;
        {
            const FileSizeLimit limit(512);
            QVERIFY(limit.IsSet());
            ok = WriteBy(way, path, &error);
        }
        QVERIFY(!ok);
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("文件超过了文件系统允许的大小")), qPrintable(error));
        QCOMPARE(ReadAll(path), QByteArray("an earlier file"));
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("a") + (way == Workbook ? ".xlsx" : ".pdf")});
    }

    // The name is replaced in one step, the old file going only once the new one is found
    // there as written: a rename that fails, a file system that cannot swap names, the
    // temporary file swapped before the rename or the file changed after it each keep the old
    // file byte for byte (or leave no file where there was none), say why and leave nothing
    // beside.
    void replaceKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("injected");   // the swapping rename's error, 0 for none
        QTest::addColumn<int>("change");     // 0 none, 1 the temporary swapped, 2 the file changed once renamed
        QTest::addColumn<bool>("earlier");   // a file is there before
        QTest::addColumn<QString>("reason"); // empty: written
        const QString changed = QStringLiteral("写入的文件写完后被改动过");
        QTest::newRow("swapped") << 0 << 0 << true << QString();
        QTest::newRow("plain rename") << int(EINVAL) << 0 << true << QString();
        QTest::newRow("new, plain rename") << int(EINVAL) << 0 << false << QString();
        QTest::newRow("rename fails") << int(EIO) << 0 << true << QStringLiteral("磁盘读写出错");
        QTest::newRow("new, rename fails") << int(ENOSPC) << 0 << false << QStringLiteral("磁盘已满");
        QTest::newRow("temporary swapped") << 0 << 1 << true << changed;
        QTest::newRow("temporary swapped, plain rename") << int(EINVAL) << 1 << true << changed;
        QTest::newRow("changed once renamed") << 0 << 2 << true << changed;
        QTest::newRow("changed once renamed, plain rename") << int(EINVAL) << 2 << true << changed;
        QTest::newRow("new, changed once renamed") << 0 << 2 << false << changed;
    }
    void replaceKeepsTheOldFile()
    {
        QFETCH(int, injected);
        QFETCH(int, change);
        QFETCH(bool, earlier);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        const QByteArray old("old\0bytes\r\n", 11);
        if (earlier)
            Put(path, old);
        UserFile::SetHook([&](UserFile::Stage stage, const QString &target) {
            if (stage == UserFile::Stage::Renaming)
                return injected;
            if (change == 2) {
                QFile f(target);
                if (f.open(QIODevice::Append))
                    f.write("!");
            }
            return 0;
        });
        const auto unhook = qScopeGuard([] { UserFile::SetHook({}); });
        UserFile f(path);
        QVERIFY(f.Write("new bytes"));
        const bool ok = f.Commit([&](const QByteArray &written) {
            if (change == 1) {
                // Another file under the temporary name, holding the same bytes.
                const QString other = dir.filePath(QStringLiteral("other"));
                Put(other, written);
                QFile::remove(f.TempPath());
                QFile::rename(other, f.TempPath());
            }
            return written == "new bytes";
        });
        QCOMPARE(ok, reason.isEmpty());
        QVERIFY2(f.Failure().startsWith(reason), qPrintable(f.Failure()));
        if (ok)
            QCOMPARE(ReadAll(path), QByteArray("new bytes"));
        else if (earlier)
            QCOMPARE(ReadAll(path), old);
        QCOMPARE(Entries(dir.path()), ok || earlier ? QStringList{QStringLiteral("a.csv")} : QStringList{});
    }

    // A file made new only never replaces one that took the name meanwhile, whether the
    // rename refuses a taken name or a second name stands in for it.
    void newOnlyNeverReplaces_data()
    {
        QTest::addColumn<int>("injected");
        QTest::newRow("rename") << 0;
        QTest::newRow("second name") << int(EINVAL);
    }
    void newOnlyNeverReplaces()
    {
        QFETCH(int, injected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.sys"));
        for (const bool before : {true, false}) {
            // Made before the write is done, or in the moment before the rename.
            bool meanwhile = !before;
            UserFile::SetHook([&](UserFile::Stage stage, const QString &target) {
                if (stage != UserFile::Stage::Renaming)
                    return 0;
                if (meanwhile)
                    Put(target, "made meanwhile");
                meanwhile = false;
                return injected;
            });
            const auto unhook = qScopeGuard([] { UserFile::SetHook({}); });
            {
                UserFile f(path);
                f.NewOnly();
                QVERIFY(f.Write("copy"));
                if (before)
                    Put(path, "made meanwhile");
                QVERIFY(!f.Commit());
                QCOMPARE(f.Failure(), QStringLiteral("同名的文件已经存在"));
            }
            QCOMPARE(ReadAll(path), QByteArray("made meanwhile"));
            QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("a.sys")});
            QVERIFY(QFile::remove(path));
        }
        const std::optional<RenameFails> unswapped = injected ? std::optional<RenameFails>(std::in_place, injected) : std::nullopt;
        UserFile f(path);
        f.NewOnly();
        QVERIFY(f.Write("copy") && f.Commit());
        QCOMPARE(ReadAll(path), QByteArray("copy"));
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("a.sys")});
    }

    // The file replaced is kept under the name asked for, in place of the one there; a failed
    // write keeps both as they were.
    void oldFileIsKeptAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.dat")), kept = dir.filePath(QStringLiteral("a.da$"));
        Put(path, "previous");
        Put(kept, "older");
        {
            const RenameFails fails;
            UserFile f(path);
            f.KeepOldAs(kept);
            QVERIFY(f.Write("next") && !f.Commit());
        }
        QCOMPARE(ReadAll(path), QByteArray("previous"));
        QCOMPARE(ReadAll(kept), QByteArray("older"));
        for (const int injected : {0, int(EINVAL)}) {
            std::optional<RenameFails> unswapped;
            if (injected)
                unswapped.emplace(injected);
            const QByteArray next = "next" + QByteArray::number(injected);
            const QByteArray before = ReadAll(path);
            UserFile f(path);
            f.KeepOldAs(kept);
            QVERIFY(f.Write(next) && f.Commit());
            QCOMPARE(ReadAll(path), next);
            QCOMPARE(ReadAll(kept), before);
            QCOMPARE(Entries(dir.path()), (QStringList{QStringLiteral("a.da$"), QStringLiteral("a.dat")}));
        }
    }

    // Reasons for a name that cannot be written: a folder not there, a folder in the file's
    // place, a link that loops, a folder the user may not write, a link into a folder not
    // there or one the user may not enter.
    void unwritableNamesSayWhy()
    {
        QTemporaryDir dir;
        const auto reasonFor = [](const QString &path) {
            UserFile f(path);
            return f.IsOpen() ? QString() : f.Failure();
        };
        QCOMPARE(reasonFor(dir.filePath(QStringLiteral("none/a.pdf"))), QStringLiteral("它所在的文件夹不存在"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f.pdf")));
        QCOMPARE(reasonFor(dir.filePath(QStringLiteral("f.pdf"))), QStringLiteral("同名的是一个文件夹"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("b.pdf")), dir.filePath(QStringLiteral("a.pdf"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.pdf")), dir.filePath(QStringLiteral("b.pdf"))));
        QCOMPARE(reasonFor(dir.filePath(QStringLiteral("a.pdf"))), QStringLiteral("它的符号链接绕成了环"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner));
        {
            const OrdinaryUser as;
            QCOMPARE(reasonFor(dir.filePath(QStringLiteral("ro/a.pdf"))), QStringLiteral("没有写入的权限"));
        }
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(Entries(dir.filePath(QStringLiteral("ro"))), QStringList{});
        QVERIFY(QFile::link(QStringLiteral("gone/a.pdf"), dir.filePath(QStringLiteral("dangling.pdf"))));
        QCOMPARE(reasonFor(dir.filePath(QStringLiteral("dangling.pdf"))), QStringLiteral("它的符号链接指向的文件夹不存在"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("shut/in")));
        QVERIFY(QFile::link(QStringLiteral("shut/in/../a.pdf"), dir.filePath(QStringLiteral("into.pdf"))));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("shut")), QFile::ReadOwner | QFile::WriteOwner));
        {
            const OrdinaryUser as;
            QCOMPARE(reasonFor(dir.filePath(QStringLiteral("into.pdf"))), QStringLiteral("没有读取它的符号链接指向的文件夹的权限"));
            QCOMPARE(reasonFor(dir.filePath(QStringLiteral("shut/in/a.pdf"))), QStringLiteral("没有读取它所在文件夹的权限"));
        }
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("shut")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(Entries(dir.filePath(QStringLiteral("shut"))), QStringList{QStringLiteral("in")});
    }
};

SPADESK_TEST_MAIN(TestUserFile)
}  // namespace tst_userfile
#include "tst_userfile.moc"
