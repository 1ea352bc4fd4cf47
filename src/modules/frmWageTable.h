#pragma once
// The wage table of one wage month: a row per employee and a column per wage item of the
// month's wage set. A value typed is written at once (a refused one is put back and the
// reason shown); 导入 takes values over from another month through the wage item choice. A
// closed month is shown read-only.

#include "mdlWageTable.h"

#include <QDialog>

class DbAdo;
class QTableWidget;
class QTableWidgetItem;
class QToolBar;

class frmWageTable : public QDialog
{
    Q_OBJECT
public:
    frmWageTable(DbAdo *db, int ztId, int gzztId, const QString &monthName, QWidget *parent = nullptr);

    // Reads the items and rows again.
    void Reload();
    // Toolbar keys: "import", "refresh", "exit".
    void RunCommand(const QString &key);
    // Takes the codes over from month fromId (what the wage item choice hands back).
    bool TakeOver(int fromId, const QStringList &codes);

    int MonthID() const { return m_gzztId; }
    bool ReadOnly() const { return m_closed; }
    const QList<WageItem> &Items() const { return m_items; }

    QTableWidget *grdPage = nullptr;
    QToolBar *tbrTop = nullptr;

private:
    void cellEdited(QTableWidgetItem *cell);

    DbAdo *m_db;
    int m_ztId;
    int m_gzztId;
    QString m_name;
    bool m_closed = false;
    bool m_loading = false;
    QList<WageItem> m_items;
    QList<WageRow> m_rows;
};
