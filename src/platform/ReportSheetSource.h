#pragma once
// Where a self-reading template (binding codes "1001", "1003") takes its rows: a table or
// view of the open account set, the fields read from it and the field they are sorted by.
// The template keeps names only, never a statement: the rows are read by a query the
// program builds from names that are checked against the account set when it runs. The
// rows are bound as the template's detail rows ({detail.Field}).

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ReportTable;

struct ReportSource
{
    QString table;
    QStringList fields;
    QString order;  // empty: in the order the table gives them
    bool IsEmpty() const { return table.isEmpty(); }
    bool operator==(const ReportSource &o) const = default;

    static constexpr int MaxFields = 256;

    // A name the query may hold: one SqlName allows (1 to 63 letters, digits and "_").
    static bool IsName(const QString &name);
    // A field that holds a password: never read into a report.
    static bool IsSecret(const QString &field);
    // Empty when the source may be kept as it is; otherwise why not, in words.
    QString Refusal() const;

    QJsonObject ToJson() const;
    // The template's record; refused (*why) when any name is not one IsName allows.
    static std::optional<ReportSource> FromJson(const QJsonObject &o, QString *why);

    // Reads the rows of a source into *rows; false with *error (words for the user) when it
    // cannot. The program installs the reader of its account set; without one a self-reading
    // template with a source fails and says so.
    using Reader = std::function<bool(const ReportSource &source, ReportTable *rows, QString *error)>;
    static void SetReader(Reader reader);
    static bool Read(const ReportSource &source, ReportTable *rows, QString *error);
};
