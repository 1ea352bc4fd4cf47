#pragma once
// One INI file read and written with the rules of the Windows profile-string functions:
// sections and keys compare without regard to letter case, the first of duplicate sections
// or keys wins, values are trimmed of surrounding blanks (and of one pair of enclosing
// quotes), a missing key differs from an empty one only where a default is concerned, and
// reads are cut to the fixed buffer sizes (255 bytes for ReadString, 511 for ReadStringEx).
// Files are UTF-8 with CR LF line ends. A file is parsed once per change on disk (told by its
// inode, size and times), so every read sees the file as it is now without reading it again;
// every write rewrites it whole (through a temporary file, so a failed write leaves the old
// content) and leaves it readable by its owner only, as settings files hold passwords.

#include <QString>
#include <QVariant>

class clsIniFile
{
public:
    // The text of the last failure: "没有指定 INI 文件", "写入失败" or "不能读取".
    QString ErrorMsg;

    // Points the instance at a file (the text of the value, trimmed of blanks).
    void SpecifyIni(const QVariant &FilePathName, bool bForce = false);
    // True when the key was written.
    bool WriteString(const QString &Section, const QString &Key, const QString &Value);
    // The stored value (at most 255 bytes) or the empty text.
    QString ReadString(const QString &Section, const QString &Key);
    // The stored value (at most 511 bytes, trimmed), or Default unchanged when the key,
    // section or file is missing or the value is empty. Empty text when no file is set.
    QVariant ReadStringEx(const QString &Section, const QString &Key, const QVariant &Default = QVariant());
    // The value's leading whole number, or 0; a missing key sets ErrorMsg to "不能读取".
    int ReadInt(const QString &Section, const QString &Key);

    QString FilePath() const { return m_path; }
    bool Force() const { return m_force; }

    // The value as the profile read finds it (trimmed, unquoted, not cut); false when the
    // key, its section or the file is missing.
    static bool Lookup(const QString &file, const QString &section, const QString &key, QString &value);
    // Sets one key in the file, creating file and section as needed.
    static bool Store(const QString &file, const QString &section, const QString &key, const QString &value);
    // The first bytes of a text's UTF-8 form, never splitting a character.
    static QString CutBytes(const QString &text, int maxBytes);

private:
    bool CheckFile();

    QString m_path;
    bool m_force = false;
};
