#pragma once
// A front-desk day through the board's commands and the windows they open: the account set,
// the board, the windows' services and the print windows, with the clock set by the test.
// With a folder for shots, every window is saved there as it is used.

#include "Clock.h"
#include "ControlItems.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FrontdeskMoneyTest.h"
#include "HotelOrderMode.h"
#include "HotelSettle.h"
#include "HotelSettleHooks.h"
#include "HotelSettlePane.h"
#include "MsgService.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgOrder.h"
#include "dlgHotelJBGL.h"
#include "frmHotel.h"
#include "mdlColor.h"
#include "mdlGrid.h"
#include "mdlHotel.h"
#include "mdlHotelCmd.h"
#include "mdlParmSet.h"
#include "mdlShift.h"
#include "mdlSoftParm.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace FdTest
{
// The bill window the last command opened (one at a time).
inline dlgOrder *BillWindow() { return Workspace::BillWindows().value(0); }

inline double Money(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    return Vb::Round(Vb::Val(Scalar(db, sql, p).toString()), 2);
}

// A goods item as the line entry takes it from the goods picker.
inline clsMtlPtr Goods(const QString &code, const QString &name, int type, double amount, double price)
{
    auto m = clsMtl::New();
    m->Code = code;
    m->name = name;
    m->MtlType = type;
    m->SetAmount(amount);
    m->SetAgio(1);
    m->SetOriginPrice(price);
    m->SetCJPrice(price);
    m->SalePrice = price;
    return m;
}

// The day's fixture: the account set, the board, the windows' services, the shots.
struct Day
{
    TestDb &env;
    DbAdo &db;
    Workspace main;
    std::unique_ptr<frmHotel> board;
    QString shots;
    QTemporaryDir out;
    QStringList receipts;    // PDFs written by the settle window's print
    QString handoverPdf;
    int shotNo = 0;

    QDate date;

    Day(TestDb &e, QDate day) : env(e), db(*e.Db()), date(day) {}

    void At(int h, int m) { Clock::SetFixed(QDateTime(date, QTime(h, m, 0))); }

    void Shot(QWidget *w, const QString &name)
    {
        if (shots.isEmpty() || !w)
            return;
        QDir().mkpath(shots);
        QCoreApplication::processEvents();
        w->grab().save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(++shotNo, 2, 10, QChar('0')).arg(name)));
    }

    // Selects the place on its page of the board (0 hand tags, 1 rooms).
    bool Select(const QString &code)
    {
        const int page = code.at(0).isDigit() ? 1 : 0;
        board->findChild<QTabWidget *>()->setCurrentIndex(page);
        return board->FindPlace(code);
    }

    // The board's command on the place: the bill window it opened.
    dlgOrder *Command(const QString &code, int id, const QString &shot)
    {
        if (!Select(code))
            return nullptr;
        board->WinCmdMsg(id);
        dlgOrder *w = BillWindow();
        if (w) {
            Shot(board.get(), shot + QStringLiteral("-board"));
            Shot(w, shot);
        }
        return w;
    }

    static void SetField(dlgOrder *w, const QString &field, const QString &text)
    {
        ControlItem *c = w->Header().Items().GetItem(field);
        QVERIFY2(c, qPrintable(field));
        c->SetText(text);
    }
    static QString Field(dlgOrder *w, const QString &field)
    {
        ControlItem *c = w->Header().Items().GetItem(field);
        return c ? c->Text() : QString();
    }

    QString Bill(const QString &code)
    {
        const QString table = code.at(0).isDigit() ? QStringLiteral("Hotel") : QStringLiteral("YL_SP");
        return Scalar(db, QStringLiteral("Select BillCode From ") + table + QStringLiteral(" Where Code=?"), {code}).toString();
    }
    int State(const QString &code)
    {
        const QString table = code.at(0).isDigit() ? QStringLiteral("Hotel") : QStringLiteral("YL_SP");
        return Scalar(db, QStringLiteral("Select State From ") + table + QStringLiteral(" Where Code=?"), {code}).toInt();
    }
    double LinesTotal(const QString &bill)
    {
        return Money(db, QStringLiteral("Select Sum(SumP) From Hotel_XFMX Where BillCode=?"), {bill});
    }
    // The payment row that settled the guest bill: total, deposit, amount due, card part,
    // on-account part, mode and state.
    QStringList Payment(const QString &bill)
    {
        RecordsetPtr rs = db.OpenRecordsetParams(
            QStringLiteral("Select S.TotalPrice, S.YJMoney, S.SSMoney, S.CZKMoney, S.GZMoney, S.SKMode, S.JSState "
                           "From Hotel_SFB S Inner Join Hotel_BKKD B On B.RelBillCode=S.BillCode Where B.BillCode=?"),
            {bill});
        QStringList row;
        for (int i = 0; rs && !rs->Eof() && i < rs->FieldCount(); ++i)
            row << (i < 5 ? Vb::NumToText(Vb::Round(Vb::Val(rs->Fields(i).Text()), 2)) : rs->Fields(i).Text());
        return row;
    }
    double BillTotal(const QString &bill)
    {
        return Money(db, QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode=?"), {bill});
    }
};

// OK in the bill window: the command goes through with the number of questions given and
// no other message, and the window closes.
#define CONFIRM(day, w, questions)                                                                              \
    do {                                                                                                         \
        (day).env.msg.Clear();                                                                                   \
        (w)->Button("OK");                                                                                       \
        QVERIFY2((day).env.msg.calls.size() == (questions), qPrintable((day).env.msg.LastText()));              \
        QVERIFY2(!BillWindow(), qPrintable((day).env.msg.LastText()));                                           \
    } while (false)

// Every guest bill's total is the sum of its lines (a voided bill's lines and their reversal
// cancel out).
#define CHECK_TOTALS(day)                                                                                        \
    do {                                                                                                         \
        RecordsetPtr all_ = (day).db.OpenRecordset(                                                              \
            QStringLiteral("Select BillCode From Hotel_BKKD Where Coalesce(VoidFlag,0)=0"));                     \
        QVERIFY(all_);                                                                                           \
        for (; !all_->Eof(); all_->MoveNext()) {                                                                 \
            const QString b_ = all_->Fields(0).Text();                                                           \
            QVERIFY2(qAbs((day).BillTotal(b_) - (day).LinesTotal(b_)) < 0.005,                                    \
                     qPrintable(b_ + QStringLiteral(": ") + QString::number((day).BillTotal(b_)) +                \
                                QStringLiteral(" / lines ") + QString::number((day).LinesTotal(b_))));           \
        }                                                                                                        \
    } while (false)

// What the program has after login on the front-desk module, at 9:00: the options and
// layouts, the operator Admin, the front desk's windows, and the print windows writing what
// they were given as PDFs.
inline void StartFrontDesk(Day &d)
{
    DbAdo &db = d.db;
    d.At(9, 0);
    gSoftID = 27;
    InitSoftParm();
    InitGridDispFromDB();
    InitGridColorDispFromDB();
    gParmSet().MoneyLen = 2;
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
    gRun().HourMinutes = 50;
    gRun().DftCK = QStringLiteral("前台仓");
    gRun().DftPathRpt = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report");
    gFrontDeskServices().OpenBill = [](const clsHotelPtr &place, int orderType, int msgId) {
        return OpenHotelOrder(place, orderType, msgId);
    };
    RegisterHotelSettle();
    RegisterShiftHandover();
    // The print window writes what it was given as a PDF.
    gFormServices().PrintRecord = [&](QWidget *host, const QString &path, Recordset &, Recordset &,
                                      const QMap<QString, QString> &, int, int) {
        auto *pane = host ? host->findChild<HotelSettlePane *>() : nullptr;
        if (!pane || !pane->Logic().Settled())
            return false;
        const QString pdf = d.out.filePath(pane->Logic().Work().BillCode + QStringLiteral(".pdf"));
        QString error;
        if (!ExportSettleReceiptPdf(db, path, pane->Logic().Work(), pane->Logic().Prep(), pdf, &error)) {
            qWarning() << error;
            return false;
        }
        d.receipts << pdf;
        if (!d.shots.isEmpty())
            QFile::copy(pdf, QDir(d.shots).filePath(QFileInfo(pdf).fileName()));
        return true;
    };
    gFrontDeskServices().PrintSheet = [&](QWidget *, const QString &path, const RecordsetPtr &, const RecordsetPtr &,
                                          int, int, QString *error) {
        d.handoverPdf = d.out.filePath(QStringLiteral("handover.pdf"));
        const bool ok = ExportHandoverPdf(db, path, d.handoverPdf, error);
        if (ok && !d.shots.isEmpty())
            QFile::copy(d.handoverPdf, QDir(d.shots).filePath(QStringLiteral("handover.pdf")));
        return ok;
    };
}
}  // namespace FdTest
