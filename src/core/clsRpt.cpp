/*
 * Builds and edits a tree in which each node keeps its direct entries in m_items. The loaders
 * initFolder and initRows create an entry, Add it and then fill it by recursion, carrying a set of
 * the folders or IDs open above it to stop loops. Add sets Parent, and entries taken out pass
 * through detach, which clears it. FindItem, RemoveByFileName and sumPages descend only into
 * entries marked IsFolder, so that flag decides whether a subtree is reached.
 */
#include "clsRpt.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "VbRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

clsRpt::~clsRpt()
{
    for (const clsRptPtr &e : m_items.Values()) {
        // An entry can outlive this list through another shared pointer, so its raw back pointer
        // must not be left dangling. The test spares an entry whose Parent names another holder.
        if (e->Parent == this)
            e->Parent = nullptr;
    }
}

// Whether the entry is this one or lies anywhere below it.
bool clsRpt::holds(const clsRpt *entry) const
{
    if (entry == this)
        return true;
    for (const clsRptPtr &e : m_items.Values()) {
        if (e->holds(entry))
            return true;
    }
    return false;
}

int clsRpt::indexOfEntryKey(const QString &key) const
{
    for (int i = 1; i <= m_items.Count(); ++i) {
        if (m_items.Item(i)->Key == key)
            return i;
    }
    return 0;
}

bool clsRpt::detach(const clsRptPtr &entry)
{
    if (!entry)
        return false;
    if (entry->Parent == this)
        entry->Parent = nullptr;
    return true;
}

qint32 clsRpt::GetRptKey()
{
    // Init keys the entries of one level by this number, so it must not repeat there.
    QString key;
    // Both tests are needed: an entry put in by AddNew with Key "1" is listed under "1K", so the
    // list-key lookup misses it and only IsExistEx finds it.
    do {
        key = QString::number(++m_keySeed);
    } while (m_items.IndexOfKey(key) >= 0 || IsExistEx(key));
    return m_keySeed;
}

bool clsRpt::Add(const clsRptPtr &cRpt)
{
    if (!cRpt || cRpt->holds(this))
        return false;
    // The list key taken, in another letter case, by an entry of another Key.
    const clsRptPtr clash = m_items.Item(cRpt->Key);
    // AddNew lists Key "1" under "1K", so adding an entry whose Key is "1K" is refused here too.
    // The test precedes the removals so that a refusal changes nothing.
    if (clash && clash->Key != cRpt->Key)
        return false;
    // Only a direct match starts the removal. Without this check, adding folder "b" after folder
    // "a" could take an entry "b" out of "a", since RemoveByFileName also looks into folders.
    if (IsExist(cRpt->FileName))
        RemoveByFileName(cRpt->FileName);
    if (const int same = indexOfEntryKey(cRpt->Key))
        detach(m_items.Take(same));
    if (!m_items.Append(cRpt->Key, cRpt))
        return false;
    cRpt->Parent = this;
    return true;
}

clsRptPtr clsRpt::AddNew(const clsRptPtr &cRpt, int iBefore, int iAfter)
{
    if (!cRpt || cRpt->holds(this) || IsExistEx(cRpt->Key))
        return nullptr;
    const int n = Count();
    // With three entries, iBefore 2 gives 1 and the new entry becomes second; iAfter 2 gives 2 and
    // it becomes third. A valid iBefore wins over iAfter, and values outside 1 to n are ignored.
    int at = n;
    if (iBefore >= 1 && iBefore <= n)
        at = iBefore - 1;
    else if (iAfter >= 1 && iAfter <= n)
        at = iAfter;
    return m_items.Insert(at, cRpt->Key + QLatin1Char('K'), cRpt) ? cRpt : nullptr;
}

void clsRpt::Clear()
{
    while (Count() > 0)
        detach(m_items.Take(Count()));
}

clsRptPtr clsRpt::Item(int index) const { return m_items.Item(index); }
clsRptPtr clsRpt::Item(const QString &key) const { return m_items.Item(key); }

clsRptPtr clsRpt::FindItem(const QString &key) const
{
    for (const clsRptPtr &e : m_items.Values()) {
        if (e->Key == key)
            return e;
        if (e->IsFolder) {
            if (clsRptPtr found = e->FindItem(key))
                return found;
        }
    }
    return nullptr;
}

bool clsRpt::Remove(int index) { return detach(m_items.Take(index)); }
bool clsRpt::Remove(const QString &key) { return detach(m_items.Take(key)); }

void clsRpt::RemoveByFileName(const QString &sFileName)
{
    for (int i = 1; i <= Count(); ++i) {
        const clsRptPtr entry = m_items.Item(i);
        if (entry->FileName == sFileName) {
            detach(m_items.Take(i));
            return;
        }
        if (entry->IsFolder)
            entry->RemoveByFileName(sFileName);
    }
}

clsRptPtr clsRpt::GetRptByFileName(const QString &sFileName) const
{
    for (const clsRptPtr &e : m_items.Values()) {
        if (e->FileName == sFileName)
            return e;
    }
    return nullptr;
}

bool clsRpt::IsExist(const QString &sFileName) const
{
    return GetRptByFileName(sFileName) != nullptr;
}

bool clsRpt::IsExistEx(const QString &sKey) const
{
    return indexOfEntryKey(sKey) > 0;
}

bool clsRpt::sumPages(qint64 &sum) const
{
    for (const clsRptPtr &e : m_items.Values()) {
        if (e->IsFolder) {
            if (!e->sumPages(sum))
                return false;
        } else {
            sum += e->m_pageNumber;
        }
        // Checked after each entry, so the 64-bit sum cannot itself overflow. A running total that
        // leaves the 32-bit range fails even if a later negative count would bring it back.
        if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
            return false;
    }
    return true;
}

bool clsRpt::GetTotalPageNumberEx(qint32 &lTotalPageNumber) const
{
    qint64 sum = lTotalPageNumber;
    if (!sumPages(sum))
        return false;
    lTotalPageNumber = static_cast<qint32>(sum);
    return true;
}

QString clsRpt::GetFileName() const
{
    // Parent is a public field: a chain that a caller bent into a loop ends where it repeats.
    QString path = FileName;
    QSet<const clsRpt *> seen{this};
    for (const clsRpt *p = Parent; p && !seen.contains(p); p = p->Parent) {
        seen.insert(p);
        // Walking up puts each name in front: x.tab in folder A under root R grows from "x.tab" to
        // "A/x.tab" to "R/A/x.tab".
        path = p->FileName + QLatin1Char('/') + path;
    }
    return path;
}

bool clsRpt::Init(const QString &fldFind)
{
    QSet<QString> open;
    return initFolder(fldFind, open);
}

bool clsRpt::initFolder(const QString &folder, QSet<QString> &open)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QString canonical = info.canonicalFilePath();
    if (open.contains(canonical))
        return true;  // a link back to a folder being read
    open.insert(canonical);

    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.tab")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files) {
        auto entry = std::make_shared<clsRpt>();
        entry->Key = QString::number(GetRptKey());
        entry->FileName = f.fileName();
        Add(entry);
    }
    const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    bool ok = true;
    for (const QFileInfo &d : dirs) {
        auto entry = std::make_shared<clsRpt>();
        entry->Key = QString::number(GetRptKey());
        entry->FileName = d.fileName();
        entry->IsFolder = true;
        Add(entry);
        if (!entry->initFolder(d.filePath(), open)) {
            ok = false;
            break;
        }
    }
    // The set holds just the folders on the current path, so a folder linked from two siblings is
    // read under both.
    open.remove(canonical);
    return ok;
}

bool clsRpt::InitEx(DbAdo &db, Recordset &rs)
{
    QSet<qint32> ancestors;
    return initRows(db, rs, ancestors);
}

bool clsRpt::initRows(DbAdo &db, Recordset &rs, QSet<qint32> &ancestors)
{
    while (!rs.Eof()) {
        const qint32 id = static_cast<qint32>(Vb::CLng(rs.Value(QStringLiteral("ID"))));
        // A row that is its own ancestor would be read again and again.
        if (ancestors.contains(id)) {
            rs.MoveNext();
            continue;
        }
        auto entry = std::make_shared<clsRpt>();
        entry->Key = QString::number(id) + QLatin1Char('K');
        entry->FileName = rs.Value(QStringLiteral("FileName")).toString();
        entry->RptType = static_cast<qint32>(Vb::CLng(Vb::Val(rs.Value(QStringLiteral("RptType")).toString())));
        entry->OrderNo = static_cast<qint32>(Vb::CLng(Vb::Val(rs.Value(QStringLiteral("OrderNo")).toString())));
        // Add replaces, so a later row of this level with the same FileName or ID takes the place
        // of the earlier one.
        Add(entry);

        const RecordsetPtr children = db.OpenRecordset(
            QStringLiteral("Select * From RptList Where ParentID=%1 Order By OrderNo").arg(id), 3, 3, 3, 300);
        if (!children)
            return false;
        if (children->RecordCount() > 0) {
            entry->IsFolder = true;
            children->MoveLast();
            children->MoveFirst();
            // Barred only while its own subtree is read: if 5 has child 7 and 7 has child 5, the
            // inner 5 is skipped, yet an ID may appear in separate branches.
            ancestors.insert(id);
            const bool ok = entry->initRows(db, *children, ancestors);
            ancestors.remove(id);
            if (!ok)
                return false;
        }
        rs.MoveNext();
    }
    return true;
}
