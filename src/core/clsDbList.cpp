/*
 * Opens an entry's database connection on demand, builds its file name and files entries under
 * their IDs.
 */
#include "clsDbList.h"

#include "DbAdo.h"

#include <QFileInfo>

std::shared_ptr<DbAdo> clsDbList::DbTool()
{
    // Only a missing connection is created, so one that failed to open is not retried here; after
    // SetDbTool(nullptr) the next call builds a new one from Connect.
    if (!m_db) {
        m_db = std::make_shared<DbAdo>();
        m_db->SetDbKind(DbAdo::KindLocal);
        m_db->SetDataSource(Connect);
        m_db->SetPassword(QString());
        m_db->OpenConnection();
    }
    return m_db;
}

void clsDbList::SetDbTool(std::shared_ptr<DbAdo> vNewValue)
{
    m_db = std::move(vNewValue);
}

QString clsDbList::FileName() const
{
    // The name may be a path written with either separator.
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    // Only the last extension is dropped: "north.2020.mdb" gives "north.2020".
    const QString base = QFileInfo(name.mid(cut + 1)).completeBaseName();
    return Province + QLatin1Char('/') + base + QStringLiteral(".cfg");
}

bool clsDbLists::Add(const clsDbListPtr &cDbList)
{
    return cDbList && m_items.Append(QString::number(cDbList->ID) + QLatin1Char('K'), cDbList);
}
