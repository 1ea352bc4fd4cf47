#pragma once
// Small helpers of the front-desk tests: a scalar query, a place as the board holds it, a
// room opened directly, two tills released together, a main window that shows and finds the
// program's windows, the text of a PDF the program wrote, and a member card typed and not
// entered in a window's header.

#include "FakeMainWindow.h"
#include "TestDb.h"
#include "TillRace.h"
#include "dlgOrder.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace FdTest
{
inline QVariant Scalar(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
}

inline clsHotel Place(DbAdo &db, const QString &code)
{
    clsHotelPtr h = GetHotelByCode(db, code, QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    return h ? *h : clsHotel();
}

// The payment row of a settlement (as 历史明细 loads it to settle again); empty when none.
inline clsHotel StoredPayment(DbAdo &db, const QString &code)
{
    clsHotel payment;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From Hotel_SFB Where BillCode=?"), {code});
    if (rs && !rs->Eof())
        payment.Serial(true, *rs);
    return payment;
}

// The place's row of an opening, at its day price.
inline HotelPlaceRow PlaceRow(const clsHotel &h)
{
    HotelPlaceRow r;
    r.Code = h.Code;
    r.Name = h.name;
    r.GroupName = h.GroupName;
    r.OriginPrice = r.Price = h.PriceDay;
    return r;
}

// The stored lines of a bill, as the add-consumption window loads them.
inline QList<clsMtlPtr> StoredLines(DbAdo &db, const QString &bill)
{
    QList<clsMtlPtr> lines;
    RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_XFMX Where BillCode=? Order By OrderNo", {bill});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        clsMtlPtr l = clsMtl::New();
        l->Serial(true, *rs);
        l->IsSaved = true;
        lines << l;
    }
    return lines;
}

// Opens a room directly at its day price, with the deposit given (the state the other
// commands start from); the new guest bill's code, empty when the opening failed.
inline QString OpenPlace(DbAdo &db, const QString &code, double deposit = 0)
{
    clsHotel board = Place(db, code);
    clsHotel work = board;
    work.YJMoney = deposit;
    const HotelPlaceRow r = PlaceRow(board);
    HotelWriteContext ctx;
    ctx.RoomFlag = 1;
    ctx.BillMan = QStringLiteral("收银员");
    QStringList codes;
    QString error;
    if (!HotelOpen(db, work, board, {r}, ctx, &codes, &error))
        qWarning("%s", qPrintable(error));
    return codes.value(0);
}

// Two tills released together (the one race helper of the front-desk tests).
using ::Race;

// A main window that finds the program's windows by name, as the real one does.
struct Workspace : FakeMainWindow
{
    void ShowInWorkspace(QWidget *w) override { w->show(); }
    QWidget *FindWindow(const QString &name) const override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    static QList<dlgOrder *> BillWindows()
    {
        QList<dlgOrder *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgOrder *>(w); d && d->isVisible())
                out << d;
        return out;
    }
};

// The text of a PDF as pdftotext reads it.
inline QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The rows of a member card typed in a window's header and not entered at OK, on both
// engines: a member whose discount changes the figures (refused with changed) and an
// unknown number.
inline void AddTypedCardRows(const QString &changed)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    for (int k : {0, 1}) {
        const QByteArray e = k == 0 ? "sqlite " : "postgres ";
        QTest::newRow((e + "member").constData()) << k << QStringLiteral("12345") << changed;
        QTest::newRow((e + "unknown").constData())
            << k << QStringLiteral("99999") << QStringLiteral("编号99999不存在，请重新输入!");
    }
}

// Typed into a field of the active window, the focus left there (OK takes it as typed).
inline bool TypeLeavingFocus(QWidget *window, QLineEdit *box, const QString &text)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    box->setFocus();
    QTest::keyClicks(box, text);
    return QApplication::focusWidget() == box;
}
}
