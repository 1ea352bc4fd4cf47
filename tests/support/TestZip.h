/*
 * Builds zip bytes in memory and, from them, a minimal xlsx file. Archive writes each member's
 * header and data to one buffer while collecting its directory entry in another, then joins the
 * two and adds the end record. WriteBook puts fixed workbook and relationship parts beside the
 * caller's two XML parts and saves the result.
 */
#pragma once
// Zip archives made in a test: enough for a hand-made workbook, its members stored or
// deflated (a small file that unpacks to a great deal).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zlib.h>

#include <cstring>

namespace TestZip
{
inline QByteArray Deflate(const QByteArray &data)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // Negative window bits give raw deflate data, without zlib's header and checksum, as zip
    // method 8 expects.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings of deflateInit2, so it is asked for afterwards; a buffer
    // of that size lets one Z_FINISH call take the whole input.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// The archive of the members (name, data), each deflated when deflated is set.
inline QByteArray Archive(const QList<QPair<QByteArray, QByteArray>> &members, bool deflated = false)
{
    QByteArray out, dir;
    // Zip numbers are little-endian: 0x04034b50 is written as the bytes 50 4B 03 04.
    auto u16 = [](QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](QByteArray &b, quint32 v) { u16(b, v & 0xFFFF); u16(b, v >> 16); };
    for (const auto &[name, data] : members) {
        const QByteArray packed = deflated ? Deflate(data) : data;
        // The offset is taken before the local header is appended, because the directory entry
        // must point at that header. Size and CRC describe the unpacked data, even for a deflated
        // member.
        const quint32 offset = quint32(out.size()), size = quint32(data.size()), method = deflated ? 8 : 0;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, method); u16(out, 0); u16(out, 0);
        u32(out, crc); u32(out, quint32(packed.size())); u32(out, size); u16(out, quint32(name.size())); u16(out, 0);
        out += name + packed;
        u32(dir, 0x02014b50); u16(dir, 20); u16(dir, 20); u16(dir, 0); u16(dir, method); u16(dir, 0); u16(dir, 0);
        u32(dir, crc); u32(dir, quint32(packed.size())); u32(dir, size); u16(dir, quint32(name.size())); u16(dir, 0);
        u16(dir, 0); u16(dir, 0); u16(dir, 0); u32(dir, 0); u32(dir, offset);
        dir += name;
    }
    // Must be read before dir is appended, while the end of out is still where the directory will
    // start.
    const quint32 dirOffset = quint32(out.size());
    out += dir;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, quint32(members.size())); u16(out, quint32(members.size()));
    u32(out, quint32(dir.size())); u32(out, dirOffset); u16(out, 0);
    return out;
}

// A one-sheet workbook ("Sheet1") of the given shared strings part and sheet part, written to
// path; false when it cannot be written.
inline bool WriteBook(const QString &path, const QByteArray &strings, const QByteArray &sheet, bool deflated = false)
{
    const QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // The sheet's r:id in the workbook finds its part through this Id; Target is relative to xl/,
    // giving xl/worksheets/sheet1.xml.
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray zip = Archive({{"xl/workbook.xml", workbook},
                                    {"xl/_rels/workbook.xml.rels", rels},
                                    {"xl/sharedStrings.xml", strings},
                                    {"xl/worksheets/sheet1.xml", sheet}},
                                   deflated);
    // A short write counts as failure too.
    return f.write(zip) == zip.size();
}
}  // namespace TestZip
