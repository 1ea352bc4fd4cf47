#pragma once
// An ordered list of shared objects, each under a unique text key compared without regard
// to letter case; positions count from 1. A missing position or key gives nothing (false or
// nullptr) instead of an error, a key already present is refused.

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

template <typename T>
class KeyedList
{
public:
    using Ptr = std::shared_ptr<T>;

    int Count() const { return static_cast<int>(m_items.size()); }
    // 0-based index of the key; -1 when absent.
    int IndexOfKey(const QString &key) const
    {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i).first.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // Inserts before the 0-based index (Count() appends); false when the key is taken.
    bool Insert(int index0, const QString &key, const Ptr &item)
    {
        if (!item || IndexOfKey(key) >= 0)
            return false;
        m_items.insert(index0, qMakePair(key, item));
        return true;
    }
    bool Append(const QString &key, const Ptr &item) { return Insert(Count(), key, item); }
    Ptr Item(int index) const { return index >= 1 && index <= Count() ? m_items.at(index - 1).second : nullptr; }
    Ptr Item(const QString &key) const
    {
        const int i = IndexOfKey(key);
        return i >= 0 ? m_items.at(i).second : nullptr;
    }
    // Removes and gives the entry at a position or under a key; nullptr when missing.
    Ptr Take(int index)
    {
        if (index < 1 || index > Count())
            return nullptr;
        return m_items.takeAt(index - 1).second;
    }
    Ptr Take(const QString &key) { return Take(IndexOfKey(key) + 1); }
    void Clear() { m_items.clear(); }
    QList<Ptr> Values() const
    {
        QList<Ptr> list;
        list.reserve(m_items.size());
        for (const auto &e : m_items)
            list.append(e.second);
        return list;
    }

private:
    QList<QPair<QString, Ptr>> m_items;
};
