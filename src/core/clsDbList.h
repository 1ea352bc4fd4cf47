#pragma once
// One entry of a list of databases (clsDbList) with a connection opened on demand, and the
// keyed, ordered list of such entries (clsDbLists; keys are the ID and "K", compared without
// regard to case; positions count from 1).

#include "KeyedList.h"

#include <QList>
#include <QString>
#include <memory>

class DbAdo;

class clsDbList
{
public:
    qint32 ID = 0;
    QString name;
    QString Year;
    qint32 RgnID = 0;
    QString Province;   // the folder of FileName
    QString Connect;    // data source of the connection: a local database file path
    QString PriceUse;
    qint32 ProfID = 0;
    QString ProfCode;
    QString ProfName;
    QString DftRateDe;
    QString DftRateQd;
    qint32 QdkID = 0;

    // The entry's connection: on the first read a local-file connection on Connect, with an
    // empty password, is created and opened. A connection that did not open is kept and
    // returned all the same (its LastError tells why); a later read returns the same object.
    std::shared_ptr<DbAdo> DbTool();
    void SetDbTool(std::shared_ptr<DbAdo> vNewValue);
    // Province, "/", the base name of name (folder and extension dropped), ".cfg".
    QString FileName() const;

private:
    std::shared_ptr<DbAdo> m_db;
};

using clsDbListPtr = std::shared_ptr<clsDbList>;

class clsDbLists
{
public:
    // Appends under the ID's decimal text and "K"; false (list unchanged) when that key is
    // already present or there is no entry.
    bool Add(const clsDbListPtr &cDbList);
    void Clear() { m_items.Clear(); }
    // The entry at a position (from 1) or under a key; nullptr when missing.
    clsDbListPtr Item(int index) const { return m_items.Item(index); }
    clsDbListPtr Item(const QString &key) const { return m_items.Item(key); }
    int Count() const { return m_items.Count(); }
    bool Remove(int index) { return m_items.Take(index) != nullptr; }
    bool Remove(const QString &key) { return m_items.Take(key) != nullptr; }
    // The entries in order.
    QList<clsDbListPtr> NewEnum() const { return m_items.Values(); }
    // A new list holding the same entry objects in the same order under the same keys.
    clsDbLists Clone() const { return *this; }

private:
    KeyedList<clsDbList> m_items;
};
