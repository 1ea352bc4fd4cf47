#pragma once
// A large table read by COPY with the columns that hold one value throughout left to the
// client. Most of the server's time in a COPY of a wide table goes to writing each column of
// each row, NULLs and zeros as much as anything; where the table's statistics say a column
// held a single value in every row sampled (NULL, or one number), the server is asked only
// whether a row still holds those values. A row that does comes without them, and the client
// puts each column's value back; a row that does not brings them in one record, whose text
// the client takes apart. What the client gives on is byte for byte the COPY of the whole
// table, in the same order, whatever the statistics say.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>

namespace DbAdoEngine
{
// What the statistics say of one column of a table: NULL in every row sampled, or (for a
// whole or floating-point number) one value in all of them, as the server writes it.
struct ColumnStat
{
    bool allNull = false;
    QByteArray value;  // empty when none
};

class FoldedCopy
{
  public:
    // The plan for a table whose columns are, in order, asked for as forms (the expressions a
    // plain COPY would select) and named by quoted; null when folding would not pay (a small
    // table, too few columns alike).
    static std::shared_ptr<const FoldedCopy> Plan(const QStringList &quoted, const QStringList &forms,
                                                  const QList<ColumnStat> &stats, qint64 blocks);

    // What the statement that reads the table so selects.
    QString SelectList() const;
    // Whole lines of the statement's text as the whole table's COPY would give them. Empty,
    // with Failed() set, for a line the plan cannot read back (the server answering other
    // than asked): then the rows are not to be written at all.
    QByteArray Unfold(const QByteArray &chunk) const;
    bool Failed() const { return m_failed.load(); }

  private:
    QList<bool> m_folded;          // by column
    QByteArrayList m_constants;    // by folded column: its COPY text in a row left alike
    QByteArrayList m_runs;         // what a row alike has before each kept value, and after
    qsizetype m_runsSize = 0;
    QStringList m_keptForms, m_foldedForms, m_nullColumns;
    QStringList m_valueColumns;    // "column = 'value'" for each folded number
    mutable std::atomic<bool> m_failed{false};
};
} // namespace DbAdoEngine
