// Printing at the front desk: the guest bill through the bill type's template, the
// consumption added since the last print, and the kitchen and bar tickets per goods-group
// printer. A line counts as printed only once the print that carried it succeeded, and only
// the lines that print carried are marked. A printer switched for a print is switched back
// whatever way the print ends.

#include "OrderKitchen.h"
#include "OrderWindow.h"

#include "DbAdo.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsPrint.h"
#include "mdlFile.h"
#include "mdlOrderPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <optional>

namespace
{
const QString kWindow = QStringLiteral("dlgOrder");

int warn(const QString &text) { return MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }

// "?, ?, ?" for n bound values.
QString marks(int n)
{
    // Joining a list leaves no comma after the last mark, and the count must equal that of the
    // values bound through asValues.
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

QVariantList asValues(const QList<int> &ids)
{
    QVariantList v;
    for (int id : ids)
        v << id;
    return v;
}

// The inner joins drop lines whose goods or goods group is not found, so such lines get no kitchen
// ticket. Both ticket queries rely on the aliases X, M and G.
const QString kTicketJoin = QStringLiteral(" From Hotel_XFMX X Inner Join Pub_CJB M On M.Code = X.CLCode"
                                           " Inner Join Pub_CJGroup G On G.ID = M.GroupID ");

// The line ids of a print's line rows (none when the rows carry no ID, e.g. merged lines).
QList<int> lineIdsOf(Recordset &rs)
{
    // Walks the whole recordset and then rewinds it, because the same recordset is printed
    // afterwards and must start at its first row.
    QList<int> ids;
    if (!rs.HasField(QStringLiteral("ID")))
        return ids;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        ids << Vb::CInt(rs.Value(QStringLiteral("ID")));
    rs.MoveFirst();
    return ids;
}
}  // namespace

// Splits the unprinted lines of a guest bill into one ticket per printer. True with an empty list
// means nothing is waiting; false means the query failed, with the reason in error when the caller
// passed one.
bool KitchenTickets(DbAdo &db, const QString &guestBillCode, QList<KitchenTicket> &tickets, QString *error)
{
    tickets.clear();
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select G.DftPrint, X.ID") + kTicketJoin
                                                 + QStringLiteral("Where X.BillCode = ? And (X.PrintFlag Is Null Or X.PrintFlag = 0)"
                                                                  " And G.DftPrint Is Not Null And G.DftPrint <> ''"
                                                                  " Order By G.DftPrint, X.OrderNo, X.ID"),
                                             {guestBillCode});
    if (!rs) {
        if (error)
            *error = db.LastError();
        return false;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString printer = Vb::CStr(rs->Value(0));
        if (tickets.isEmpty() || tickets.last().Printer != printer)
            tickets.append(KitchenTicket{printer, {}});
        tickets.last().LineIds << Vb::CInt(rs->Value(1));
    }
    return true;
}

// Holds one placeholder per line id, so the caller binds the same list through asValues. The list
// must not be empty; KitchenTickets adds an id to each ticket it opens.
QString KitchenTicketSql(const QList<int> &lineIds)
{
    return QStringLiteral("Select X.*, G.Name As CJGroupName, G.DftPrint") + kTicketJoin + QStringLiteral("Where X.ID In (")
           + marks(lineIds.size()) + QStringLiteral(") Order By X.OrderNo, X.ID");
}

bool MarkLinesPrinted(DbAdo &db, const QString &table, const QList<int> &lineIds, QString *error)
{
    // A table name cannot be bound as a parameter and has to be joined into the statement, so it
    // must first pass SqlName::Make; the ids are bound.
    const auto name = SqlName::Make(table);
    if (!name) {
        if (error)
            *error = QStringLiteral("无效的表名：") + table;
        return false;
    }
    // No ids means nothing to mark and counts as success; going on would build "In ()", which is
    // not valid SQL.
    if (lineIds.isEmpty())
        return true;
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + name->text()
                                 + QStringLiteral(" Set PrintFlag = 1 Where (PrintFlag Is Null Or PrintFlag = 0) And ID In (")
                                 + marks(lineIds.size()) + QStringLiteral(")"),
                             asValues(lineIds))) {
        if (error)
            *error = db.LastError();
        return false;
    }
    return true;
}

// Prints one ticket per goods-group printer and marks each ticket's lines right after it printed,
// so a printer that fails does not hold up the others. True also when no line was waiting; false
// when the print could not start or at least one printer failed.
bool OrderWindow::PrintKitchenTickets()
{
    if (denied(7))
        return false;
    const QString bill = HotelMode ? HotelMode->GuestBillCode() : QString();
    if (bill.isEmpty())
        return false;
    // The kitchen ticket's own template beside the bill's or in the report folder, else the
    // bill's.
    QString path = QFileInfo(PrintTemplatePath()).absoluteDir().filePath(QStringLiteral("厨房单.tab"));
    if (!QFileInfo::exists(path))
        path = QDir(ReportFolder()).filePath(QStringLiteral("厨房单.tab"));
    if (!QFileInfo::exists(path))
        path = PrintTemplatePath();
    if (!QFileInfo::exists(path)) {
        warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
        return false;
    }
    const auto &print = gFormServices().PrintRecord;
    if (!print) {
        ReportNotAvailable(mlngMsgID, QStringLiteral("打印"), kWindow);
        return false;
    }
    QList<KitchenTicket> tickets;
    QString why;
    if (!KitchenTickets(db(), bill, tickets, &why)) {
        WriteErrLog(kWindow, QStringLiteral("ProcPrintPreviewEx"), QString(), why);
        warn(QStringLiteral("无法完成此操作\n") + why);
        return false;
    }
    PrintBillInput in;
    in.MsgID = mlngMsgID;
    in.Hotel = true;
    in.Place.BillCode = bill;
    in.Place.Code = Vb::CStr(HotelMode->PlaceValue(QStringLiteral("Code")));
    in.Order = mcOrder;
    in.Table = mstrTable;
    in.DetailTable = mstrDetailTable;
    in.OrderType = mlngOrderType;
    // Read once and shared by all tickets. It may be null, in which case each ticket's own lines
    // serve as its head record below.
    RecordsetPtr head = GetPrintHeadSql(in, &db());
    PrintParms parms;
    parms.insert(QStringLiteral("BillCode"), bill);
    parms.insert(QStringLiteral("UserName"), gUserName);
    // Who ordered: the ticket's own template names the operator as the other prints do.
    parms.insert(QStringLiteral("billman"), gUserName);

    QStringList failed;
    {
        clsPrint printer;  // switched back when the tickets are done, also on a failure
        printer.GetDftPrintName();
        for (const KitchenTicket &t : tickets) {
            if (!printer.SetPrinterAsDefault(t.Printer)) {
                failed << t.Printer;  // its lines wait for the printer
                continue;
            }
            // Reads the lines by the ids collected earlier, not by the print flag, so consumption
            // added in the meantime is neither printed here nor marked below.
            RecordsetPtr lines = db().OpenRecordsetParams(KitchenTicketSql(t.LineIds), asValues(t.LineIds));
            if (!lines) {
                WriteErrLog(kWindow, QStringLiteral("ProcPrintPreviewEx"), t.Printer, db().LastError());
                failed << t.Printer;
                continue;
            }
            Recordset &main = head ? *head : *lines;
            if (!print(PrintHost, path, main, *lines, parms, 0, 1)) {
                failed << t.Printer;
                continue;
            }
            // The ticket is already printed at this point, so a failed marking is logged and does
            // not count the printer as failed. Its lines keep their old flag and come up again in
            // the next run.
            if (!MarkLinesPrinted(db(), QStringLiteral("Hotel_XFMX"), t.LineIds, &why))
                WriteErrLog(kWindow, QStringLiteral("ProcPrintPreviewEx"), t.Printer, why);
        }
    }
    // The block above has ended, so the printer switch is already undone while this message waits
    // for the user.
    if (!failed.isEmpty()) {
        warn(QStringLiteral("以下打印机没有打印出单据，相应的消费仍未打印：") + failed.join(QStringLiteral("、")));
        return false;
    }
    return true;
}

bool OrderWindow::ProcPrintNew()
{
    if (denied(7))
        return false;
    return printGuestBill(0, 0, true);
}

// Builds the print input from the place's values, reads the rows, prints or exports them and marks
// the lines last. Each early return comes before the marking, so an abandoned print leaves the
// lines of the guest bill unmarked by this method.
bool OrderWindow::printGuestBill(int lngMode, int lngPrintDirect, bool newOnly)
{
    if (!HotelMode)
        return false;
    const QString bill = HotelMode->GuestBillCode();
    // Adding consumption prints on the printer chosen for it, or first the kitchen tickets.
    std::optional<clsPrint> switched;
    if (lngMode == 0 && mlngMsgID == 1164) {
        if (gRun().PrintAfter == 1) {
            switched.emplace();
            switched->GetDftPrintName();
            if (!switched->SetPrinterAsDefault(gRun().PrinterDftNameAfter)) {
                warn(QStringLiteral("打印机[") + gRun().PrinterDftNameAfter + QStringLiteral("]不存在，请在系统设置中重新选择！"));
                return false;
            }
        } else if (gRun().PrintByType == 1) {
            // The result is not used: kitchen tickets that fail give their own message and the
            // guest bill is still printed.
            PrintKitchenTickets();
        }
    }
    PrintBillInput in;
    in.MsgID = mlngMsgID;
    in.Saved = mbSaved;
    in.Hotel = true;
    in.Order = mcOrder;
    in.Table = mstrTable;
    in.DetailTable = mstrDetailTable;
    in.OrderType = mlngOrderType;
    in.Unprinted = newOnly;
    in.Group = Options.printGroup == 1;
    PrintPlace &p = in.Place;
    // Place values arrive as variants; text turns them into strings and number parses that string,
    // so both lambdas need HotelMode, which was checked at the top.
    auto text = [this](const char *f) { return Vb::CStr(HotelMode->PlaceValue(QString::fromLatin1(f))); };
    auto number = [&text](const char *f) { return Vb::Val(text(f)); };
    p.Code = text("Code");
    p.BillCode = bill;
    p.FlagF = static_cast<int>(number("FlagF"));
    p.BeginDate = text("BeginDate");
    p.TotalSumHK = number("TotalSumHK");
    p.TotalPrice = number("TotalPrice");
    p.YJMoney = number("YJMoney");
    p.GZMoney = number("GZMoney");
    p.BKZFMoney = number("BKZFMoney");
    // Asked of the mode and not read as a plain field, because a mode may override ChangeMoney to
    // work the change out from the place's current values.
    p.ZLMoney = HotelMode->ChangeMoney();
    p.YHMoney = number("YHMoney");
    p.ChildCodeList = text("ChildCodeList");

    RecordsetPtr head, lines;
    // When this returns true both recordsets must be set, since they are dereferenced below
    // without a further check.
    if (!printRows(in, lngMode, head, lines))
        return false;
    // The ids are noted before printing, so exactly the rows of this print get marked. When head
    // and lines are the same recordset there are no separate line rows, and the list stays empty.
    const QList<int> printed = lines != head ? lineIdsOf(*lines) : QList<int>();
    // Merged rows without an ID column also give an empty list, so a print of new consumption ends
    // here for them too.
    if (newOnly && printed.isEmpty()) {
        MsgBox(QStringLiteral("没有新增加的消费需要打印！"), MsgService::OKOnly, MsgService::Information);
        return false;
    }
    const QString path = PrintTemplatePath();
    if (!QFileInfo::exists(path)) {
        warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
        return false;
    }
    PrintParms parms;
    BuildRptParm(parms, mcOrder, mlngOrderType, mstrDetailTable, &db());
    parms.insert(QStringLiteral("OrderCaption"), mstrCaption);
    parms.insert(QStringLiteral("BillCode"), bill);
    parms.insert(QStringLiteral("UserName"), gUserName);
    if (!printOrExport(lngMode, lngPrintDirect, path, *head, *lines, parms, bill))
        return false;
    // Marks only in mode 0 and only after printOrExport succeeded; other modes leave the flags
    // alone, so the lines still count as new. A failed marking is logged and the print still
    // counts as done.
    if (lngMode == 0 && !mstrDetailTable.isEmpty()) {
        QString why;
        if (!MarkLinesPrinted(db(), mstrDetailTable, printed, &why))
            WriteErrLog(kWindow, QStringLiteral("ProcPrintPreview"), QString(), why);
    }
    return true;
}
