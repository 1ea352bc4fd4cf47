/*
 * Writes and reads a sectioned binary file through one QFile, whose position serves both
 * sequential values and jumps to sections. A write leaves room for the header, takes the caller's
 * values, and in CloseFile adds the index, goes back to fill in the header and only then commits
 * the temporary file. FileType, the versions and the passwords must therefore be set before
 * CloseFile. Opening for reading checks the header and loads the index first, then leaves the
 * position at the first value. Typed reads rest on readExact and typed writes on writeBytes, which
 * refuses unless a file is open for writing.
 */
#include "clsBinaryFile.h"

#include "UserFile.h"
#include "mdlString.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>

namespace
{
constexpr qint64 HeaderSize = 1024;
constexpr qint64 EndMarkSize = 16;
constexpr qint64 IndexEntrySize = 16;
constexpr int SectNameRoom = 11;
constexpr int FileTypeRoom = 15;
constexpr int ShortTextRoom = 255;
const char Magic[] = "Vormek DATA";
constexpr int MagicSize = 11;
const char ScrambleKey[] = "pomrix4639";

// The GBK bytes of a text cut to at most room bytes, never inside a character.
QByteArray gbkCut(const QString &s, int room)
{
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A surrogate pair is converted as one unit, since half of it is no character.
        const qsizetype len = (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const QByteArray ch = GbkBytes(s.mid(i, len));
        // With room 11, five double-byte characters take 10 bytes and a sixth would need 12, so
        // the result stops at 10.
        if (out.size() + ch.size() > room)
            break;
        out += ch;
        i += len - 1;
    }
    return out;
}

// Character i of the text has its code XORed with key character (i - 1) mod 10 + 1. A
// double-byte character counts as one 16-bit code: the key only changes its trail byte, and
// its lead byte (0x81 and up) marks it when the scrambled bytes are restored.
QByteArray scramble(const QByteArray &bytes)
{
    QByteArray out = bytes;
    int k = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // The key advances once per character, not per byte: in a text of one ASCII, one
        // double-byte and one ASCII character, bytes 0, 2 and 3 meet key characters 0, 1 and 2.
        // Lead bytes stay unchanged, so a second pass takes the same steps and the XOR undoes
        // itself for such text.
        if (static_cast<unsigned char>(out.at(i)) >= 0x81 && i + 1 < out.size())
            ++i;
        out[i] = static_cast<char>(out.at(i) ^ ScrambleKey[k]);
        k = (k + 1) % 10;
    }
    return out;
}

// One byte holds the length, so callers must cut the text to 255 bytes or fewer first.
QByteArray shortText(const QByteArray &bytes)
{
    return QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
}

clsBinaryFile::clsBinaryFile() = default;

clsBinaryFile::~clsBinaryFile()
{
    abandon();
}

void clsBinaryFile::abandon()
{
    // An unfinished write has no index or header: it goes, and the previous file never left.
    if (m_file.isOpen())
        m_file.close();
    // m_file works on m_out's temporary path, so it is closed before m_out is released.
    m_out.reset();
    m_sections.clear();
}

QString clsBinaryFile::SectName(int iBlock) const
{
    if (iBlock < 1 || iBlock > m_sections.size())
        return QString();
    return m_sections.at(iBlock - 1).name;
}

bool clsBinaryFile::IndexBlock(int iBlock)
{
    if (!m_file.isOpen() || iBlock < 1 || iBlock > m_sections.size())
        return false;
    // Stored positions count from 1 and QFile offsets from 0: position 1025 is offset 1024, the
    // first byte after the header.
    return m_file.seek(m_sections.at(iBlock - 1).position - 1);
}

bool clsBinaryFile::GotoSect(const QString &sSectName)
{
    for (int i = 0; i < m_sections.size(); ++i) {
        // The table holds names already cut to 11 GBK bytes, so a longer name finds nothing, even
        // if AddSect was given that same text.
        if (m_sections.at(i).name == sSectName)
            return IndexBlock(i + 1);
    }
    return false;
}

bool clsBinaryFile::AddSect(const QString &sSectName, qint32 sSectPosi)
{
    if (!writing())
        return false;
    Section s;
    // Going through GBK and back gives the table the same name a later reader will see.
    s.name = FromGbk(gbkCut(sSectName, SectNameRoom));
    if (sSectPosi != 0) {
        if (sSectPosi < 1 || !m_file.seek(sSectPosi - 1))
            return false;
        s.position = sSectPosi;
    } else {
        // Straight after OpenFileForWrite this is 1025. The section starts here, so it must be
        // added before its values are written.
        s.position = static_cast<qint32>(m_file.pos() + 1);
    }
    m_sections.append(s);
    return true;
}

int clsBinaryFile::OpenFileForWrite(const QString &sFileName)
{
    abandon();
    m_fileName = sFileName;
    m_out = std::make_unique<UserFile>(sFileName);
    if (!m_out->IsOpen()) {
        m_out.reset();
        return ErrFileAccess;
    }
    // The backup name for "a.dat" is "a.da$".
    m_out->KeepOldAs(sFileName.left(sFileName.size() - 1) + QLatin1Char('$'));
    m_file.setFileName(m_out->TempPath());
    // The header's counts and index position are known only at the end, so values start behind its
    // 1024 bytes.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate) || !m_file.seek(HeaderSize)) {
        m_file.close();
        m_out.reset();
        return ErrFileAccess;
    }
    m_loading = false;
    m_sections.clear();
    return 0;
}

bool clsBinaryFile::CloseFile()
{
    if (writing()) {
        // The mark and the index go to the current position. After a jump back to an earlier
        // section, the caller must return to the end of the data, or they overwrite values.
        m_file.write(QByteArray(EndMarkSize, '\xFF'));
        const qint64 indexPos = m_file.pos() + 1;
        for (int j = 0; j < m_sections.size(); ++j) {
            QByteArray entry = shortText(GbkBytes(m_sections.at(j).name));
            // Names have at most 11 bytes, so this only pads. A four-letter name takes 1 + 4 bytes
            // and seven zeros, and the position fills bytes 12 to 15.
            entry.resize(12, '\0');
            entry += le32(m_sections.at(j).position);
            m_file.write(entry);
        }
        QByteArray header(HeaderSize, '\0');
        header.replace(0, MagicSize, QByteArray(Magic, MagicSize));
        // Padding to exactly 16 bytes keeps the replacement from shifting the fields behind it;
        // the version starts at 32.
        header.replace(16, 1 + FileTypeRoom, shortText(gbkCut(FileType, FileTypeRoom)).leftJustified(1 + FileTypeRoom, '\0'));
        header.replace(32, 4, le32(VerMajor));
        header.replace(36, 4, le32(VerMinor));
        header.replace(64, 4, le32(m_sections.size()));
        header.replace(68, 4, le32(static_cast<qint32>(indexPos)));
        // The second password follows the first directly. If the first has 6 bytes, the second's
        // length byte is at 192 + 1 + 6 = 199. Both together take at most 512 bytes, which ends at
        // 704, inside the header.
        const QByteArray pwds = shortText(scramble(gbkCut(PwdAccessAll, ShortTextRoom)))
            + shortText(scramble(gbkCut(PwdReadOnly, ShortTextRoom)));
        header.replace(192, pwds.size(), pwds);
        m_file.seek(0);
        m_file.write(header);
        bool written = m_file.flush() && m_file.error() == QFileDevice::NoError;
        // Closed before Commit, because Windows can refuse to rename a file that is still open.
        m_file.close();
        // Complete: it takes the name, and the previous content the backup name.
        written = written && m_out->Commit();
        abandon();
        m_fileName.clear();
        return written;
    }
    if (m_file.isOpen())
        m_file.close();
    m_fileName.clear();
    m_sections.clear();
    return true;
}

int clsBinaryFile::OpenFileForRead(const QString &sFileName)
{
    abandon();
    m_fileName = sFileName;
    if (!QFileInfo::exists(sFileName))
        return ErrFileNotFound;
    m_file.setFileName(sFileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return ErrFileAccess;
    const qint64 size = m_file.size();
    const QByteArray header = m_file.read(HeaderSize);
    // The magic is tested before the full header length: a truncated file that still begins with
    // it gives ErrPastEnd, anything else ErrFileType.
    if (header.size() < MagicSize || !header.startsWith(QByteArray(Magic, MagicSize))) {
        m_file.close();
        return ErrFileType;
    }
    if (header.size() < HeaderSize || !readIndex(size)) {
        m_file.close();
        m_sections.clear();
        return ErrPastEnd;
    }
    // Reads a length-prefixed text and reports where the next one would start. From 192 that is at
    // most 448, so the second length byte also lies inside the header.
    auto shortAt = [&header](int offset, int &next) {
        const int n = static_cast<unsigned char>(header.at(offset));
        next = offset + 1 + n;
        return header.mid(offset + 1, n);
    };
    int next = 0;
    FileType = FromGbk(shortAt(16, next));
    VerMajor = qFromLittleEndian<qint32>(header.constData() + 32);
    VerMinor = qFromLittleEndian<qint32>(header.constData() + 36);
    PwdAccessAll = FromGbk(scramble(shortAt(192, next)));
    PwdReadOnly = FromGbk(scramble(shortAt(next, next)));
    // readIndex has moved the position, so it is set back to the first value.
    m_file.seek(HeaderSize);
    m_loading = true;
    return 0;
}

bool clsBinaryFile::readIndex(qint64 fileSize)
{
    m_file.seek(64);
    qint32 count = 0;
    qint32 indexPos = 0;
    if (!readCount(count) || !readCount(indexPos))
        return false;
    // Computed in 64 bits so that a huge count cannot overflow. Three entries at position 2001
    // need 2000 + 48 = 2048 bytes of file.
    if (count < 0 || indexPos < 1 || (indexPos - 1) + qint64(count) * IndexEntrySize > fileSize)
        return false;
    m_sections.clear();
    m_sections.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        m_file.seek(indexPos - 1 + qint64(i) * IndexEntrySize);
        const QByteArray entry = m_file.read(IndexEntrySize);
        if (entry.size() != IndexEntrySize)
            return false;
        // The cap keeps a damaged length byte from drawing the position bytes into the name.
        const int n = qMin<int>(static_cast<unsigned char>(entry.at(0)), SectNameRoom);
        Section s;
        s.name = FromGbk(entry.mid(1, n));
        s.position = qFromLittleEndian<qint32>(entry.constData() + 12);
        // fileSize + 1 is allowed: it is the position just behind the last byte.
        if (s.position < 1 || s.position > fileSize + 1)
            return false;
        m_sections.append(s);
    }
    return true;
}

bool clsBinaryFile::readExact(char *data, qint64 n)
{
    if (!m_file.isOpen())
        return false;
    if (m_file.size() - m_file.pos() < n || m_file.read(data, n) != n) {
        // From the end, further reads fail too instead of decoding misaligned bytes, until a
        // section jump moves the position.
        m_file.seek(m_file.size());
        return false;
    }
    return true;
}

bool clsBinaryFile::readCount(qint32 &n)
{
    char b[4];
    if (!readExact(b, 4))
        return false;
    n = qFromLittleEndian<qint32>(b);
    return true;
}

bool clsBinaryFile::writeBytes(const QByteArray &bytes)
{
    return writing() && m_file.write(bytes) == bytes.size();
}

bool clsBinaryFile::ReadBool()
{
    char b[2];
    if (!readExact(b, 2))
        return false;
    return qFromLittleEndian<qint16>(b) != 0;
}

bool clsBinaryFile::WriteBool(bool blnValue)
{
    // True is stored as the 16-bit value -1; ReadBool accepts anything but 0 as true.
    return writeBytes(blnValue ? QByteArray(2, '\xFF') : QByteArray(2, '\0'));
}

qint32 clsBinaryFile::ReadLong()
{
    qint32 v = 0;
    // A stored 0 and a failed read give the same result.
    return readCount(v) ? v : 0;
}

bool clsBinaryFile::WriteLong(qint32 lngValue)
{
    return writeBytes(le32(lngValue));
}

double clsBinaryFile::ReadDouble()
{
    char b[8];
    if (!readExact(b, 8))
        return 0.0;
    return qFromLittleEndian<double>(b);
}

bool clsBinaryFile::WriteDouble(double dblValue)
{
    QByteArray b(8, '\0');
    qToLittleEndian(dblValue, b.data());
    return writeBytes(b);
}

QByteArray clsBinaryFile::ReadBinary()
{
    qint32 n = 0;
    if (!readCount(n))
        return QByteArray();
    // Checked before the buffer is allocated, so a damaged count cannot request up to 2 GB.
    if (n < 0 || n > m_file.size() - m_file.pos()) {
        m_file.seek(m_file.size());
        return QByteArray();
    }
    QByteArray bytes(n, '\0');
    if (n > 0 && !readExact(bytes.data(), n))
        return QByteArray();
    return bytes;
}

bool clsBinaryFile::WriteBinary(const QByteArray &binValue)
{
    return writeBytes(le32(static_cast<qint32>(binValue.size())) + binValue);
}

QString clsBinaryFile::ReadString()
{
    return FromGbk(ReadBinary());
}

bool clsBinaryFile::WriteString(const QString &strValue)
{
    return WriteBinary(GbkBytes(strValue));
}

QImage clsBinaryFile::ReadPicture()
{
    const QByteArray bytes = ReadBinary();
    if (bytes.isEmpty())
        return QImage();
    return QImage::fromData(bytes);
}

bool clsBinaryFile::WritePicture(const QImage &Pic)
{
    QByteArray bytes;
    if (!Pic.isNull()) {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        // A picture that cannot be encoded is stored as an empty block, so the values after it
        // keep their place in the sequence.
        if (!Pic.save(&buf, "BMP"))
            bytes.clear();
    }
    return WriteBinary(bytes);
}
