#include "RecordBinding.h"

#include "BoundRecord.h"
#include "Clock.h"
#include "ControlItems.h"
#include "FieldKinds.h"
#include "FormLists.h"
#include "Recordset.h"
#include "StoredValue.h"
#include "VbRuntime.h"
#include "mdlFile.h"

#include <QComboBox>
#include <QDateTimeEdit>

#include <optional>

namespace
{
const QDate kEmptyDate(1901, 1, 1);

const QStringList &idFields()
{
    static const QStringList names = {"htsftype", "memcardtype", "groupid", "objid", "mtltype",
                                      "colorgroupid", "sizegroupid", "zzstate", "jhtype", "jhstate"};
    return names;
}

bool isIntegerType(int adoType)
{
    switch (adoType) {
    case 2: case 3: case 16: case 17: case 18: case 19: case 20: case 21:
        return true;
    default:
        return false;
    }
}

// A text as a truth value; false in *ok when it is neither a number nor True/False.
bool truthOf(const QString &text, bool *ok)
{
    *ok = true;
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (Vb::IsNumeric(t))
        return Vb::Val(t) != 0;
    *ok = false;
    return false;
}

void fillOnce(ControlItem &item)
{
    if (item.IsLoadList)
        return;
    FillFieldList(item.cmbBox, item.FieldName, true, 0);
    item.IsLoadList = true;
}

// Selects the last entry that matches; false when none does.
template <class Match>
bool selectLast(QComboBox &combo, Match match)
{
    int found = -1;
    for (int i = 0; i < combo.count(); ++i)
        if (match(i))
            found = i;
    if (found >= 0)
        combo.setCurrentIndex(found);
    return found >= 0;
}

// The entry of a list over a column of ids that shows a stored id: the last entry whose item
// data it is, -1 when none is. The list is filled first.
int listEntryOf(ControlItem &item, const QString &stored)
{
    fillOnce(item);
    QComboBox &combo = *item.cmbBox;
    const int id = Vb::CInt(QVariant(Vb::Val(stored)));
    int found = -1;
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i).toInt() == id)
            found = i;
    return found;
}

bool fail(const ControlItem &item, const QString &value, const QString &why, QString *message)
{
    if (message)
        *message = QStringLiteral("字段【") + item.FieldName
                   + QStringLiteral("】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！");
    WriteErrLog(QStringLiteral("mdlControl"), QStringLiteral("SerialAdoRs"), QStringLiteral("sValue=") + value, why);
    return false;
}

// A stored value the control cannot give back as it is, judged once the control shows it:
// the value is kept for the save (KeptValue) and, when the control cannot show it at all,
// marked Unshown. A number column's text a number list cannot select is one of those.
bool plainNumberText(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok && text == text.trimmed();
}

void judgeShown(BoundRecord &record, ControlItem &item, const QString &value)
{
    item.KeptValue = QVariant();
    item.Unshown = false;
    item.LoadedText = item.Text();
    const QVariant stored = record.HasField(item.FieldName) ? record.Value(item.FieldName) : QVariant();
    if (!stored.isValid() || value.isEmpty())
        return;
    const int type = record.FieldType(item.FieldName);
    bool unshown = false, changed = false;
    switch (item.ControlType) {
    case FieldKind::Date: {
        bool ok = false;
        const QDateTime d = Vb::CDate(value, &ok);
        if (!item.dtp || !ok || !Vb::IsDate(value) || d.date() < item.dtp->minimumDate()
            || d.date() > item.dtp->maximumDate()) {
            unshown = true;
            break;
        }
        // What the picker gives back: the day alone for a date picker, and no date for the
        // form's empty date.
        changed = d.date() == kEmptyDate || Vb::CDate(item.Text()) != d;
        break;
    }
    case FieldKind::Text:
        if (IsDateField(type)) {
            unshown = !Vb::IsDate(value);
        } else if (IsNumberField(type)) {
            const std::optional<QVariant> n = NumberFieldValue(value, type, QString(), nullptr);
            unshown = !n;
            const int kind = stored.typeId();
            const bool number = kind == QMetaType::Double || kind == QMetaType::Int || kind == QMetaType::LongLong
                                || kind == QMetaType::UInt || kind == QMetaType::ULongLong || kind == QMetaType::Float;
            // A number the form shows at fewer digits than it is stored with.
            changed = n && !n->isNull() && number && n->toDouble() != stored.toDouble();
        }
        break;
    case FieldKind::Combo:
        unshown = IsNumberField(type) && !plainNumberText(value);
        break;
    default:
        break;
    }
    if (unshown || changed) {
        item.KeptValue = stored;
        item.Unshown = unshown;
    }
}

// True when the save leaves the field as the load found it: a value the control could not
// give back, the control still as the load left it and the record's value the one loaded.
bool keepsStored(BoundRecord &record, const ControlItem &item)
{
    return item.KeptValue.isValid() && item.Text() == item.LoadedText && record.HasField(item.FieldName)
           && record.Value(item.FieldName) == item.KeptValue;
}

bool loadItem(ControlItems &items, BoundRecord &record, ControlItem &item, QString *message)
{
    const bool present = record.HasField(item.FieldName);
    QString value = present ? Vb::CStr(record.Value(item.FieldName)) : QString();
    switch (item.ControlType) {
    case FieldKind::Text:
        item.SetText(value);
        break;
    case FieldKind::Combo:
        if (present)
            SerialComboItem(true, record, item, value);
        break;
    case FieldKind::Date:
        if (item.dtp)
            item.dtp->setDateTime(Vb::IsDate(value) ? Vb::CDate(value) : QDateTime(kEmptyDate, QTime(0, 0)));
        break;
    case FieldKind::Check: {
        if (value.isEmpty())
            value = QStringLiteral("False");
        bool ok = false;
        const bool on = truthOf(value, &ok);
        if (!ok)
            return fail(item, value, QStringLiteral("类型不匹配"), message);
        item.SetValue(on ? 1 : 0);
        break;
    }
    default:
        break;
    }
    judgeShown(record, item, value);
    if (item.FieldName.toLower() == QLatin1String("zzstate")) {
        if (ControlItem *lz = items.GetItem(QStringLiteral("LZDate")))
            lz->SetEnabled(Vb::Val(value) == 1);
    }
    return true;
}

bool saveItem(BoundRecord &record, ControlItem &item, QString *message)
{
    if (keepsStored(record, item))
        return true;
    QString value;
    switch (item.ControlType) {
    case FieldKind::Text:
        value = Vb::Trim(item.Text());
        break;
    case FieldKind::Combo:
        if (!record.HasField(item.FieldName))
            return true;
        if (!SerialComboItem(false, record, item, value, message))
            return false;
        break;
    case FieldKind::Date:
        value = item.Text();
        if (value.isEmpty())
            value = Clock::Now().date().toString(QString::fromLatin1(Vb::DateFormat));
        break;
    case FieldKind::Check:
        value = item.Text().trimmed();
        break;
    default:
        return true;
    }
    if (!record.HasField(item.FieldName))
        return true;
    const int type = record.FieldType(item.FieldName);
    QVariant v;
    switch (GetFieldKind(type)) {
    case 1: {
        if (item.ControlType == FieldKind::Check) {
            const double n = Vb::Val(value);
            v = isIntegerType(type) ? QVariant(Vb::CLng(QVariant(n))) : QVariant(n);
            break;
        }
        // A typed amount, price or quantity is one number in range, or the save stops and
        // names the field; an empty box stores 0.
        const QString caption = item.Owner() ? item.Owner()->FieldCaption(item.FieldName) : item.FieldName;
        const std::optional<QVariant> n = NumberFieldValue(value, type, caption, message);
        if (!n)
            return false;
        v = n->isNull() ? (isIntegerType(type) ? QVariant(qint64(0)) : QVariant(0.0)) : *n;
        break;
    }
    case 2: {
        bool ok = false;
        const QDateTime d = Vb::CDate(value, &ok);
        // The empty date, and a text that is no date, leave the field empty.
        if (ok && Vb::IsDate(value) && d.date() != kEmptyDate)
            v = d;
        break;
    }
    case 3:
        v = StrToBool(value);
        break;
    default:
        v = value;
        break;
    }
    if (!record.SetValue(item.FieldName, v))
        return fail(item, value, record.LastError(), message);
    return true;
}
}  // namespace

bool IsNoSerialField(const QString &fieldName)
{
    static const QStringList names = {"pwdex", "oldpwd", "groupname", "objname"};
    return names.contains(fieldName.toLower());
}

bool IsTextListField(const ControlItem &item) { return item.FieldName.toLower() == QLatin1String("zjmethod"); }

namespace
{
// The id of the entry whose word the user typed (without choosing it from the list), or an
// empty text when the box is empty. A word the list does not offer is refused, naming the
// field: an id column never takes a typed word as some other value. A box without entries
// (its id set by the program) keeps the old way.
std::optional<QString> typedEntryId(ControlItem &item, QString *message)
{
    QComboBox &combo = *item.cmbBox;
    const QString typed = combo.currentText().trimmed();
    if (typed.isEmpty())
        return QString();
    if (combo.count() == 0) {
        fillOnce(item);
        combo.setEditText(typed);
    }
    if (combo.count() == 0)
        return QString();
    const int at = combo.findText(typed, Qt::MatchExactly);
    if (at >= 0)
        return QString::number(combo.itemData(at).toInt());
    if (message) {
        const QString caption = item.Owner() ? item.Owner()->FieldCaption(item.FieldName) : item.FieldName;
        *message = caption + QStringLiteral("：“") + typed + QStringLiteral("”不在可选列表中，请从列表中选择！");
    }
    return std::nullopt;
}
}  // namespace

bool SerialComboItem(bool bLoad, BoundRecord &record, ControlItem &item, QString &value, QString *message)
{
    QComboBox *combo = item.cmbBox;
    if (!combo)
        return false;
    const QString lower = item.FieldName.toLower();
    if (bLoad) {
        item.LoadedId = QVariant();
        if (IsNumberField(record.FieldType(item.FieldName))) {
            // A text that is no number selects nothing (not the entry of its leading number).
            const int at = value.isEmpty() || plainNumberText(value) ? listEntryOf(item, value) : -1;
            combo->setCurrentIndex(at);
            // An id missing from the list shows nothing, and stays stored on save.
            if (at < 0)
                combo->setEditText(QString());
            item.LoadedId = record.Value(item.FieldName);
        } else if (IsTextListField(item)) {
            fillOnce(item);
            selectLast(*combo, [&](int i) { return combo->itemText(i) == value; });
        } else {
            combo->setEditText(value);
        }
        item.LoadedText = combo->currentText();
        if (lower == QLatin1String("yhtype") && record.HasField(QStringLiteral("YHTypeVal")))
            item.SetTag(Vb::CStr(record.Value(QStringLiteral("YHTypeVal"))));
        else if (lower == QLatin1String("memgrade") && record.HasField(QStringLiteral("YHAgio")))
            item.SetTag(Vb::CStr(record.Value(QStringLiteral("YHAgio"))));
        return true;
    }

    value.clear();
    const bool chosen = combo->currentIndex() >= 0;
    // The stored id stays when the user neither chose an entry nor changed the text.
    const bool keepStored = !chosen && item.LoadedId.isValid() && combo->currentText() == item.LoadedText;
    // A column of ids shown by its list writes the chosen entry's id, not its text; a typed
    // word is taken for the entry that offers it.
    const auto listId = [&](QString *why) -> std::optional<QString> {
        if (chosen)
            return QString::number(item.SelectedItemData());
        if (keepStored)
            return Vb::CStr(item.LoadedId);
        return typedEntryId(item, why);
    };
    if (idFields().contains(lower)) {
        const std::optional<QString> id = listId(message);
        if (!id)
            return false;
        value = *id;
    } else if (lower == QLatin1String("yhtype")) {
        if (record.HasField(QStringLiteral("YHTypeVal")))
            record.SetValue(QStringLiteral("YHTypeVal"), Vb::Val(Vb::CStr(item.Tag())));
        value = item.Text();
    } else if (lower == QLatin1String("zjmethod")) {
        value = item.Text();
        if (chosen && record.HasField(QStringLiteral("zjtype")))
            record.SetValue(QStringLiteral("zjtype"), item.SelectedItemData());
    } else if (IsNumberField(record.FieldType(item.FieldName)) && item.LoadedId.isValid()) {
        // A number typed into a list of suggestions stays a number (checked by the save).
        value = listId(nullptr).value_or(item.Text());
    } else {
        value = item.Text();
    }
    return true;
}

bool SerialAdoRs(ControlItems *items, BoundRecord *record, bool bLoad, QString *message)
{
    if (!items || !record || !record->HasCurrent())
        return false;
    const int count = items->Count();
    if (bLoad) {
        ControlItems::QuietScope quiet(*items);
        for (int i = 1; i <= count; ++i) {
            ControlItem *item = items->Item(i);
            if (!item || item->ControlType == FieldKind::UpDown || item->ControlType == FieldKind::Label
                || item->ControlType == FieldKind::Button || IsNoSerialField(item->FieldName))
                continue;
            if (!loadItem(*items, *record, *item, message))
                return false;
        }
        return true;
    }
    for (int i = 1; i <= count; ++i) {
        ControlItem *item = items->Item(i);
        if (!item || IsNoSerialField(item->FieldName))
            continue;
        if (!saveItem(*record, *item, message))
            return false;
    }
    return true;
}

namespace
{
// A stored text as a message shows it: characters a user cannot see as their codes.
QString visibleText(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        if (c == u' ' || (!surrogate && QChar::isPrint(c) && !QChar::isSpace(c)))
            out += QString::fromUcs4(&c, 1);
        else
            out += QStringLiteral("<U+%1>").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return out;
}
}  // namespace

QString UnshownValuesMessage(const ControlItems &items)
{
    QStringList lines;
    for (const ControlItem &item : items)
        if (item.Unshown)
            lines << QStringLiteral("【%1】“%2”").arg(items.FieldCaption(item.FieldName),
                                                    ShownStoredText(visibleText(Vb::CStr(item.KeptValue))));
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("以下字段保存的值无法在窗口中显示：\n") + lines.join(QLatin1Char('\n'))
           + QStringLiteral("\n不修改这些字段，保存时将保留原值。");
}

QMap<QString, QString> ListNamesOf(ControlItems &items, Recordset &record)
{
    QMap<QString, QString> names;
    if (!record.IsOpen() || record.Eof() || record.Bof())
        return names;
    for (int i = 1; i <= items.Count(); ++i) {
        ControlItem *item = items.Item(i);
        if (!item || item->ControlType != FieldKind::Combo || !item->cmbBox || IsNoSerialField(item->FieldName))
            continue;
        const int field = record.FieldIndex(item->FieldName);
        if (field < 0 || !IsNumberField(record.FieldType(field)))
            continue;
        const int at = listEntryOf(*item, Vb::CStr(record.Value(field)));
        if (at >= 0)
            names.insert(item->FieldName.toLower(), item->cmbBox->itemText(at));
    }
    return names;
}

bool SerialAdoRs(ControlItems *items, Recordset *rs, bool bLoad, QString *message)
{
    if (!rs)
        return false;
    RecordsetRecord record(*rs);
    return SerialAdoRs(items, &record, bLoad, message);
}
