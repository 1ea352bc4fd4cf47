#pragma once
// A plain connection to a local file, past the program's checks, as an earlier release or
// another program writes it: none of the guards the program's own connections carry.

#include <QSqlDatabase>
#include <QString>

struct PlainFile {
    explicit PlainFile(const QString &file, const QString &name = QStringLiteral("plain file"))
        : m_name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.open();
    }
    ~PlainFile()
    {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    PlainFile(const PlainFile &) = delete;
    PlainFile &operator=(const PlainFile &) = delete;
    QSqlDatabase Db() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
};
