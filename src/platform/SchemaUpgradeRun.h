#pragma once
// The run of an upgrade (SchemaUpgrade::Upgrade) and what its steps share: the run's state,
// which the files of the steps fill in (SchemaUpgrade.cpp the reference and the run,
// SchemaUpgradeSchema.cpp the tables, columns, indexes and views, SchemaUpgradeRows.cpp the
// shipped rows, SchemaUpgradeKeys.cpp how a row is found by its key), and the statements they
// run. Nothing outside the upgrade includes this header.

#include "DbAdo.h"
#include "SchemaUpgrade.h"
#include "SchemaUpgradeHistory.h"
#include "TempWorkFolder.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QSqlRecord;

namespace SchemaUpgradeRun
{
bool isServer(DbAdo &db);
SqlDialect::Engine engineOf(DbAdo &db);
// A column or table name as the loader writes it: quoted, folded to lower case on the server.
QString ident(DbAdo &db, const QString &name);
bool runRaw(DbAdo &db, const QString &sql, QString *error, const QVariantList &values = {});
// Runs a statement that may fail without spoiling the transaction it is in.
bool tryRaw(DbAdo &db, const QString &sql, QString *error, const QVariantList &values = {});
// A row's place in the records: its table and key.
QString slot(const QString &table, const QString &key);
// Replaces the records: the hash of every shipped row by table and key, and the sources'.
bool writeRecords(DbAdo &db, const QString &dbKey, const QString &sourceHash,
                  const QHash<QString, QString> &shipped, QString *error);
// The records of the rows as shipped, by slot; empty where the database keeps none.
QHash<QString, QString> recordedRows(DbAdo &db);

// One upgrade of one database: Run builds the reference, then runs the steps in one
// transaction.
class Upgrader
{
  public:
    Upgrader(DbAdo &db, const QString &dbDir, const DbSchema::DatabaseDef &def, SchemaUpgrade::Rows rows,
             const SchemaUpgrade::Inside &inside, const SchemaUpgrade::Ready &ready)
        : m_db(db), m_dbDir(dbDir), m_def(def), m_rows(rows), m_inside(inside), m_ready(ready)
    {
    }

    SchemaUpgrade::Report Run();

  private:
    bool buildReference(QString *error);
    bool readStatements(QString *error);
    bool makeViews(QList<std::pair<QString, QStringList>> &batch, QString *error);
    void snapshot();
    bool schema(QString *error);
    bool addColumn(const QString &table, const QString &def, QString *error);
    bool hasColumn(const QString &table, const QString &column);
    bool tableExists(const QString &table);
    void readCatalogue();
    bool loadColumns(const QString &table);
    bool rows(QString *error);
    bool mergeRightsList(const QString &table, const QSqlRecord &ref, const QStringList &keys);
    void dropUnshipped(const QString &t, const QStringList &keys, const QSet<QString> &refKeys,
                       const QHash<QString, QString> &recorded, const QHash<QString, QSet<QString>> &before,
                       QHash<QString, QString> &records);
    QString whereKey(const QStringList &keys) const;
    QVariantList keyValues(const QSqlRecord &r, const QStringList &keys) const;
    QString historyKey(const QString &t, const QString &key, const QString &exact, const QString &normal);
    void rekeyByHash(QHash<QString, QString> &recorded, QHash<QString, QSet<QString>> &before) const;

    DbAdo &m_db;
    QString m_dbDir;
    DbSchema::DatabaseDef m_def;
    SchemaUpgrade::Rows m_rows;
    SchemaUpgrade::Inside m_inside;
    SchemaUpgrade::Ready m_ready;
    QHash<QString, QSet<QString>> m_shippedBefore;            // SchemaUpgradeHistory::ShippedBefore
    QString m_sourceHash;                                     // DbSchema::SourceHash of the sources
    QStringList m_statements;                                 // the sources' statements, in order
    QHash<QString, QStringList> m_viewStatements;             // a view's statement -> in the engine's form
    SchemaUpgrade::Report m_report;
    SchemaUpgrade::Prior m_prior; // the records and release before the rows were merged
    std::unique_ptr<TempWorkFolder> m_tmp; // made only where the reference is built for this upgrade alone
    DbAdo m_ref;
    QStringList m_refTables;
    QHash<QString, QStringList> m_keys;                       // ref table -> key columns
    struct Hashes {
        QString exact;  // as records of earlier versions hashed it
        QString normal; // as records hash it now
        QStringList fields; // its non-empty values, for the field merge
        bool operator==(const QString &h) const { return h == exact || h == normal; }
    };
    void mergeUsersRow(const QString &t, const QString &key, const QSqlRecord &ref, const Hashes &cur,
                       const QString *recorded);
    QHash<QString, QHash<QString, Hashes>> m_current;         // table -> key -> hashes, before the upgrade
    QHash<QString, QHash<QString, QVariantList>> m_keyValues; // table -> key -> its column values
    QSet<QString> m_unkeyed;                                  // tables whose key columns the database lacks
    QHash<QString, QSet<QString>> m_columns;                  // target tables' columns, lower case
    bool m_catalogued = false;                                // m_columns holds every table
    QSet<QString> m_indexes;                                  // target index names, lower case
    QHash<QString, QSet<QString>> m_userRows;                 // table -> keys of rows the user changed
    SchemaUpgradeHistory::History m_history;                  // the rows earlier releases shipped
    QHash<QString, QHash<QString, QString>> m_historyByHash;  // table -> version hash -> its key there
    int m_release = -1;                                       // the release the database was laid out by
    QString m_recordedSource;                                 // the sources the database records, before
    QList<int> m_recordedBy;                                  // the releases that recorded those sources
    // True when the database's record of the row holds the owner's value (Prior::owners).
    bool ownersRecord(const QString &t, const QString &key, const QString &recorded, const Hashes &cur,
                      const QString &theirsShort);
};
} // namespace SchemaUpgradeRun
