/*
 * Keeps named values in two parallel lists, records in m_items and their keys in m_keys, and
 * evaluates arithmetic text over them. Add, Remove and Clear change both lists together, because
 * an index found in one is used in the other. Value replaces names with numbers as text and hands
 * the result to ExprEval.
 */
#include "clsCalc.h"

#include "ExprEval.h"
#include "VbRuntime.h"

qsizetype clsCalc::IndexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void clsCalc::Add(QString &SName, double dValue)
{
    // A replacement is a new record, so whoever still holds the old one keeps the old value.
    auto entry = std::make_shared<clsCalcParm>();
    entry->name = SName;
    entry->Value = dValue;
    SName = SName.toUpper();
    const QString key = SName + QLatin1Char('K');
    if (Exist(SName)) {
        const qsizetype at = IndexOfKey(key);
        if (at >= 0) {
            m_items.removeAt(at);
            m_keys.removeAt(at);
        }
    }
    m_items.append(entry);
    m_keys.append(key);
}

clsCalcParmPtr clsCalc::Item(const QVariant &IndexKey) const
{
    const qsizetype at = IndexOfKey(Vb::CStr(IndexKey) + QLatin1Char('K'));
    return at < 0 ? nullptr : m_items.at(at);
}

bool clsCalc::Remove(const QVariant &vntIndex)
{
    qsizetype at = -1;
    const int type = vntIndex.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar) {
        // The text is compared with the whole key: an entry "Rate" goes with "RateK", not with
        // "Rate", whereas Item adds the "K" itself.
        at = IndexOfKey(vntIndex.toString());
    } else if (vntIndex.isValid()) {
        bool ok = false;
        const qint64 pos = Vb::CLng(vntIndex, &ok);
        if (ok && pos >= 1 && pos <= m_items.size())
            at = pos - 1;
    }
    if (at < 0)
        return false;
    m_items.removeAt(at);
    m_keys.removeAt(at);
    return true;
}

double clsCalc::Value(QString &sExpr) const
{
    if (sExpr.size() == 1 && !Vb::IsNumeric(sExpr))
        return 0;
    sExpr = sExpr.toUpper();
    const QChar cr(13);
    QString t = sExpr;
    // Every run between operators (blanks included) ends up between carriage returns, so
    // only whole runs are ever taken for a name.
    for (const QChar op : QStringLiteral("+-*/()"))
        t.replace(op, QString(cr) + op + cr);
    t = cr + t + cr;
    for (const clsCalcParmPtr &entry : m_items) {
        if (entry->name.isEmpty())
            continue;   // would match between two adjacent operators
        const QString v = Vb::NumToText(entry->Value);
        // The carriage returns go with the name, so an inserted number is not taken for another
        // entry's name. With A = 2 and B = 3, "A*(B+1)" becomes "2*(3+1)" and gives 8.
        t.replace(cr + entry->name + cr, v);
        t.replace(cr + entry->name.toUpper() + cr, v);
    }
    t.remove(cr);
    t.remove(QChar(10));
    if (t.trimmed().isEmpty())
        return 0;
    return ExprEval::Evaluate(t).value_or(0.0);
}

bool clsCalc::Exist(const QVariant &sKey) const
{
    const QString name = Vb::CStr(sKey);
    for (const clsCalcParmPtr &entry : m_items)
        if (entry->name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void clsCalc::Clear()
{
    m_items.clear();
    m_keys.clear();
}

clsCalc clsCalc::Clone() const
{
    clsCalc copy;
    for (const clsCalcParmPtr &entry : m_items) {
        // Add turns its argument into upper case, so it gets a copy and the source entry keeps its
        // spelling.
        QString name = entry->name;
        copy.Add(name, entry->Value);
    }
    return copy;
}
