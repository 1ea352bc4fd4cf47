#include "TestEnv.h"

#include "AppInfo.h"
#include "Clock.h"
#include "Launcher.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void TestEnv::CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            CopyTree(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
    }
}

namespace
{
// What identifies an entry of a folder as it was copied: any write, truncation, change of
// mode or replacement changes its inode or its change time (which no program can set back).
struct Stamp
{
    quint64 inode = 0;
    qint64 size = 0;
    qint64 ctimeNs = 0;
    qint64 mtimeNs = 0;
    quint32 mode = 0;
    bool operator==(const Stamp &o) const
    {
        return inode == o.inode && size == o.size && ctimeNs == o.ctimeNs && mtimeNs == o.mtimeNs && mode == o.mode;
    }
};
using Stamps = QHash<QString, Stamp>;  // by path under the folder

// Every entry below root, hidden ones and links included (links are not followed).
void stampTree(const QByteArray &root, const QByteArray &relative, Stamps &out)
{
    const QByteArray dirPath = relative.isEmpty() ? root : root + '/' + relative;
    DIR *d = opendir(dirPath.constData());
    if (!d)
        return;
    while (const dirent *e = readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        struct stat st {};
        if (lstat((root + '/' + rel).constData(), &st) != 0)
            continue;
        Stamp s;
        s.inode = st.st_ino;
        s.mode = st.st_mode;
        if (!S_ISDIR(st.st_mode)) {
            s.size = st.st_size;
            s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
            s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        }
        out.insert(QString::fromLocal8Bit(rel), s);
        if (S_ISDIR(st.st_mode))
            stampTree(root, rel, out);
    }
    closedir(d);
}

Stamps stampTree(const QString &root)
{
    Stamps out;
    stampTree(QFile::encodeName(root), QByteArray(), out);
    return out;
}

// Whether this process holds a file below folder open (a connection left open by a test).
bool openBelow(const QString &folder)
{
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return true;
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().startsWith(prefix))
            return true;
    return false;
}

// Copying the shipped installation is most of the cost of a short test's fixture (some
// 8 MB, once per test case). The folder a finished test case leaves is kept for the next
// test case of the program, and whatever that test changed, added or removed in it is put
// back from the shipped folder before it is used again.
struct SpareData
{
    QTemporaryDir parent;
    QString shipped;
    Stamps stamps;  // of the folder as copied
    bool held = false;
    QString path() const { return parent.path() + QStringLiteral("/Data"); }
};

// The stamps of a folder just copied. File times come from a coarse clock: a write in the
// same tick as the copy would leave the change time as it was, so this returns only once
// the clock has moved past the newest copy.
Stamps stampCopied(const QString &root)
{
    const Stamps stamps = stampTree(root);
    qint64 newest = 0;
    for (const Stamp &s : stamps)
        newest = std::max(newest, s.ctimeNs);
    const QByteArray probe = QFile::encodeName(root + QStringLiteral("/../.stamp-probe"));
    for (int i = 0; i < 100; ++i) {
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        struct stat st {};
        const bool later = fd >= 0 && ::write(fd, "x", 1) == 1 && fstat(fd, &st) == 0
                           && qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec > newest;
        if (fd >= 0)
            ::close(fd);
        if (later)
            break;
        usleep(500);
    }
    ::unlink(probe.constData());
    return stamps;
}

SpareData &spare()
{
    static SpareData s;
    return s;
}

// Makes to (a folder that was a copy of from, stamped as stamps) a copy of from again;
// false where that cannot be done entry by entry.
bool restoreTree(const QString &from, const QString &to, const Stamps &stamps)
{
    const Stamps now = stampTree(to);
    QStringList extra, changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto was = stamps.constFind(it.key());
        if (was == stamps.cend())
            extra << it.key();
        else if (!(*was == *it))
            changed << it.key();
    }
    // A folder replaced or changed in its mode: copy the whole installation again.
    for (const QString &c : std::as_const(changed))
        if (S_ISDIR(stamps.value(c).mode) || S_ISDIR(now.value(c).mode))
            return false;
    std::sort(extra.begin(), extra.end());
    for (const QString &e : std::as_const(extra)) {
        const QString path = to + QLatin1Char('/') + e;
        const QFileInfo fi(path);
        if (!fi.exists() && !fi.isSymLink())
            continue;  // inside an extra folder already removed
        if (fi.isDir() && !fi.isSymLink() ? !QDir(path).removeRecursively() : !QFile::remove(path))
            return false;
    }
    QStringList missing = changed;
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it)
        if (!now.contains(it.key()))
            missing << it.key();
    std::sort(missing.begin(), missing.end());
    for (const QString &m : std::as_const(missing)) {
        const QString source = from + QLatin1Char('/') + m;
        const QString target = to + QLatin1Char('/') + m;
        if (QFileInfo(source).isDir()) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}
} // namespace

TestEnv::TestEnv()
{
    QDir().mkpath(ProgramFolder());
    const QString shipped = qEnvironmentVariable("SPADESK_DATA_DIR");
    if (!shipped.isEmpty() && QFileInfo(shipped).isDir()) {
        SpareData &s = spare();
        bool ready = false;
        if (s.held && s.shipped == shipped && QDir().rename(s.path(), DataFolder())) {
            ready = restoreTree(shipped, DataFolder(), s.stamps);
            if (ready)
                s.stamps = stampCopied(DataFolder());
            else
                QDir(DataFolder()).removeRecursively();
        }
        s.held = false;
        if (!ready) {
            CopyTree(shipped, DataFolder());
            s.shipped = shipped;
            s.stamps = stampCopied(DataFolder());
        }
        m_spareable = s.parent.isValid();
    } else {
        QDir().mkpath(DataFolder());
    }
    AppInfo::SetProgramFolder(ProgramFolder());
    Registry::SetFilePath(Path(QStringLiteral("registry.ini")));
    Launcher::SetRecording(true);
    Launcher::ClearRecorded();
    Clock::UseSystem();
    // A message box while a transaction is open keeps the database locked until answered.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^message shown while a database transaction is open")));
}

TestEnv::~TestEnv()
{
    // Kept for the next test case only when it is still the folder (not a link a test put in
    // its place) and nothing of this test case still has a file of it open.
    SpareData &s = spare();
    const QFileInfo data(DataFolder());
    if (m_spareable && !s.held && data.isDir() && !data.isSymLink() && !openBelow(DataFolder()))
        s.held = QDir().rename(DataFolder(), s.path());
    Registry::SetFilePath(QString());
    Clock::UseSystem();
}

QString TestEnv::Root() const { return m_dir.path(); }
QString TestEnv::ProgramFolder() const { return Path(QStringLiteral("bin")); }
QString TestEnv::DataFolder() const { return Path(QStringLiteral("Data")); }
QString TestEnv::Path(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
