#pragma once
// The data-source dialog of the design page ("数据源"): the table or view of the account
// set a self-reading template reads its detail rows from, the fields it reads and the field
// they are sorted by. A template that binds the print job's rows is turned into a
// self-reading one only when the user agrees.

#include "ReportSheet.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class RptDataSource : public QDialog
{
    Q_OBJECT

public:
    RptDataSource(const ReportSource &source, QWidget *parent = nullptr);

    // The source as set (after Accepted); empty when the user cleared it.
    ReportSource Result() const { return m_result; }

    QLineEdit *txtTable = nullptr;
    QPushButton *cmdFields = nullptr;
    QListWidget *lstFields = nullptr;
    QComboBox *cmbOrder = nullptr;
    QPushButton *cmdClear = nullptr;

    // Reads the rows of a source from the open account set (the reader the program installs
    // for self-reading templates).
    static bool ReadRows(const ReportSource &source, ReportTable *rows, QString *error);
    // The columns of a table or view of the open account set, as the engine names them;
    // empty when there is none of that name.
    static QStringList Columns(const QString &table);
    // The columns of the table the operator may not see, as the lists hide them: neither
    // offered nor read (a template that names one prints it empty).
    static QStringList HiddenColumns(const QString &table);
    // Whether the operator may read the rows of the table (columns: the table's own): a table
    // that record lists show is read only by an operator who may browse one of those lists
    // (false with *refusal in words otherwise), and only its rows his data permissions let
    // the lists show (*rowFilter, a condition on the table; empty for all).
    static bool RowsAllowed(const QString &table, const QStringList &columns, QString *rowFilter, QString *refusal);

private:
    // Lists the table's fields (those holding passwords and those hidden from the operator
    // left out); false when the table is not found, the user told so.
    bool LoadFields(const QStringList &checked = {}, const QString &order = QString());
    void Check();

    ReportSource m_result;
};
