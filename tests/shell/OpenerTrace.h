/*
 * Swaps the entries of the shared gOpeners() table for lambdas that turn a request into one line
 * of text, append it to seen and hand back a default OpenResult. The constructor resets the table
 * before filling it and the destructor resets it again, so recording lasts exactly as long as the
 * object. Optional parts of a request appear in the text only when set, which keeps the expected
 * strings in tests short.
 */
#pragma once
// Fills every typed window opener with a recorder, so that the dispatchers' requests can be
// read back as short texts and nothing is shown (and, with launches on, records what they
// start). ShiftHandover answers shiftResult.

#include "Launcher.h"
#include "WindowOpeners.h"

#include <QStringList>

// Keep one alive at a time and don't copy it: the lambdas hold the address of the object that was
// constructed, and whichever object is destroyed first resets the table for all.
struct OpenerTrace
{
    // In call order, and never emptied here, so a test with several steps clears it or compares
    // the whole list.
    QStringList seen;
    // Read when the handover is requested, so it may be set after construction.
    int shiftResult = 0;

    explicit OpenerTrace(bool launches = false) : m_launches(launches)
    {
        ResetWindowOpeners();
        WindowOpeners &o = gOpeners();
        // yes(true, "nav") gives ", nav" and yes(false, "nav") an empty string. The lambdas
        // capture it by value because it is a local of the constructor.
        auto yes = [](bool on, const char *text) { return on ? QStringLiteral(", ") + QLatin1String(text) : QString(); };
        o.records.RecordList = [this, yes](const RecordListRequest &r) {
            // Indexed by propertyPane, which must therefore stay within 0 to 2.
            static const char *const panes[] = {"", ", pane shown", ", pane hidden"};
            // Each arg() fills the lowest marker left, so the calls must keep the order of the
            // markers. List type 5, message 12, pane 2 and showNav alone give "RecordList(5, msg
            // 12, pane hidden, nav)".
            return note(QStringLiteral("RecordList(%1%2%3, msg %4%5%6%7%8%9)")
                            .arg(r.listType)
                            .arg(yes(r.extended, "ext"))
                            .arg(r.listTable.isEmpty() ? QString() : QStringLiteral(", ") + r.listTable)
                            .arg(r.msgId)
                            .arg(QLatin1String(panes[r.propertyPane]))
                            .arg(yes(r.showNav, "nav"))
                            .arg(yes(r.loadAll, "all"))
                            .arg(r.caption.isEmpty() ? QString() : QStringLiteral(", ") + r.caption)
                            .arg(yes(r.modal, "modal")));
        };
        o.records.Dictionary = [this, yes](const DictionaryRequest &r) {
            return note(QStringLiteral("Dictionary(%1, %2%3%4)")
                            .arg(r.typeKey, r.table, yes(r.showNav, "nav"), yes(r.modal, "modal")));
        };
        o.records.TypedList = [this, yes](const TypedListRequest &r) {
            return note(QStringLiteral("TypedList(%1%2, parm %3%4)")
                            .arg(r.listType)
                            .arg(yes(r.configDatabase, "config"))
                            .arg(r.parm)
                            .arg(yes(r.modal, "modal")));
        };
        o.records.AddRecord = [this](const RecordInputRequest &r) {
            return note(QStringLiteral("AddRecord(%1, grid %2, parent %3, group \"%4\", right %5)")
                            .arg(r.table)
                            .arg(r.gridType)
                            .arg(r.parentId)
                            .arg(r.tableGroup)
                            .arg(r.rightId));
        };
        o.rights.Operators = [this](bool modal) {
            return note(modal ? QStringLiteral("Operators(modal)") : QStringLiteral("Operators()"));
        };
        o.rights.Password = [this](const QString &user) { return note(QStringLiteral("Password(%1)").arg(user)); };
        o.rights.CompanyInfo = [this, yes](int msgId, bool modal) {
            return note(QStringLiteral("CompanyInfo(msg %1%2)").arg(msgId).arg(yes(modal, "modal")));
        };
        o.rights.OperationLog = [this](int gridType) { return note(QStringLiteral("OperationLog(%1)").arg(gridType)); };
        o.goods.Goods = [this](int msgId) { return note(QStringLiteral("Goods(msg %1)").arg(msgId)); };
        o.bills.NewBill = [this](int type, int msgId) {
            return note(QStringLiteral("NewBill(%1, msg %2)").arg(type).arg(msgId));
        };
        o.bills.FindBills = [this](const FindBillsRequest &r) {
            static const char *const modes[] = {"as stored", "of type", "audit"};
            // Run before the note, so openers called by the hook appear in seen ahead of the
            // FindBills line.
            if (r.beforeShow)
                r.beforeShow();
            return note(QStringLiteral("FindBills(%1 %2, msg %3)")
                            .arg(QLatin1String(modes[r.mode]))
                            .arg(r.orderType)
                            .arg(r.msgId));
        };
        o.reports.Report = [this, yes](const ReportRequest &r) {
            // Analysis type 3, table T, tree index K and showNav give Report(3, T, "K", nav).
            return note(QStringLiteral("Report(%1, %2, \"%3\"%4%5%6)")
                            .arg(r.anlyType)
                            .arg(r.listTable, r.treeIndex, yes(r.showNav, "nav"), yes(r.ownerless, "ownerless"),
                                 yes(r.clickSql, "click")));
        };
        o.reports.ReportById = [this, yes](int id, bool nav) {
            return note(QStringLiteral("ReportById(%1%2)").arg(id).arg(yes(nav, "nav")));
        };
        o.frontDesk.ShiftHandover = [this] {
            // note() returns a default result, so the answer is filled in afterwards.
            OpenResult r = note(QStringLiteral("ShiftHandover()"));
            r.result = shiftResult;
            return r;
        };
        o.config.SystemOptions = [this](const QString &key) {
            return note(QStringLiteral("SystemOptions(%1)").arg(key));
        };
        o.config.ClearData = [this] { return note(QStringLiteral("ClearData()")); };
        o.modules.UpdatePlanStates = [this](const QString &table) {
            note(QStringLiteral("UpdatePlanStates(%1)").arg(table));
        };
        o.modules.WageMonth = [this](int mode) { return note(QStringLiteral("WageMonth(%1)").arg(mode)); };
        // Launches recorded by an earlier test are dropped, so the list starts empty.
        if (m_launches) {
            Launcher::SetRecording(true);
            Launcher::ClearRecorded();
        }
    }
    ~OpenerTrace()
    {
        ResetWindowOpeners();
        // Recording is switched off only if this object switched it on.
        if (m_launches)
            Launcher::SetRecording(false);
    }

private:
    OpenResult note(const QString &text)
    {
        seen << text;
        return {};
    }
    bool m_launches;
};
