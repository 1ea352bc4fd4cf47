#pragma once
// Small helpers of the front-desk tests: a scalar query, a place as the board holds it, a
// room opened directly, two tills released together, a main window that shows and finds the
// program's windows, and the text of a PDF the program wrote.

#include "FakeMainWindow.h"
#include "TestDb.h"
#include "TillRace.h"
#include "dlgOrder.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"

#include <QApplication>
#include <QProcess>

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

// Opens a room directly at its day price (the state the other commands start from); the
// new guest bill's code, empty when the opening failed.
inline QString OpenPlace(DbAdo &db, const QString &code)
{
    clsHotel board = Place(db, code);
    clsHotel work = board;
    HotelPlaceRow r;
    r.Code = board.Code;
    r.Name = board.name;
    r.GroupName = board.GroupName;
    r.OriginPrice = r.Price = board.PriceDay;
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

// The text of a PDF (pdftotext, compatibility forms folded).
inline QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
}
