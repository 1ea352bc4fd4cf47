#pragma once
// The program's own sectioned data file: a 1024-byte header (magic "Vormek DATA", type text,
// version, two scrambled passwords, section count and index position), the caller's typed
// values grouped in named sections, 16 bytes 0xFF, then the section index (16 bytes per
// section: length byte, name up to 11 bytes, position at entry offset 12). Integers are
// little-endian; texts are GBK bytes. Positions count from 1 (byte offset + 1).
//
// Values carry no type tags: reader and writer agree on the sequence. Reading never trusts
// a byte count or position beyond the file's size: a damaged count gives an empty value
// and leaves the position at the end of the file, so later reads give empty values too.
// Writing keeps the previous file under the backup name (last character replaced by "$")
// until CloseFile has written the index and header; a write that is left unfinished (another
// file opened, the object released) is removed and the previous file put back.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

#include <memory>

class UserFile;

class clsBinaryFile
{
public:
    // Results of the open operations besides 0.
    enum OpenError {
        ErrFileNotFound = 53,   // no such file
        ErrPastEnd = 62,        // header or section index points beyond the file
        ErrFileAccess = 75,     // the file or its backup cannot be opened, renamed or removed
        ErrFileType = 1101,     // "文件类型错误": not a file of this format
    };

    QString FileType;      // up to 15 GBK bytes are stored; longer texts are cut
    qint32 VerMajor = 0;
    qint32 VerMinor = 0;
    QString PwdReadOnly;   // up to 255 GBK bytes each
    QString PwdAccessAll;

    clsBinaryFile();
    ~clsBinaryFile();
    clsBinaryFile(const clsBinaryFile &) = delete;
    clsBinaryFile &operator=(const clsBinaryFile &) = delete;

    int SectCount() const { return m_sections.size(); }
    QString FileName() const { return m_fileName; }
    bool IsOpening() const { return m_file.isOpen(); }
    bool IsLoading() const { return m_loading; }
    // 1-based current position in the open file; 0 when none is open.
    qint64 Position() const { return m_file.isOpen() ? m_file.pos() + 1 : 0; }

    // Name of section iBlock (1-based); empty outside the table.
    QString SectName(int iBlock) const;
    // Moves to section iBlock; false outside the table.
    bool IndexBlock(int iBlock);
    // Moves to the first section of exactly that name; false (no move) when there is none.
    bool GotoSect(const QString &sSectName);
    // Appends a section at sSectPosi (moving there), or at the current position for 0.
    // Names are cut to 11 GBK bytes. False when no file is open for writing.
    bool AddSect(const QString &sSectName, qint32 sSectPosi = 0);

    // 0 on success, else an OpenError; a failed open leaves no file open.
    int OpenFileForRead(const QString &sFileName);
    int OpenFileForWrite(const QString &sFileName);
    // Writing: writes the end mark, the index (where the position stands) and the header.
    // Then, in both modes, closes the file. The bytes go to a file beside, which takes the
    // name only once written whole; the file it replaces is then kept under the name ending in
    // '$'. False when the finished file could not be written: the previous file is then still
    // under its name, as it was.
    bool CloseFile();

    bool ReadBool();
    bool WriteBool(bool blnValue);
    qint32 ReadLong();
    bool WriteLong(qint32 lngValue);
    double ReadDouble();
    bool WriteDouble(double dblValue);
    QString ReadString();
    bool WriteString(const QString &strValue);
    QByteArray ReadBinary();
    bool WriteBinary(const QByteArray &binValue);
    // Pictures are stored as a byte block holding a BMP file; a null picture as count 0.
    QImage ReadPicture();
    bool WritePicture(const QImage &Pic);

private:
    struct Section
    {
        QString name;
        qint32 position = 0;
    };

    void abandon();
    bool writing() const { return m_file.isOpen() && !m_loading; }
    bool readExact(char *data, qint64 n);
    bool readCount(qint32 &n);
    bool writeBytes(const QByteArray &bytes);
    bool readIndex(qint64 fileSize);

    QFile m_file;
    QString m_fileName;
    std::unique_ptr<UserFile> m_out;    // the file being written, beside its name until closed
    QVector<Section> m_sections;
    bool m_loading = false;
};
