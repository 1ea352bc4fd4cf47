/*
 * Checks the container file that clsBinaryFile writes, both byte by byte and by round trip: a
 * 1024-byte header, the section data, a mark of sixteen 0xFF bytes, then an index with one 16-byte
 * entry per section. Positions stored in the file count from 1, so 1025 means byte offset 1024.
 * The tests write values, let CloseFile complete the file, reopen it and reach the data by section
 * name or index number. Others damage chosen bytes, make the final rename fail or abandon a write,
 * then check what is left on disk.
 */
#include "RenameFails.h"
#include "RunState.h"
#include "TestMain.h"
#include "clsBinaryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace tst_binaryfile
{
// A file that can't be opened gives an empty array, just like an empty file, so tests that care
// about absence ask QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first, so nothing of a longer earlier content remains. QVERIFY leaves only this
// helper: a failed open marks the test as failed, but the calling test runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Offsets here count from 0, unlike the positions stored in the file. There is no bounds check:
// the caller must know that offset + 4 lies within the array, which is why the layout tests
// compare the size first.
qint32 le32At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// Qt Test runs the private slots as test functions, apart from reserved names such as init.
// Helpers therefore belong in the plain private part.
class TestBinaryFile : public QObject
{
    Q_OBJECT
private:
    // One folder serves all test functions and goes away with the object. Files of earlier tests
    // are still there, so a new test needs file names of its own.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void init() { ResetRunState(); }

    void emptyFileIsHeaderAndEndMark()
    {
        clsBinaryFile bf;
        QCOMPARE(bf.OpenFileForWrite(path(QStringLiteral("empty.dat"))), 0);
        QVERIFY(bf.CloseFile());
        const QByteArray b = readAll(path(QStringLiteral("empty.dat")));
        QCOMPARE(b.size(), 1040);
        QVERIFY(b.startsWith("Vormek DATA"));
        // No sections, yet the index position is set: header 1024 + mark 16 = 1040 bytes, and the
        // index would start at the next byte, 1041 counted from 1.
        QCOMPARE(le32At(b, 64), 0);
        QCOMPARE(le32At(b, 68), 1041);
        QCOMPARE(b.mid(1024), QByteArray(16, '\xFF'));
    }

    void oneSectionLayout()
    {
        clsBinaryFile bf;
        QCOMPARE(bf.OpenFileForWrite(path(QStringLiteral("one.dat"))), 0);
        QVERIFY(bf.AddSect(QStringLiteral("A")));
        QVERIFY(bf.WriteLong(7));
        bf.CloseFile();
        const QByteArray b = readAll(path(QStringLiteral("one.dat")));
        // 1024 header + 4 for the long + 16 mark + 16 index entry = 1060. The index thus starts at
        // offset 1044, stored as 1045.
        QCOMPARE(b.size(), 1060);
        QCOMPARE(le32At(b, 1024), 7);
        QCOMPARE(b.mid(1028, 16), QByteArray(16, '\xFF'));
        QCOMPARE(le32At(b, 68), 1045);
        QCOMPARE(le32At(b, 64), 1);
        // The name field is a length byte, the text and zeros up to 12 bytes. The literal is split
        // because "\x01A" would be read as the single character 0x1A.
        QCOMPARE(b.mid(1044, 12), QByteArray("\x01" "A") + QByteArray(10, '\0'));
        QCOMPARE(le32At(b, 1056), 1025);
    }

    void valuesHeaderAndSectionsRoundTrip()
    {
        const QString file = path(QStringLiteral("round.dat"));
        QImage pic(3, 2, QImage::Format_RGB32);
        pic.fill(QColor(10, 200, 30));
        {
            clsBinaryFile bf;
            bf.FileType = QStringLiteral("商品库0123456789");  // 17 GBK bytes: cut to 15
            bf.VerMajor = 6;
            bf.VerMinor = -2;
            bf.PwdAccessAll = QStringLiteral("pomrix管理员");     // a character equal to the key scrambles to zero
            bf.PwdReadOnly = QStringLiteral("只读1");
            QCOMPARE(bf.OpenFileForWrite(file), 0);
            bf.AddSect(QStringLiteral("Goods"));
            bf.WriteBool(true);
            bf.WriteBool(false);
            bf.WriteString(QStringLiteral("桑拿 A1"));
            bf.WriteString(QString());
            bf.WriteDouble(-2.675);
            bf.AddSect(QStringLiteral("Goods"));  // a second section of the same name
            bf.WriteLong(99);
            bf.AddSect(QStringLiteral("Pics"));
            // The explicit length is needed: built from the literal alone, the array would end at
            // the leading zero byte and be empty.
            bf.WriteBinary(QByteArray("\x00\x01\x02", 3));
            bf.WritePicture(pic);
            bf.WritePicture(QImage());
            QVERIFY(bf.CloseFile());
            QVERIFY(!bf.IsOpening());
            QVERIFY(bf.FileName().isEmpty());
        }
        clsBinaryFile bf;
        QCOMPARE(bf.OpenFileForRead(file), 0);
        QVERIFY(bf.IsLoading());
        // Three characters of two bytes and nine digits fill the 15 bytes, so the last digit is
        // gone.
        QCOMPARE(bf.FileType, QStringLiteral("商品库012345678"));
        QCOMPARE(bf.VerMajor, 6);
        QCOMPARE(bf.VerMinor, -2);
        QCOMPARE(bf.PwdAccessAll, QStringLiteral("pomrix管理员"));
        QCOMPARE(bf.PwdReadOnly, QStringLiteral("只读1"));
        // Both sections named Goods count; a repeated name adds an entry rather than reopening the
        // first.
        QCOMPARE(bf.SectCount(), 3);
        QCOMPARE(bf.SectName(3), QStringLiteral("Pics"));
        QVERIFY(bf.SectName(0).isEmpty());
        // IndexBlock numbers run from 1 to SectCount, so 0 and 4 are refused with three sections.
        // Section names, checked after this, are sensitive to letter case.
        QVERIFY(!bf.IndexBlock(0));
        QVERIFY(!bf.IndexBlock(4));
        QVERIFY(!bf.GotoSect(QStringLiteral("goods")));

        QVERIFY(bf.GotoSect(QStringLiteral("Pics")));
        QCOMPARE(bf.ReadBinary(), QByteArray("\x00\x01\x02", 3));
        // QImage equality also compares the pixel format, so the picture is brought back to the
        // format of the original first.
        QCOMPARE(bf.ReadPicture().convertToFormat(QImage::Format_RGB32), pic);
        QVERIFY(bf.ReadPicture().isNull());

        QVERIFY(bf.GotoSect(QStringLiteral("Goods")));  // the first of the two
        QCOMPARE(bf.ReadBool(), true);
        QCOMPARE(bf.ReadBool(), false);
        QCOMPARE(bf.ReadString(), QStringLiteral("桑拿 A1"));
        // An empty string still takes its four count bytes, and the reader has to step over them
        // or the double behind it would be read from the wrong place.
        const qint64 before = bf.Position();
        QCOMPARE(bf.ReadString(), QString());
        QCOMPARE(bf.Position() - before, 4);
        QCOMPARE(bf.ReadDouble(), -2.675);
        // The second Goods section can be reached only by number, since GotoSect stops at the
        // first match.
        QVERIFY(bf.IndexBlock(2));
        QCOMPARE(bf.ReadLong(), 99);
        bf.CloseFile();
        // CloseFile leaves the loading flag set after a successful read, whereas a refused open,
        // in wrongMagicOrMissingFile, leaves it off.
        QVERIFY(bf.IsLoading());
    }

    // Sections may be placed out of order and with a gap between them. Late sits at offset 1032
    // and Early at 1024, so the index order differs from the order of the data.
    void sectionAtGivenPosition()
    {
        const QString file = path(QStringLiteral("posi.dat"));
        clsBinaryFile bf;
        bf.OpenFileForWrite(file);
        bf.AddSect(QStringLiteral("Late"), 1025 + 8);
        bf.WriteLong(2);
        bf.AddSect(QStringLiteral("Early"), 1025);
        bf.WriteLong(1);
        // After Early is written the position is offset 1028. Sixteen mark bytes put there would
        // cover Late at 1032 to 1035; reading Late's long moves the position on to 1036.
        bf.IndexBlock(1);
        bf.ReadLong();  // moves to the end of the data before closing
        bf.CloseFile();
        QCOMPARE(bf.OpenFileForRead(file), 0);
        QVERIFY(bf.GotoSect(QStringLiteral("Early")));
        QCOMPARE(bf.ReadLong(), 1);
        QVERIFY(bf.GotoSect(QStringLiteral("Late")));
        QCOMPARE(bf.ReadLong(), 2);
    }

    void wrongMagicOrMissingFile()
    {
        const QString file = path(QStringLiteral("bad.dat"));
        // Only the letter case of the magic differs. The 2000 zeros make the file longer than a
        // header, so the refusal comes from the magic and not from the length.
        writeAll(file, QByteArray("Vormek data") + QByteArray(2000, '\0'));
        clsBinaryFile bf;
        QCOMPARE(bf.OpenFileForRead(file), int(clsBinaryFile::ErrFileType));
        QVERIFY(!bf.IsOpening());
        QVERIFY(!bf.IsLoading());
        QCOMPARE(bf.OpenFileForRead(path(QStringLiteral("none.dat"))), int(clsBinaryFile::ErrFileNotFound));
        QVERIFY(!bf.IsOpening());
    }

    void damagedCountsAreNotTrusted()
    {
        const QString file = path(QStringLiteral("dmg.dat"));
        {
            clsBinaryFile bf;
            bf.OpenFileForWrite(file);
            bf.AddSect(QStringLiteral("S"));
            bf.WriteString(QStringLiteral("abc"));
            bf.WriteLong(5);
            bf.CloseFile();
        }
        QByteArray good = readAll(file);

        // A text count far beyond the file: empty text, and the values after it are empty.
        QByteArray b = good;
        // Offset 1024 is the first data byte, here the length count in front of "abc".
        qToLittleEndian<qint32>(0x7FFFFFF0, b.data() + 1024);
        writeAll(file, b);
        clsBinaryFile bf;
        QCOMPARE(bf.OpenFileForRead(file), 0);
        QVERIFY(bf.GotoSect(QStringLiteral("S")));
        QCOMPARE(bf.ReadString(), QString());
        QCOMPARE(bf.ReadLong(), 0);
        // Going to the section again returns to the same damaged count, this time taken as the
        // length of a binary block.
        QVERIFY(bf.GotoSect(QStringLiteral("S")));
        QVERIFY(bf.ReadBinary().isEmpty());

        // A negative count.
        qToLittleEndian<qint32>(-5, b.data() + 1024);
        writeAll(file, b);
        QCOMPARE(bf.OpenFileForRead(file), 0);
        bf.GotoSect(QStringLiteral("S"));
        QVERIFY(bf.ReadBinary().isEmpty());

        // Section count or index position beyond the file: refused at open.
        b = good;
        // Offset 64 holds the section count. At 16 bytes an entry, a million sections would need
        // an index of 16,000,000 bytes. Starting from the good bytes each time keeps one damage
        // from hiding another.
        qToLittleEndian<qint32>(1000000, b.data() + 64);
        writeAll(file, b);
        QCOMPARE(bf.OpenFileForRead(file), int(clsBinaryFile::ErrPastEnd));
        QVERIFY(!bf.IsOpening());
        b = good;
        qToLittleEndian<qint32>(good.size() + 5, b.data() + 68);
        writeAll(file, b);
        QCOMPARE(bf.OpenFileForRead(file), int(clsBinaryFile::ErrPastEnd));
        b = good;
        // With a single section, the last four bytes of the file are the position in its index
        // entry.
        qToLittleEndian<qint32>(99999, b.data() + good.size() - 4);  // the section's position
        writeAll(file, b);
        QCOMPARE(bf.OpenFileForRead(file), int(clsBinaryFile::ErrPastEnd));
        // A file cut inside the header.
        writeAll(file, good.left(600));
        // The first 600 bytes still carry the right magic, so the answer is ErrPastEnd and not
        // ErrFileType.
        QCOMPARE(bf.OpenFileForRead(file), int(clsBinaryFile::ErrPastEnd));
    }

    void rewriteKeepsBackup()
    {
        const QString file = path(QStringLiteral("stock.dat"));
        const QString backup = path(QStringLiteral("stock.da$"));
        writeAll(backup, "older");
        writeAll(file, "previous");
        clsBinaryFile bf;
        QCOMPARE(bf.OpenFileForWrite(file), 0);
        bf.WriteLong(1);
        QVERIFY(bf.CloseFile());
        // The backup has the same name with the last letter turned into $. It holds one
        // generation: "previous" has replaced "older".
        QCOMPARE(readAll(backup), QByteArray("previous"));
        // Header, long and mark only: a value written without AddSect adds no index entry.
        QCOMPARE(readAll(file).size(), 1024 + 4 + 16);
    }

    // A finished file that cannot take its name (the rename fails) keeps the previous file
    // and its backup byte for byte, says so and leaves nothing beside; where names cannot be
    // swapped the write goes on as usual.
    void failedRenameKeepsPrevious()
    {
        const QString file = path(QStringLiteral("kept.dat"));
        const QString backup = path(QStringLiteral("kept.da$"));
        writeAll(backup, "older");
        writeAll(file, "previous");
        // Hidden files are listed too, so a leftover work file with a dot name would show. The
        // list also holds files of earlier tests, hence the comparison with a list taken
        // beforehand.
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        {
            // Declared before bf and so destroyed after it: the failure is still in force while bf
            // is closed and released.
            const RenameFails fails;
            clsBinaryFile bf;
            QCOMPARE(bf.OpenFileForWrite(file), 0);
            bf.WriteLong(1);
            QVERIFY(!bf.CloseFile());
        }
        QCOMPARE(readAll(file), QByteArray("previous"));
        QCOMPARE(readAll(backup), QByteArray("older"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), names);
        {
            // EINVAL stands for a system that can't swap two names. Here CloseFile must succeed,
            // and the backup moves on from "older" to "previous".
            const RenameFails unswapped(EINVAL);
            clsBinaryFile bf;
            QCOMPARE(bf.OpenFileForWrite(file), 0);
            bf.WriteLong(1);
            QVERIFY(bf.CloseFile());
        }
        QCOMPARE(readAll(file).size(), 1024 + 4 + 16);
        QCOMPARE(readAll(backup), QByteArray("previous"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), names);
    }

    void unfinishedWriteIsUndone()
    {
        const QString file = path(QStringLiteral("half.dat"));
        const QString other = path(QStringLiteral("other.dat"));
        writeAll(file, "previous");
        {
            clsBinaryFile bf;
            QCOMPARE(bf.OpenFileForWrite(file), 0);
            bf.AddSect(QStringLiteral("S"));
            bf.WriteString(QStringLiteral("half"));
            // Opening another file abandons the unfinished one.
            QCOMPARE(bf.OpenFileForWrite(other), 0);
            // Checked while bf is still busy with the other file: the restore happens during the
            // second open, not when the object is released.
            QCOMPARE(readAll(file), QByteArray("previous"));
            QVERIFY(!QFile::exists(path(QStringLiteral("half.da$"))));
            bf.WriteLong(3);
            // Released without CloseFile: the new file never existed before, so it is gone.
        }
        QVERIFY(!QFile::exists(other));
        QCOMPARE(readAll(file), QByteArray("previous"));

        clsBinaryFile bf;
        QCOMPARE(bf.OpenFileForWrite(file), 0);
        // Opening for read also drops the pending write. The restored eight bytes have no magic,
        // and that is reported ahead of their being shorter than a header.
        QCOMPARE(bf.OpenFileForRead(file), int(clsBinaryFile::ErrFileType));  // the previous content, back in place
        QCOMPARE(readAll(file), QByteArray("previous"));
    }

    void noFileOpen()
    {
        clsBinaryFile bf;
        QVERIFY(!bf.AddSect(QStringLiteral("A")));
        QVERIFY(!bf.WriteLong(1));
        QCOMPARE(bf.ReadLong(), 0);
        QVERIFY(!bf.GotoSect(QStringLiteral("A")));
        // Closing with nothing open counts as success, so callers may close without asking first.
        QVERIFY(bf.CloseFile());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBinaryFile)
} // namespace tst_binaryfile
#include "tst_binaryfile.moc"
