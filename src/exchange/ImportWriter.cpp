#include "ImportWriter.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "FlexGrid.h"
#include "VbRuntime.h"
#include "FieldConv.h"
#include "NumberInput.h"
#include "PasswordHash.h"
#include "mdlString.h"
#include "mdlDataBase.h"
#include "mdlRsCopy.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <cmath>

namespace
{
bool isUniqueViolation(const QString &code)
{
    return code == QLatin1String("23505") || code == QLatin1String("sqlite:2067") || code == QLatin1String("sqlite:1555");
}

// Rows of one bulk load; a load the table refuses is written again row by row.
constexpr int kBatch = 1000;
// How often a row takes a new number after another workstation took the one it was given.
constexpr int kMaxKeyTries = 50;

QString quoted(const QString &field) { return QLatin1Char('[') + field + QLatin1Char(']'); }

struct Target
{
    QString name;   // as the table spells it
    QString lower;
    int type = 0;
    int col = -1;   // the grid column keyed with it, -1 for none
};

// Whether a row of the table holds the ID: the sign that an insert collided with a row another
// workstation wrote.
bool idTaken(DbAdo &db, const QString &table, int id)
{
    const RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ID=?"), {id});
    return rs && !rs->Eof() && Vb::CLng(rs->Value(0)) > 0;
}

// The one row of the table holding the value in field; 0 when none (or it cannot be read).
int firstIdWith(DbAdo &db, const QString &table, const QString &field, const QString &value)
{
    const RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ")
                                                       + quoted(field) + QStringLiteral("=? Order By ID"),
                                                   {value});
    return rs && !rs->Eof() ? Vb::CLng(rs->Value(0)) : 0;
}
}  // namespace

ImportWriteResult WriteImportRows(DbAdo &db, const QString &table, const FlexGrid &grid, const QList<int> &rows,
                                  const ImportWriteOptions &o)
{
    ImportWriteResult result;
    const RecordsetPtr shape = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1 "));
    if (!shape) {
        result.refusal = QStringLiteral("无法读取要导入的数据表。");
        return result;
    }
    auto colKeyed = [&grid](const QString &key) {
        for (int c = 1; c < grid.Cols(); ++c)
            if (grid.ColKey(c).compare(key, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    QList<Target> fields;
    for (int i = 0; i < shape->FieldCount(); ++i) {
        Target t;
        t.name = shape->FieldName(i);
        t.lower = t.name.toLower();
        t.type = shape->FieldType(i);
        t.col = colKeyed(t.name);
        fields << t;
    }
    const int groupCol = colKeyed(QStringLiteral("GroupName"));
    const int codeCol = colKeyed(QStringLiteral("Code"));
    if (rows.isEmpty())
        return result;
    if (o.autoGroup && groupCol < 0) {
        result.refusal = QStringLiteral("还未设置分组列，请设置对应的分组，请使用GroupName对应的中文字段！");
        return result;
    }
    if (o.merge && codeCol < 0) {
        result.refusal = QStringLiteral("还未选定主标识列 Code列，请在第一行下拉地方选择哪一列作为主标志列！");
        return result;
    }
    // Group names to IDs, exactly as written (letter case counts); the first group of a name wins.
    QHash<QString, int> groups;
    if (o.autoGroup && !o.groupTable.isEmpty())
        if (const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Name From ") + o.groupTable
                                                     + QStringLiteral(" Order By OrderNo")))
            for (; !rs->Eof(); rs->MoveNext())
                if (!groups.contains(Vb::CStr(rs->Value(1))))
                    groups.insert(Vb::CStr(rs->Value(1)), Vb::CLng(rs->Value(0)));

    // Each row left out is named with its reason.
    auto rowName = [&grid](int row) {
        const QString name = grid.TextMatrix(row, 0).trimmed();
        return name.isEmpty() ? QString::number(row) : name;
    };
    auto leaveOut = [&](int row, const QString &why, int ImportWriteResult::*count) {
        ++(result.*count);
        result.skippedRows << rowName(row);
        result.problems << QStringLiteral("第") + rowName(row) + QStringLiteral("行：") + why;
    };
    DbTransaction tx(db);
    int nextId = GetNewID(db, table);
    int duplicates = 0;
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    {
        DbContinueOnError goOn(db);
        struct Pending
        {
            QStringList names;
            QVariantList values;
            int codeAt = -1, nameAt = -1;
            int mergeId = 0;
            int id = 0;
            int idAt = -1;  // where values hold the new row's ID (-1 when none is written)
            int row = 0;    // the grid row
        };
        QList<Pending> pending;
        auto insertText = [&table](const QStringList &names) {
            QStringList cols, marks;
            for (const QString &n : names) {
                cols << quoted(n);
                marks << QStringLiteral("?");
            }
            return QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + cols.join(QLatin1Char(','))
                   + QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        };
        auto writeOne = [&](const Pending &p) {
            if (p.mergeId == 0)
                return db.ExecuteSqlParams(insertText(p.names), p.values);
            QStringList sets;
            for (const QString &n : p.names)
                sets << quoted(n) + QStringLiteral("=?");
            if (sets.isEmpty())
                return true;
            QVariantList params = p.values;
            params << p.mergeId;
            return db.ExecuteSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QLatin1Char(','))
                                           + QStringLiteral(" Where ID=?"),
                                       params);
        };
        auto saved = [&](const Pending &p) {
            if (p.id != 0 && (result.firstId == 0 || p.id < result.firstId))
                result.firstId = p.id;
            ++result.saved;
        };
        auto report = [&] {
            if (o.progress)
                o.progress(result.saved + result.refused + result.passed, int(rows.size()));
        };
        // Row by row: a refused row is undone alone. Answers whether rows took new numbers
        // after another workstation's rows (nextId then follows them).
        auto rowByRow = [&](QList<Pending> &batch) {
            bool renumbered = false;
            for (qsizetype i = 0; i < batch.size(); ++i) {
                Pending &p = batch[i];
                bool ok = writeOne(p);
                QString failure = ok ? QString() : db.LastErrorCode();
                // Its number taken meanwhile by another workstation's row: this row and the
                // ones after it take the numbers after the table's largest.
                for (int tries = 0; !ok && p.idAt >= 0 && tries < kMaxKeyTries
                                    && isUniqueViolation(failure) && idTaken(db, table, p.id);
                     ++tries) {
                    bool read = false;
                    int next = qMax(GetNewID(db, table, QString(), &read), p.id + 1);
                    if (!read)
                        break;
                    for (qsizetype j = i; j < batch.size(); ++j) {
                        batch[j].id = next++;
                        batch[j].values[batch[j].idAt] = batch[j].id;
                    }
                    nextId = next;
                    renumbered = true;
                    ok = writeOne(p);
                    failure = ok ? QString() : db.LastErrorCode();
                }
                if (!ok && isUniqueViolation(failure) && (p.codeAt >= 0 || p.nameAt >= 0) && duplicates < 190) {
                    // A taken code or name: this row goes in under a marked one (B, then C …);
                    // the other rows keep what they hold.
                    ++duplicates;
                    const QString mark = QLatin1Char('_') + QChar(65 + duplicates);
                    if (p.codeAt >= 0)
                        p.values[p.codeAt] = p.values[p.codeAt].toString() + mark;
                    if (p.nameAt >= 0)
                        p.values[p.nameAt] = p.values[p.nameAt].toString() + mark;
                    ok = writeOne(p);
                }
                if (ok)
                    saved(p);
                else
                    leaveOut(p.row,
                             isUniqueViolation(failure) ? QStringLiteral("编码或名称与已有记录重复，数据表不接受")
                                                        : QStringLiteral("数据表不接受这一行：") + UserDbMessage(db),
                             &ImportWriteResult::refused);
            }
            batch.clear();
            report();
            return renumbered;
        };
        // A batch goes in as one bulk load (all of it or none), row by row when the table
        // refuses it. The server takes a load while the next batch is made (inFlight); its
        // answer is read before anything else uses the connection.
        QList<Pending> inFlight;
        auto settle = [&] {
            if (inFlight.isEmpty())
                return;
            if (db.BulkInsertFinish()) {
                for (const Pending &p : inFlight)
                    saved(p);
                inFlight.clear();
                report();
                return;
            }
            if (rowByRow(inFlight))  // the rows made meanwhile follow the new numbers
                for (Pending &p : pending)
                    if (p.idAt >= 0) {
                        p.id = nextId++;
                        p.values[p.idAt] = p.id;
                    }
        };
        auto flush = [&] {
            settle();
            if (pending.isEmpty())
                return;
            if (pending.size() > 1 && pending.first().mergeId == 0) {
                QList<QVariantList> all;
                all.reserve(pending.size());
                for (const Pending &p : pending)
                    all.append(p.values);
                if (db.BulkInsertStart(table, pending.first().names, all)) {
                    inFlight.swap(pending);
                    pending.clear();
                    return;
                }
            }
            rowByRow(pending);
        };
        for (int row : rows) {
            auto cell = [&grid, row](int c) { return c >= 1 ? grid.TextMatrix(row, c) : QString(); };
            int mergeId = 0;
            if (o.merge) {
                mergeId = firstIdWith(db, table, QStringLiteral("Code"), cell(codeCol));
                if (mergeId == 0) {
                    leaveOut(row, QStringLiteral("没有编码为[") + cell(codeCol) + QStringLiteral("]的记录可合并"),
                             &ImportWriteResult::passed);
                    continue;
                }
            }
            QStringList names;
            QVariantList values;
            int codeAt = -1, nameAt = -1, idAt = -1;
            bool skip = false, refusedRow = false;
            QString skipWhy;
            auto put = [&](const QString &name, const QVariant &v) {
                names << name;
                values << v;
                return int(names.size()) - 1;
            };
            for (const Target &f : fields) {
                if (skip || refusedRow)
                    break;
                if (f.lower == QLatin1String("id")) {
                    if (!o.merge)
                        idAt = put(f.name, nextId);
                } else if (f.lower == QLatin1String("objid")) {
                    put(f.name, o.groupId);
                } else if (f.lower == QLatin1String("groupid")) {
                    put(f.name, o.autoGroup ? groups.value(cell(groupCol), 0) : o.groupId);
                } else if (f.lower == QLatin1String("groupname")) {
                    // The name picks the group (the GroupID field above); the field itself is
                    // not written.
                    continue;
                } else if (f.lower == QLatin1String("name") || f.lower == QLatin1String("code")) {
                    if (f.col < 1)
                        continue;
                    const bool isCode = f.lower == QLatin1String("code");
                    const QString text = cell(f.col);
                    if ((isCode ? o.askCode : o.askName) && o.ask && firstIdWith(db, table, f.name, text) != 0
                        && !o.ask(QStringLiteral("已经存在记录[") + text + QStringLiteral("]是否继续导入！"))) {
                        skip = true;
                        skipWhy = QStringLiteral("已经存在记录[") + text + QStringLiteral("]，选择了不导入");
                        break;
                    }
                    const int at = put(f.name, text);
                    (isCode ? codeAt : nameAt) = at;
                } else if (f.lower == QLatin1String("sname") && f.col < 1) {
                    // A sheet without short codes: each record takes the initials of its
                    // name, as one saved in its form does.
                    const int nameCol = colKeyed(QStringLiteral("Name"));
                    if (nameCol >= 1)
                        put(f.name, GetPinyinCode(cell(nameCol).trimmed()));
                } else if (f.col >= 1 && f.lower == QLatin1String("pwd")
                           && table.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0) {
                    // A member card's PIN is stored as its hash (of the cell exactly as read),
                    // never as read.
                    const QString pin = cell(f.col);
                    const QString stored = StoredMemberPin(pin);
                    if (stored.isEmpty() && !pin.isEmpty()) {
                        leaveOut(row, QStringLiteral("不能保存会员卡密码"), &ImportWriteResult::refused);
                        refusedRow = true;
                        break;
                    }
                    put(f.name, stored);
                } else if (const int kind = GetFieldKind(f.type); f.col >= 1 && (kind == 1 || kind == 2)) {
                    // A number cell holds one number in range, a date cell a date the column
                    // keeps, or its row stays out and the summary names the row, the column and
                    // the cell: never stored empty or as 0. An empty date cell is today's date
                    // when the user asked for that.
                    QString why;
                    const QString caption = NumberInputCaption(grid.TextMatrix(0, f.col).trimmed(), rowName(row));
                    const std::optional<QVariant> v = kind == 1 ? NumberFieldValue(cell(f.col), f.type, caption, &why)
                                                                : DateFieldValue(cell(f.col), caption, &why);
                    if (!v) {
                        ++result.refused;
                        result.skippedRows << rowName(row);
                        result.problems << why;
                        refusedRow = true;
                        break;
                    }
                    put(f.name, kind == 2 && o.defaultDate && !v->isValid() ? QVariant(today) : *v);
                } else if (f.col >= 1) {
                    put(f.name, ValueByFieldKind(f.type, cell(f.col)));
                }
            }
            if (skip) {
                leaveOut(row, skipWhy, &ImportWriteResult::passed);
                continue;
            }
            if (refusedRow)
                continue;
            pending.append({names, values, codeAt, nameAt, mergeId, o.merge ? 0 : nextId, idAt, row});
            if (!o.merge)
                ++nextId;
            // Rows go in batches; a question looks at the table, so it sees every row before it.
            if (pending.size() >= (o.merge || o.askCode || o.askName ? 1 : kBatch))
                flush();
        }
        flush();
        settle();
    }
    if (!tx.Commit()) {
        result.refusal = QStringLiteral("导入失败，没有保存任何记录。");
        result.saved = 0;
        result.firstId = 0;
        result.problems.clear();
        result.skippedRows.clear();
    }
    return result;
}

QString ImportSummary(const ImportWriteResult &result)
{
    QString text = QStringLiteral("已成功导入") + QString::number(result.saved)
                   + QStringLiteral("记录！对于重复记录系统会自动加上后缀字母");
    if (result.problems.isEmpty())
        return text;
    text += QStringLiteral("\n以下%1行未导入：").arg(result.problems.size());
    // Every row left out is named: the first with their reasons, the rest by number, so a
    // file wrong throughout still gives a message that fits the screen.
    constexpr int kShown = 15;
    for (int i = 0; i < result.problems.size() && i < kShown; ++i)
        text += QLatin1Char('\n') + result.problems.at(i);
    if (result.problems.size() > kShown)
        text += QStringLiteral("\n另有第") + result.skippedRows.mid(kShown).join(QStringLiteral("、"))
                + QStringLiteral("行未导入（原因同上类）");
    return text;
}
