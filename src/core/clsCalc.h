#pragma once
// The small general-purpose record of the program (clsCalcParm) and the calculator
// (clsCalc): an ordered collection of named values and Value, which evaluates an
// arithmetic text in which those names stand for their values.

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// A key, a code, a name, a further text and a number; each cached list gives the fields
// its own meaning. Shared by reference (clsCalcParmPtr) and alive while someone holds it.
struct clsCalcParm
{
    QString Key;
    QString Code;
    QString name;
    QString Func;
    double Value = 0;
};
using clsCalcParmPtr = std::shared_ptr<clsCalcParm>;

class clsCalc
{
public:
    clsCalc() = default;
    clsCalc(clsCalc &&) = default;
    clsCalc &operator=(clsCalc &&) = default;
    // Entries are shared records: a copy would share them, so copies go through Clone.
    clsCalc(const clsCalc &) = delete;
    clsCalc &operator=(const clsCalc &) = delete;

    // Adds (or replaces, moving it to the end) the entry named SName with dValue; the
    // entry keeps SName as given, and the caller's SName becomes upper case.
    void Add(QString &SName, double dValue);
    // The entry named IndexKey (any letter case); a number is a name here too ("1"), not a
    // position. Nothing when there is none.
    clsCalcParmPtr Item(const QVariant &IndexKey) const;
    int Count() const { return int(m_items.size()); }
    // Removes the entry at a position (a number, from 1) or filed under exactly the key
    // (the upper-case name followed by "K", letter case ignored). False when there is none.
    bool Remove(const QVariant &vntIndex);
    // The value of an arithmetic text (numbers, + - * /, parentheses) in which every run
    // between operators that is an entry's name stands for its value. The caller's text
    // becomes upper case (except a single non-digit character, which gives 0 at once).
    // Never fails: a text that cannot be evaluated gives 0.
    double Value(QString &sExpr) const;
    // Whether an entry is named sKey, letter case ignored.
    bool Exist(const QVariant &sKey) const;
    void Clear();
    // A new calculator with a fresh entry (name and value only) for each entry, in order.
    clsCalc Clone() const;

    // The entries in order (the enumerator of the collection).
    QList<clsCalcParmPtr>::const_iterator begin() const { return m_items.cbegin(); }
    QList<clsCalcParmPtr>::const_iterator end() const { return m_items.cend(); }

private:
    static QString KeyOf(const QString &name) { return name.toUpper() + QLatin1Char('K'); }
    qsizetype IndexOfKey(const QString &key) const;

    QList<clsCalcParmPtr> m_items;
    QStringList m_keys;   // the collection key of each entry, same order
};
