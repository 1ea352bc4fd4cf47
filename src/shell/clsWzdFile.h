#pragma once
// The account sets of table DBList (database-manager connection gDbMng): opening one with
// the operator login, the default flag, the display name, and the making, importing and
// deleting of the company databases behind them. The account-set window is a thin view
// over this class; every question, name dialog, login and backup goes through the shared
// services (MsgBox, the data layer's window hooks, the login prompt, the file dialogs), so
// that tests script them.
//
// A name typed by the user becomes a file or database name only after SqlCheckedName
// (letters, digits, "_", at most 63); server names are folded to lower case as the server
// folds unquoted names. A name already listed, or whose file or database exists, is
// refused before anything is made; when a later step fails, what was made is removed again.

#include <QDateTime>
#include <QList>
#include <QString>

class QWidget;

// One row of DBList.
struct DbListRow
{
    QString DBName;
    QString ChineseName;
    QString DBSource;
    QDateTime CreateTime;
    bool IsDft = false;
};

class clsWzdFile
{
public:
    // From the GridList row of the account-set window ("wzdFile"): the word captions use
    // for an account set, and the grid type of the list. Empty / 0 without the row.
    QString SetWord;
    int GridType = 0;

    // Reads the grid-type row through gDbSys; false when it is missing.
    bool LoadGridTypeRow();

    // Every DBList row (no order imposed).
    static QList<DbListRow> LoadDbList();
    // True when DBList holds the name (letter case ignored).
    static bool ListHas(const QString &dbName);

    // The name proposed for a new set: the program name and a counter. The counter runs
    // over the listed names, then (single-user) over existing work files, stopping at
    // stopAtFile, or (server) over existing databases.
    static QString ProposeName(const QString &stopAtFile = QString());
    // <work folder>/<name>.sys
    static QString WorkFilePath(const QString &name);
    // The template the create starts from: "tmpzq.sys" of the data folder; on the server
    // "tmpzq.mdf" when there is one, else the shipped schema folder "db".
    static QString TemplatePath();
    // The name as a database or file name: checked, and lower case on the server. Empty
    // when it is not allowed (the caller shows NameRefusedText()).
    static QString CheckedSetName(const QString &code);
    static QString NameRefusedText();
    // True when the server of the connection settings runs on this computer; otherwise the
    // address it resolves to is in *serverAddress.
    static bool ServerIsLocal(QString *serverAddress = nullptr);

    enum OpenResult { OpenNotFound, OpenConnectFailed, OpenLoginCancelled, Opened };
    // Opens the set of the row on gDbAdo and asks for the login; on success the operator
    // values of the run are set.
    OpenResult OpenSet(const DbListRow &row, QWidget *owner);

    // Ticks (on) or clears the default flag of a set; ticking clears every other row, in
    // one transaction. False when nothing was written.
    static bool SetDefault(const QString &dbName, bool on);
    // A new display name, in one transaction; false when no row changed.
    static bool Rename(const QString &dbName, const QString &newName);

    // The create, import and delete operations with their questions and messages. True
    // when a set was added (made holds its row) or removed.
    bool Create(DbListRow *made);
    bool Import(DbListRow *made);
    bool Delete(const DbListRow &row, QWidget *owner);

private:
    // Lists the new set; a refusal is shown ("已经存在" naming shownName, or the reason).
    bool addListRow(const DbListRow &row, const QString &shownName);
    // Asks whether a work file that no listed set owns may go; true when it is gone.
    bool offerLeftoverRemoval(const QString &file);
    bool backupBeforeDelete();
};
