#pragma once
// A tree of report entries: every object is one entry (a report template file or a folder)
// and at the same time the ordered list of the entries directly below it. Filled from a
// folder on disk ("*.tab" files and subfolders) or from the rows of table RptList linked by
// ParentID. List keys compare without regard to case; the operations' own comparisons of
// keys and file names are exact.
//
// An entry owns its direct entries; Parent is a plain back reference, cleared when the entry
// leaves its parent's list. The tree never holds a cycle: Add refuses an entry that holds
// this one, RptList rows whose ParentID chain loops back are skipped, and folder links that
// lead back to a folder being read are not followed.

#include "KeyedList.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class DbAdo;
class Recordset;
class clsRpt;
using clsRptPtr = std::shared_ptr<clsRpt>;

class clsRpt
{
public:
    QString Key;
    qint32 ParentID = 0;      // free for the caller
    QString Path;             // free for the caller
    QString FileName;         // file or folder name; for the root, whatever the caller gives
    QString FilePathName;     // free for the caller
    bool IsCheck = false;     // free for the caller
    bool IsCal = false;       // free for the caller
    bool IsFolder = false;
    clsRpt *Parent = nullptr; // the entry that holds this one; set by Add
    qint32 OrderNo = 0;
    qint32 RptType = 0;
    qint32 Level = 0;         // free for the caller

    clsRpt() = default;
    ~clsRpt();
    clsRpt(const clsRpt &) = delete;
    clsRpt &operator=(const clsRpt &) = delete;

    // Adds an entry for each row of rs from its current row on (key: ID and "K"; RptType and
    // OrderNo from the leading number of their text, halves to even) and, below it, the rows
    // of RptList whose ParentID is that ID, ordered by OrderNo. False when a query failed;
    // the entries added so far stay.
    bool InitEx(DbAdo &db, Recordset &rs);
    // A key unique among this entry's direct entries (decimal text of the result).
    qint32 GetRptKey();
    // Adds the folder's "*.tab" files (by name) and then its subfolders, each subfolder an
    // entry filled the same way. False when the folder cannot be read.
    bool Init(const QString &fldFind);

    // Appends under cRpt->Key after removing an entry of the same FileName (anywhere below)
    // and a direct entry of the same Key; sets cRpt->Parent. False (nothing changed) for no
    // entry, an entry that holds this one, or a list key already taken in another letter case.
    bool Add(const clsRptPtr &cRpt);
    // Inserts under cRpt->Key + "K" before position iBefore, else after iAfter, else at the
    // end (positions from 1). No object when a direct entry has that Key. Parent is not set.
    clsRptPtr AddNew(const clsRptPtr &cRpt, int iBefore = 0, int iAfter = 0);
    void Clear();
    // The direct entry at a position (from 1) or under a list key; nullptr when missing.
    clsRptPtr Item(int index) const;
    clsRptPtr Item(const QString &key) const;
    // Depth-first (parent before children) search of the subtree by Key.
    clsRptPtr FindItem(const QString &key) const;
    int Count() const { return m_items.Count(); }
    bool Remove(int index);
    bool Remove(const QString &key);
    // Removes the first entry of that FileName met in a walk of the direct entries that
    // looks into each non-matching folder on the way.
    void RemoveByFileName(const QString &sFileName);
    clsRptPtr GetRptByFileName(const QString &sFileName) const;
    bool IsExist(const QString &sFileName) const;
    bool IsExistEx(const QString &sKey) const;
    // The direct entries in order.
    QList<clsRptPtr> NewEnum() const { return m_items.Values(); }

    // Adds the page counts of the report files of the subtree (not of folders) to the
    // argument. False, leaving the argument as it was, when the sum overflows 32 bits.
    bool GetTotalPageNumberEx(qint32 &lTotalPageNumber) const;
    // The entry's path from the root: the root's FileName, then each name, joined by "/".
    QString GetFileName() const;

    qint32 PageNumber() const { return m_pageNumber; }
    void SetPageNumber(qint32 v) { m_pageNumber = v; }
    qint32 StartPageNumber() const { return m_startPageNumber; }
    void SetStartPageNumber(qint32 v) { m_startPageNumber = v; }

private:
    bool holds(const clsRpt *entry) const;
    int indexOfEntryKey(const QString &key) const;  // 1-based position of exactly that Key; 0 if none
    bool detach(const clsRptPtr &entry);
    bool sumPages(qint64 &sum) const;
    bool initFolder(const QString &folder, QSet<QString> &open);
    bool initRows(DbAdo &db, Recordset &rs, QSet<qint32> &ancestors);

    KeyedList<clsRpt> m_items;
    qint32 m_pageNumber = 0;
    qint32 m_startPageNumber = 0;
    qint32 m_keySeed = 0;
};
