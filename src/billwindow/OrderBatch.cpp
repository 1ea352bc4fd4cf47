/*
 * Changes the line objects behind the grid's rows in bulk and writes the new figures back to the
 * grid. On goods lines, a header value or a typed discount passes over stored lines and lines with
 * a TDFlag, and LinesChanged runs once after the loop. A header discount is settled line by line:
 * TakesBillAgio decides whether the line takes it, then UpdateMtlAgio picks the rate. Batch
 * numbering reads the database first, then numbers the lines in grid order and marks the window
 * changed itself.
 */
#include "OrderBatch.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderLines.h"
#include "OrderPlaceRows.h"
#include "OrderTotals.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlRights.h"
#include "OperRights.h"

#include <QRegularExpression>

bool TakesBillAgio(clsMtl &m, bool frontDesk, DbAdo *db)
{
    m.AgioFlag = GetMtlAgioFlag(m.Code, db);
    if (frontDesk && m.IsRoom == 1)
        m.AgioFlag = 1;
    return m.AgioFlag == 1;
}

void UpdateMtlAgio(clsMtl &cMtl, double dAgio, const QString &strAgioList)
{
    // Set before the list is read, so dAgio stands when no entry matches. The first match wins:
    // with "A:0.8;B:0.9" a line of group b gets 0.9.
    cMtl.SetAgio(dAgio);
    // Without this return, an entry with nothing before its colon would match a line that has no
    // group.
    if (cMtl.GroupName.isEmpty())
        return;
    for (const QString &entry : strAgioList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        if (entry.left(colon).trimmed().compare(cMtl.GroupName.trimmed(), Qt::CaseInsensitive) == 0) {
            cMtl.SetAgio(Vb::Val(entry.mid(colon + 1)));
            return;
        }
    }
}

void UpdateLinesByHeader(OrderLines &lines, const QString &key, double value)
{
    FlexGrid &g = lines.Grid();
    OrderWindow &w = lines.Window();
    if (g.ColIndex(key) < 0)
        return;
    if (w.mlngPropType == 3) {
        PlaceRowsByHeader(lines, key, value);
        lines.LinesChanged();
        return;
    }
    if (w.mlngPropType != 1)
        return;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const clsMtlPtr m = lines.LineAt(r);
        if (!m || lines.IsStoredLine(*m) || m->TDFlag != 0)
            continue;
        if (key == QLatin1String("Cess")) {
            m->Cess = value;
        } else if (key == QLatin1String("Agio")) {
            // The order's Remark serves as the group discount list, so its text can override the
            // header value for a line.
            if (TakesBillAgio(*m, w.mbHotel, lines.Db()))
                UpdateMtlAgio(*m, value, w.Order().Remark);
        } else if (key == QLatin1String("Amount")) {
            // The factor works on the present quantity, so it compounds: 10 with factor 2 becomes
            // 20, and applied again 40.
            m->SetAmount(value * m->Amount());
        }
        m->IsSaved = false;
        UpdateTailGridByRow(g, r);
    }
    lines.LinesChanged();
}

bool ProcBacthEdit(OrderLines &lines, const QString &key)
{
    FlexGrid &g = lines.Grid();
    OrderWindow &w = lines.Window();
    if (key != QLatin1String("Agio") || DiscountRefused(w.mlngMsgID))
        return false;
    if (g.SelectedRows() == 0 || !lines.IsDataRow(g.Row())) {
        MsgBox(QStringLiteral("请选择要打折的数据行！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    QString answer = QStringLiteral("1");
    if (!MsgService::Instance().Input(QStringLiteral("请输入打折比例！"), QStringLiteral("打折比例"), answer))
        return false;
    bool ok = false;
    const double rate = answer.trimmed().toDouble(&ok);
    // The rate is a fraction, not a percentage: 0.85 passes, 85 is refused.
    if (!ok || rate <= 0 || rate > 1) {
        MsgBox(QStringLiteral("打折比例必须是大于0并且不大于1的数字！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    bool changed = false;
    for (int i = 0; i < g.SelectedRows(); ++i) {
        const int r = g.SelectedRow(i);
        const clsMtlPtr m = lines.LineAt(r);
        // Stored consumption and returned lines keep their prices.
        if (!m || lines.IsStoredLine(*m) || m->TDFlag != 0)
            continue;
        // The goods' own discount flag is not asked here, unlike for a header discount: the user
        // picked these lines.
        m->SetAgio(rate);
        UpdateMtlToGrid(g, m, r, true);
        changed = true;
    }
    if (changed)
        lines.LinesChanged();
    return changed;
}

bool ProcAutoPiHao(OrderLines &lines)
{
    DbAdo *db = lines.Db();
    if (!db)
        return false;
    OrderWindow &w = lines.Window();
    // This bill is left out because its own numbers are about to be replaced; counting them would
    // push the numbering up on every run.
    RecordsetPtr rs = db->OpenRecordsetParams(
        QStringLiteral("Select L.PiHao From JXC_IOCKCJB AS L Inner Join JXC_IOCK AS H On H.Code = L.BillCode "
                       "Where H.OrderType = ? And L.BillCode <> ? And L.PiHao Is Not Null"),
        {w.mlngOrderType, w.Order().Code});
    if (!rs)
        return false;
    // The highest number among the batch numbers that are numbers; others are passed over.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,15}$"));
    // The pattern's limit of 15 digits keeps each number within what a double holds exactly.
    double counter = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString text = Vb::CStr(rs->Value(0)).trimmed();
        if (digits.match(text).hasMatch())
            counter = std::max(counter, Vb::Val(text));
    }
    FlexGrid &g = lines.Grid();
    const int col = g.ColIndex(QStringLiteral("PiHao"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const clsMtlPtr m = lines.LineAt(r);
        if (!m)
            continue;
        counter += 1;
        // Padded to eight digits: after a highest number of 41 the first line gets 00000042. A
        // longer number is not cut.
        m->PiHao = QStringLiteral("%1").arg(qint64(counter), 8, 10, QLatin1Char('0'));
        if (col >= 0)
            g.SetTextMatrix(r, col, m->PiHao);
    }
    w.mbChanged = true;
    return true;
}
