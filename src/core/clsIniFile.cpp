#include "clsIniFile.h"

#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringList>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace
{
const QString kNoFile = QStringLiteral("没有指定 INI 文件");
const QString kWriteFailed = QStringLiteral("写入失败");
const QString kCannotRead = QStringLiteral("不能读取");

// Blanks and tabs, as the profile functions trim them.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == QLatin1Char(' ') || s[b] == QLatin1Char('\t')))
        ++b;
    while (e > b && (s[e - 1] == QLatin1Char(' ') || s[e - 1] == QLatin1Char('\t')))
        --e;
    return s.mid(b, e - b);
}

// The file's lines without their line ends; false when the file cannot be read.
bool readLinesFromDisk(const QString &file, QStringList &lines)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.isEmpty())
        return true;
    lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return true;
}

// True for a section header line ("[name]"), with the name.
bool sectionOf(const QString &line, QString *name = nullptr)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = trimBlanks(t.mid(1, close - 1));
    return true;
}

bool isKeyLine(const QString &line, const QString &key, QString *value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    const QString k = trimBlanks(line.left(eq));
    if (k.startsWith(QLatin1Char(';')) || k.compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = trimBlanks(line.mid(eq + 1));
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What tells one state of a file from another without reading it: a rewrite through a
// temporary file gets a new inode, an edit in place a new modification time or size.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 inode = -1;
    qint64 mtimeNs = -1;
    qint64 ctimeNs = -1;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &file)
{
    FileStamp st;
#ifdef Q_OS_UNIX
    struct stat sb;
    if (::stat(QFile::encodeName(file).constData(), &sb) != 0)
        return st;
    st.exists = true;
    st.size = sb.st_size;
    st.inode = static_cast<qint64>(sb.st_ino);
    st.mtimeNs = qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
    st.ctimeNs = qint64(sb.st_ctim.tv_sec) * 1000000000 + sb.st_ctim.tv_nsec;
#else
    const QFileInfo fi(file);
    if (!fi.exists())
        return st;
    st.exists = true;
    st.size = fi.size();
    st.mtimeNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    st.ctimeNs = fi.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return st;
}

// One file parsed: its lines (for rewriting) and, per section, the first value of each key
// (sections and keys in lower case; only the first section of a name counts).
struct ParsedIni
{
    FileStamp stamp;
    QStringList lines;
    QHash<QString, QHash<QString, QString>> values;
};

std::shared_ptr<const ParsedIni> parse(const QStringList &lines, const FileStamp &stamp)
{
    auto p = std::make_shared<ParsedIni>();
    p->stamp = stamp;
    p->lines = lines;
    QHash<QString, QString> *current = nullptr;
    for (const QString &line : lines) {
        QString sec;
        if (sectionOf(line, &sec)) {
            const QString k = sec.toLower();
            current = p->values.contains(k) ? nullptr : &p->values[k];
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = trimBlanks(line.left(eq));
        if (key.startsWith(QLatin1Char(';')))
            continue;
        const QString lk = key.toLower();
        if (current->contains(lk))
            continue;
        QString v = trimBlanks(line.mid(eq + 1));
        // One pair of enclosing quotes is not part of the value.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
            && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        current->insert(lk, v);
    }
    return p;
}

// Files are parsed once per change: start-up reads dozens of keys, and a large file must
// not be read again for each of them.
QMutex cacheLock;
QHash<QString, std::shared_ptr<const ParsedIni>> &cache()
{
    static QHash<QString, std::shared_ptr<const ParsedIni>> c;
    return c;
}

// The parsed file, or nothing when it cannot be read.
std::shared_ptr<const ParsedIni> parsedFile(const QString &file)
{
    const FileStamp stamp = stampOf(file);
    if (!stamp.exists)
        return nullptr;
    {
        QMutexLocker lock(&cacheLock);
        const auto it = cache().constFind(file);
        if (it != cache().constEnd() && (*it)->stamp == stamp)
            return *it;
    }
    QStringList lines;
    if (!readLinesFromDisk(file, lines))
        return nullptr;
    auto p = parse(lines, stamp);
    QMutexLocker lock(&cacheLock);
    cache().insert(file, p);
    return p;
}
}

QString clsIniFile::CutBytes(const QString &text, int maxBytes)
{
    const QByteArray u = text.toUtf8();
    if (u.size() <= maxBytes)
        return text;
    int n = maxBytes;
    // Back off to the start of a character (continuation bytes are 10xxxxxx).
    while (n > 0 && (static_cast<unsigned char>(u[n]) & 0xC0) == 0x80)
        --n;
    return QString::fromUtf8(u.left(n));
}

bool clsIniFile::Lookup(const QString &file, const QString &section, const QString &key, QString &value)
{
    if (file.isEmpty())
        return false;
    const auto p = parsedFile(file);
    if (!p)
        return false;
    const auto sec = p->values.constFind(section.toLower());
    if (sec == p->values.constEnd())
        return false;
    const auto v = sec->constFind(key.toLower());
    if (v == sec->constEnd())
        return false;
    value = *v;
    return true;
}

bool clsIniFile::Store(const QString &file, const QString &section, const QString &key, const QString &value)
{
    if (file.isEmpty() || section.isEmpty() || key.isEmpty())
        return false;
    QStringList lines;
    if (QFile::exists(file)) {
        const auto p = parsedFile(file);
        if (!p)
            return false;
        lines = p->lines;
    }
    const QString newLine = key + QLatin1Char('=') + value;

    qsizetype sectionAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString sec;
        if (sectionOf(lines[i], &sec) && sameName(sec, section)) {
            sectionAt = i;
            break;
        }
    }
    if (sectionAt < 0) {
        if (!lines.isEmpty() && !trimBlanks(lines.last()).isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(newLine);
    } else {
        qsizetype lastEntry = sectionAt;  // the last non-blank line of the section
        bool replaced = false;
        for (qsizetype i = sectionAt + 1; i < lines.size(); ++i) {
            if (sectionOf(lines[i]))
                break;
            if (isKeyLine(lines[i], key, nullptr)) {
                lines[i] = newLine;
                replaced = true;
                break;
            }
            if (!trimBlanks(lines[i]).isEmpty())
                lastEntry = i;
        }
        if (!replaced)
            lines.insert(lastEntry + 1, newLine);
    }

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += l.toUtf8() + "\r\n";
    if (out.write(bytes) != bytes.size())
        return false;
    if (!out.commit())
        return false;
    // Settings files hold server and login passwords: owner only, on every write.
    SetOwnerOnly(file);
    auto p = parse(lines, stampOf(file));
    QMutexLocker lock(&cacheLock);
    cache().insert(file, p);
    return true;
}

bool clsIniFile::CheckFile()
{
    if (m_path.isEmpty()) {
        ErrorMsg = kNoFile;
        return false;
    }
    ErrorMsg.clear();
    return true;
}

void clsIniFile::SpecifyIni(const QVariant &FilePathName, bool bForce)
{
    m_path = trimBlanks(FilePathName.toString());
    m_force = bForce;
}

bool clsIniFile::WriteString(const QString &Section, const QString &Key, const QString &Value)
{
    const bool hasFile = CheckFile();
    if (!hasFile && !m_force)
        return false;
    // Forced with no file set: there is nowhere sensible to write, so report the missing
    // file rather than writing to some default file.
    if (!hasFile)
        return false;
    if (!Store(m_path, Section, Key, Value)) {
        ErrorMsg = kWriteFailed;
        return false;
    }
    return true;
}

QString clsIniFile::ReadString(const QString &Section, const QString &Key)
{
    if (!CheckFile())
        return QString();
    QString v;
    if (!Lookup(m_path, Section, Key, v))
        return QString();
    return CutBytes(v, 255);
}

QVariant clsIniFile::ReadStringEx(const QString &Section, const QString &Key, const QVariant &Default)
{
    if (!CheckFile())
        return QString();
    QString v;
    if (!Lookup(m_path, Section, Key, v) || v.isEmpty())
        return Default;
    return trimBlanks(CutBytes(v, 511));
}

int clsIniFile::ReadInt(const QString &Section, const QString &Key)
{
    QString v;
    if (!Lookup(m_path, Section, Key, v)) {
        ErrorMsg = kCannotRead;
        return 0;
    }
    // The leading whole number, as the profile integer read takes it.
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+'))) {
        negative = v[i] == QLatin1Char('-');
        ++i;
    }
    qint64 n = 0;
    for (; i < v.size() && v[i].isDigit() && v[i].unicode() < 128; ++i) {
        n = n * 10 + (v[i].unicode() - '0');
        if (n > 0xFFFFFFFFLL)
            break;
    }
    return static_cast<int>(static_cast<quint32>(negative ? -n : n));
}
