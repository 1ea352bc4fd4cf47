#pragma once
// The members of a zip archive (an Office Open workbook), read from the file as they are
// needed: the central directory is kept, a member streams through a device that unpacks it
// piece by piece, so no member and no archive is ever held whole in memory. Stored and
// deflated members only, as the Office Open files use; no Zip64.
//
// The container is read here with zlib rather than QuaZip: QuaZip exports its own minizip
// functions under the names libxlsxwriter calls, and in one process the writer then ends up
// in QuaZip's incompatible versions.

#include <QHash>
#include <QIODevice>
#include <QString>

#include <memory>

class ZipMembers
{
  public:
    struct Entry {
        quint32 method = 0, packed = 0, size = 0, local = 0;
    };

    // False when the file is no zip archive this reader can take.
    bool Open(const QString &path);
    // The member by its name (any letter case); nullptr when there is none.
    const Entry *Find(const QString &name) const;
    // A device giving the member's unpacked bytes, open for reading. It reads at most
    // maxBytes: past them (or past the size the directory gives) reading fails and
    // TooLarge (or Damaged) says so.
    std::unique_ptr<QIODevice> Stream(const Entry &e, qint64 maxBytes) const;
    // Why a device from Stream stopped short: the member unpacks to more than was allowed,
    // or its data are not what the directory says.
    static bool TooLarge(const QIODevice &d);
    static bool Damaged(const QIODevice &d);

  private:
    QString m_path;
    qint64 m_fileSize = 0;
    QHash<QString, Entry> m_entries;
};
