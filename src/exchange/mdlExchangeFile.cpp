#include "mdlExchangeFile.h"
#include "StoredValue.h"

#include "PasswordHash.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "UserFile.h"
#include "VbRuntime.h"
#include "DocServices.h"
#include "FieldConv.h"
#include "ImportLimits.h"
#include "NumberInput.h"
#include "frmDocument.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlOrderLog.h"
#include "mdlRsCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>

namespace
{
QStringList PropNames(const QString &propTables)
{
    QStringList names;
    for (const QString &n : propTables.split(QLatin1Char('|')))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    return names;
}

// The tables of one exchange in order: group (when named), main, properties; the reason
// when a name is not a plain table name.
QString CheckedTables(const QString &groupTable, const QString &mainTable, const QString &propTables,
                      QStringList *tables)
{
    if (!groupTable.trimmed().isEmpty())
        *tables << groupTable.trimmed();
    *tables << mainTable.trimmed();
    *tables += PropNames(propTables);
    for (const QString &t : *tables)
        if (SqlCheckedName(t).isEmpty())
            return QStringLiteral("表名【%1】无效").arg(t);
    return QString();
}

bool OpenFile(DbAdo &db, const QString &file)
{
    db.SetDbKind(DbAdo::KindLocal);
    db.SetDataSource(file);
    db.SetPassword(QString::fromLatin1(kAccountFilePassword));
    return db.OpenConnection();
}

// New numbers for the IDs of a table's rows: after the account's highest ID, in the order
// of the old IDs. IDs of 0 and below are the fixed rows every account set has (the root of
// a group tree): they are not copied and keep their number.
QHash<int, int> NumberAfter(const QList<int> &oldIds, int highest)
{
    QList<int> sorted = oldIds;
    std::sort(sorted.begin(), sorted.end());
    QHash<int, int> map;
    int next = highest;
    for (int id : sorted)
        if (!map.contains(id))
            map.insert(id, id <= 0 ? id : ++next);
    return map;
}

struct TableRows
{
    QStringList fields;
    QList<QVariantList> rows;
    int idCol = -1;
};

bool ReadRows(DbAdo &file, const QString &table, TableRows *out, QString *why)
{
    RecordsetPtr rs = file.OpenRecordset(QStringLiteral("Select * From ") + table);
    if (!rs) {
        *why = QStringLiteral("读取文件中的表【%1】失败：").arg(table) + UserDbMessage(file);
        return false;
    }
    out->fields = rs->FieldNames();
    out->idCol = rs->FieldIndex(QStringLiteral("ID"));
    if (out->idCol < 0) {
        *why = QStringLiteral("文件中的表【%1】没有 ID 字段").arg(table);
        return false;
    }
    // The cells are counted as they are read, and every text must be one the account set
    // stores exactly.
    qint64 cells = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        for (int i = 0; i < out->fields.size(); ++i) {
            row << rs->Value(i);
            if (row.constLast().typeId() != QMetaType::QString)
                continue;
            // A text whose bytes are no UTF-8 (half a surrogate pair among them) would be
            // read with replacement characters in their place.
            const Recordset::RawValue raw = rs->Raw(i);
            QString bad = raw.kind == Recordset::RawValue::Utf8
                                  && !QByteArrayView(static_cast<const char *>(raw.text), raw.len).isValidUtf8()
                              ? QStringLiteral("含有不是 UTF-8 文字的字节（如不成对的代理字符）")
                              : UnstorableText(row.constLast().toString());
            if (!bad.isEmpty()) {
                *why = QStringLiteral("文件中的表【%1】ID 为 %2 的记录，字段【%3】%4")
                           .arg(table, rs->Value(out->idCol).toString(), out->fields.at(i), bad);
                return false;
            }
        }
        out->rows << row;
        if ((cells += row.size()) > kMaxImportCells) {
            *why = QStringLiteral("文件中的表【%1】：").arg(table) + ImportSizeRefusal(0, cells);
            return false;
        }
    }
    return true;
}

// The value a target field of the ADO type takes from the file, as the server would take it
// whichever engine holds the account set: a number field one finite number inside the range
// of a typed number, a date field a date, a yes/no field a truth value; nothing, with *why,
// for anything else (a local file would keep the text as it is).
std::optional<QVariant> FieldValue(const QVariant &v, int adoType, const QString &caption, QString *why)
{
    const int kind = GetFieldKind(adoType);
    if (v.isNull() || kind == 0)
        return v;
    const int t = v.typeId();
    const bool number = t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int || t == QMetaType::LongLong
                        || t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Short
                        || t == QMetaType::UShort || t == QMetaType::Bool;
    // A date serial in a date field is cut to the second like a date in text.
    if (kind == 2 && (t == QMetaType::QDateTime || (number && t != QMetaType::Bool))) {
        bool ok = false;
        QDateTime d = FileDateTime(v, &ok);
        // A stored date of the file (not a text) is cut to the second as a serial is.
        if (ok && d.time().msec() != 0)
            d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
        if (ok || t == QMetaType::QDateTime)
            return QVariant(d);
        *why = QStringLiteral("%1：“%2”不是日期").arg(caption, Vb::CStr(v));
        return std::nullopt;
    }
    if (kind == 2 || kind == 3) {
        if (t != QMetaType::QString)
            return v;
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        if (kind == 2) {
            const QDateTime d = FileDateTime(text, &ok);
            const QString refused = ok ? StoredValueRefusal(QVariant(d)) : QString();
            if (ok && refused.isEmpty())
                return QVariant(d);
            *why = ok ? caption + QStringLiteral("：") + refused : QStringLiteral("%1：“%2”不是日期").arg(caption, v.toString());
        } else {
            if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || ParseNumberInput(text))
                return QVariant(StrToBool(text));
            *why = QStringLiteral("%1：“%2”不是“是”或“否”").arg(caption, v.toString());
        }
        return std::nullopt;
    }
    const QString text = number ? QString::number(v.toDouble(), 'g', 17) : v.toString();
    return NumberFieldValue(text, adoType, caption, why);
}

// The first group of the file whose parents lead back to it, or nothing: such groups would
// form a loop with no root in the account's tree.
std::optional<int> GroupInCycle(const TableRows &t, int parentCol)
{
    QHash<int, int> parent;
    for (const QVariantList &r : t.rows)
        parent.insert(r.at(t.idCol).toInt(), r.at(parentCol).toInt());
    QHash<int, int> state;  // 1 on the path being followed, 2 known to reach a root
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        QList<int> path;
        int id = it.key();
        while (id > 0 && parent.contains(id) && state.value(id) == 0) {
            state.insert(id, 1);
            path << id;
            id = parent.value(id);
        }
        if (state.value(id) == 1 && parent.contains(id))
            return id;
        for (int p : std::as_const(path))
            state.insert(p, 2);
    }
    return std::nullopt;
}

QList<int> Ids(const TableRows &t, int col)
{
    QList<int> ids;
    for (const QVariantList &r : t.rows)
        ids << r.at(col).toInt();
    return ids;
}

int FieldCol(const TableRows &t, const QString &name)
{
    for (int i = 0; i < t.fields.size(); ++i)
        if (t.fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Appends rows to table (fixed rows left out); links (column -> map) follow the given maps, a value without an
// entry staying as it is; a row whose mustMap column has no entry is left out. The count
// of rows written, or -1 with the reason.
int AppendRows(DbAdo &db, const QString &table, const TableRows &t, const QHash<int, int> &idMap,
               const QList<QPair<int, const QHash<int, int> *>> &links, int mustMap, QString *why)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rs) {
        *why = QStringLiteral("打开表【%1】失败：").arg(table) + UserDbMessage(db);
        return -1;
    }
    QList<int> target;
    for (const QString &f : t.fields)
        target << rs->FieldIndex(f);
    // A member card's PIN arrives as the other set stored it (or, from an earlier version's
    // file, as typed): it is stored as its hash.
    const int pinCol = table.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0 ? FieldCol(t, QStringLiteral("Pwd")) : -1;
    int written = 0;
    for (const QVariantList &row : t.rows) {
        if (row.at(t.idCol).toInt() <= 0)
            continue;
        bool skip = false;
        for (const auto &[col, map] : links)
            skip = skip || (col == mustMap && !map->contains(row.at(col).toInt()));
        if (skip)
            continue;
        // The file's values are judged as they are, before links are renumbered: a text in a
        // link field is refused, not read as 0.
        QVariantList values = row;
        for (int i = 0; i < values.size(); ++i) {
            if (target.at(i) < 0)
                continue;
            const std::optional<QVariant> v = FieldValue(values.at(i), rs->FieldType(target.at(i)), t.fields.at(i), why);
            if (!v) {
                *why = QStringLiteral("文件中的表【%1】ID 为 %2 的记录：").arg(table, row.at(t.idCol).toString()) + *why;
                return -1;
            }
            values[i] = *v;
        }
        if (const QString pin = pinCol >= 0 ? values.at(pinCol).toString() : QString(); !pin.isEmpty()) {
            values[pinCol] = StoredMemberPin(pin);
            if (values.at(pinCol).toString().isEmpty()) {
                *why = QStringLiteral("文件中的表【%1】ID 为 %2 的记录：不能保存会员卡密码").arg(table, row.at(t.idCol).toString());
                return -1;
            }
        }
        values[t.idCol] = idMap.value(row.at(t.idCol).toInt());
        for (const auto &[col, map] : links)
            if (const int old = values.at(col).toInt(); map->contains(old))
                values[col] = map->value(old);
        rs->AddNew();
        for (int i = 0; i < values.size(); ++i)
            if (target.at(i) >= 0 && !values.at(i).isNull())
                rs->SetValue(target.at(i), values.at(i));
        if (!rs->Update()) {
            *why = QStringLiteral("写入表【%1】失败：").arg(table) + UserDbMessage(db);
            return -1;
        }
        ++written;
    }
    return written;
}
}  // namespace

QString WriteExchangeFile(DbAdo &db, const QString &target, const QString &groupTable, const QString &mainTable,
                          const QString &propTables)
{
    QStringList tables;
    if (QString why = CheckedTables(groupTable, mainTable, propTables, &tables); !why.isEmpty())
        return why;
    const QString templ = GetDataFilePath(QStringLiteral("tmpzq.sys"));
    if (!QFileInfo(templ).isFile())
        return QStringLiteral("系统文件丢失【") + templ + QStringLiteral("】，请重新安装软件！");
    // Written beside under a name of its own, the file takes its name only once whole: a
    // failure at any step keeps the file there as it was.
    UserFile out(target);
    out.OwnerOnly();
    if (!out.IsOpen() || !out.WriteFrom(templ))
        return QStringLiteral("不能写入文件【%1】：").arg(target) + out.Failure();
    const QString part = out.TempPath();
    QString why;
    {
        DbAdo file;
        if (!OpenFile(file, part)) {
            why = UserDbMessage(file);
        } else {
            DbTransaction trans(file);
            for (const QString &t : tables) {
                if (!file.ClearTable(t)) {
                    why = QStringLiteral("文件中的表【%1】不能清空：").arg(t) + UserDbMessage(file);
                    break;
                }
                RecordsetPtr src = db.OpenRecordset(QStringLiteral("Select * From ") + t);
                RecordsetPtr dst = file.OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=-1"));
                if (!src || !dst) {
                    why = QStringLiteral("表【%1】不能读取：").arg(t) + UserDbMessage(src ? file : db);
                    break;
                }
                if (const int refused = CopyRsRowsByType(*src, *dst); refused > 0) {
                    why = QStringLiteral("表【%1】有 %2 条记录不能写入").arg(t).arg(refused);
                    break;
                }
                // A PIN the set still holds as typed (written by an earlier version's
                // workstation since the set was opened) leaves only as its hash.
                if (t.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0 && HashStoredMemberPins(file) < 0) {
                    why = QStringLiteral("文件中的会员卡密码不能保存：") + UserDbMessage(file);
                    break;
                }
            }
            if (why.isEmpty() && !trans.Commit())
                why = UserDbMessage(file);
            file.CloseConnection();
        }
    }
    if (why.isEmpty() && !out.Commit())
        why = QStringLiteral("不能写入文件【%1】：").arg(target) + out.Failure();
    return why;
}

ExchangeImportResult ImportExchangeRows(const QString &file, DbAdo &db, const QString &groupTable,
                                        const QString &mainTable, const QString &propTables)
{
    ExchangeImportResult res;
    QStringList tables;
    if (res.error = CheckedTables(groupTable, mainTable, propTables, &tables); !res.error.isEmpty())
        return res;
    for (const QString &t : tables)
        if (!db.TableExists(t))
            return {QStringLiteral("当前帐套没有表【%1】").arg(t), {}};

    DbAdo src;
    if (!OpenFile(src, file))
        return {QStringLiteral("不是有效的mdb文件，无法导入！"), {}};
    const bool withGroup = !groupTable.trimmed().isEmpty();
    // Everything is read before anything is written; the file is only read.
    QList<TableRows> rows;
    for (const QString &t : tables) {
        TableRows r;
        if (src.TableExists(t) && !ReadRows(src, t, &r, &res.error))
            return res;
        rows << r;
    }
    src.CloseConnection();

    DbTransaction trans(db);
    if (!trans.IsActive())
        return {UserDbMessage(db), {}};
    QHash<int, int> groupMap, mainMap;
    for (int i = 0; i < tables.size(); ++i) {
        const QString &t = tables.at(i);
        const TableRows &r = rows.at(i);
        if (r.idCol < 0) {  // not in the file
            res.counts.append({t, 0});
            continue;
        }
        bool ok = true;
        const int highest = GetMaxValue(db, t, QString(), &ok);
        if (!ok)
            return {QStringLiteral("读取表【%1】失败：").arg(t) + UserDbMessage(db), {}};
        const QHash<int, int> idMap = NumberAfter(Ids(r, r.idCol), highest);
        QList<QPair<int, const QHash<int, int> *>> links;
        int mustMap = -1;
        const bool isGroup = withGroup && i == 0;
        const bool isMain = i == (withGroup ? 1 : 0);
        if (isGroup) {
            groupMap = idMap;
            if (const int c = FieldCol(r, QStringLiteral("ParentID")); c >= 0) {
                if (const std::optional<int> id = GroupInCycle(r, c))
                    return {QStringLiteral("文件中的表【%1】的分组上级关系成环（ID 为 %2 的分组是自己的上级），无法导入")
                                .arg(t)
                                .arg(*id),
                            {}};
                links.append({c, &groupMap});
            }
        } else if (isMain) {
            mainMap = idMap;
            if (const int c = FieldCol(r, QStringLiteral("GroupID")); c >= 0 && withGroup)
                links.append({c, &groupMap});
        } else if (const int c = FieldCol(r, QStringLiteral("ObjID")); c >= 0) {
            links.append({c, &mainMap});
            mustMap = c;
        }
        const int n = AppendRows(db, t, r, idMap, links, mustMap, &res.error);
        if (n < 0) {
            res.counts.clear();
            return res;
        }
        res.counts.append({t, n});
    }
    if (!trans.Commit()) {
        res.counts.clear();
        res.error = UserDbMessage(db);
    }
    return res;
}

void ProcImportTable(QWidget *owner, const QString &groupTable, const QString &mainTable, const QString &propTables,
                     const QString &fileIn)
{
    Q_UNUSED(owner)
    const QString file = fileIn.isEmpty() ? ShowOpenFileDialog(QString(), QStringLiteral("mdb")) : fileIn;
    if (file.isEmpty())
        return;
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        MsgBox(QStringLiteral("没有打开的帐套，无法导入！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const bool withGroup = !groupTable.trimmed().isEmpty();
    const QString what = withGroup ? QStringLiteral("分组、主表和属性表") : QStringLiteral("主表和属性表");
    if (MsgBox(QStringLiteral("此次导入将把文件中的") + what
                   + QStringLiteral("记录追加到当前帐套，导入的记录重新编号，现有记录不会删除。建议先备份数据库，单击确定开始导入！"),
               MsgService::OKCancel, MsgService::Question)
        != MsgService::OK)
        return;
    AddLogInfoEx(QStringLiteral("ProcImportTable"), QStringLiteral("导入操作"),
                 QStringLiteral("导入") + groupTable + QLatin1Char('|') + mainTable, 0);
    const ExchangeImportResult res = ImportExchangeRows(file, *gDbAdo, groupTable, mainTable, propTables);
    if (!res.error.isEmpty()) {
        WriteErrLog(QStringLiteral("mdlIO"), QStringLiteral("ProcImportTable"), file, res.error);
        MsgBox(QStringLiteral("导入失败，未导入任何记录：") + res.error, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QStringList parts;
    for (const auto &[table, n] : res.counts)
        parts << QStringLiteral("%1：%2 条").arg(table).arg(n);
    MsgBox(QStringLiteral("导入完成！") + parts.join(QStringLiteral("，")), MsgService::OKOnly,
           MsgService::Information);
}

bool ExportExchangeFile(QWidget *frm, const QString &target, QString *why)
{
    auto *doc = qobject_cast<frmDocument *>(frm);
    if (!doc) {
        MsgBox(QStringLiteral("当前窗体的内容不支持导出到Access 操作！"), MsgService::OKOnly, MsgService::NoIcon);
        why->clear();
        return false;
    }
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        *why = QStringLiteral("没有打开的帐套");
        return false;
    }
    const DocWindow &w = doc->Logic();
    *why = WriteExchangeFile(*gDbAdo, target, w.GetTableGroup(), w.GetTableName(), w.GetTablePropList());
    return why->isEmpty();
}

void RegisterExchangeFile()
{
    gDocServices().ImportTable = [](QWidget *owner, const QString &groupTable, const QString &mainTable,
                                    const QString &propTables) {
        ProcImportTable(owner, groupTable, mainTable, propTables);
    };
}
