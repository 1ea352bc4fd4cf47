#pragma once
// A checked SQL identifier: a table, column or key name that may be spliced into an SQL text.
// The only ways to get one are Make (a name read at run time: settings, metadata rows, user
// input), which refuses anything but 1 to 63 letters, digits and "_" (the rule of
// SqlCheckedName), and Known (a name written in the code, checked by the compiler). SQL
// builders that splice names take SqlName, so an unchecked text cannot reach them.
//
//   const std::optional<SqlName> table = SqlName::Make(row.TableName);
//   if (!table) { ...refuse or log... }
//   LoadGridIndex(grid, db, *table);
//   LoadGridChild(grid, db, SqlName::Known("Hotel"), node, SqlName::Known("GroupID"));

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>

class SqlName
{
public:
    // A name literal in the code. The constructor runs at compile time: a literal that breaks
    // the rule does not compile.
    class Literal
    {
    public:
        template <std::size_t N>
        consteval Literal(const char (&name)[N]) : m_text(name), m_size(N - 1)
        {
            static_assert(N >= 2 && N - 1 <= kMaxLength, "an SQL name holds 1 to 63 characters");
            for (std::size_t i = 0; i + 1 < N; ++i)
                if (!allowed(name[i]))
                    throw "an SQL name holds only letters, digits and _";  // not a constant: compile error
        }

    private:
        friend class SqlName;
        const char *m_text;
        std::size_t m_size;
    };

    static constexpr std::size_t kMaxLength = 63;

    // The name when it follows the rule; nothing otherwise.
    static std::optional<SqlName> Make(const QString &name);
    static SqlName Known(Literal name);

    const QString &text() const { return m_text; }

    friend bool operator==(const SqlName &a, const SqlName &b) { return a.m_text == b.m_text; }

private:
    explicit SqlName(QString text) : m_text(std::move(text)) {}

    static constexpr bool allowed(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    }

    QString m_text;
};
