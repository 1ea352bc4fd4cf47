// Bar-code entry in the input dialog's bar-code box.

#include "InputExController.h"

#include "GridLineService.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "InputExPrivate.h"

#include <QRegularExpression>

using namespace Vb;
using namespace InputExDetail;

// Returns an empty string once the input has been dealt with, and the given text when it has not:
// no line service, an unknown code, a quantity that is no number, or a property type other than 1
// and 6. Type 1 takes the whole text as one code, type 6 takes a list with one code per line.
QString InputExController::BarCodeEnter(const QString &text)
{
    if (m_propType == 1) {
        const QString code = text.trimmed();
        if (code.isEmpty())
            return QString();
        GridLineService *svc = GridLines::Installed();
        if (!svc)
            return text;
        // A second scan of a code already in the grid counts one more.
        const int barCol = m_grid.ColIndex(QStringLiteral("BarCode")), codeCol = m_grid.ColIndex(QStringLiteral("CLCode"));
        // Starts below the fixed rows and stops at the first row whose BarCode or CLCode cell
        // equals the code; letter case counts.
        for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r) {
            const bool hit = (barCol >= 0 && m_grid.TextMatrix(r, barCol) == code)
                             || (codeCol >= 0 && m_grid.TextMatrix(r, codeCol) == code);
            if (!hit)
                continue;
            FlexRowObjectPtr line = m_grid.RowObjectBase(r);
            // The amount is set on a line object, so a row that has none gets a new one, filled
            // from the row before the amount is changed.
            if (!line) {
                line = svc->NewLine();
                svc->UpdateGridRowToMtl(m_grid, r, line);
            }
            const int ac = m_grid.ColIndex(QStringLiteral("Amount"));
            // A cell showing 3 becomes 4; without an Amount column the amount becomes 1.
            svc->SetAmount(line, (ac >= 0 ? Val(m_grid.TextMatrix(r, ac)) : 0) + 1);
            svc->UpdateMtlToGrid(m_grid, line, r, true);
            m_changed = true;
            m_saved = false;
            CalcTotalPrice();
            return QString();
        }
        LineCells cells;
        // The bar code is tried before the goods code. A line counts as found when its CLCode or
        // Code is filled.
        FlexRowObjectPtr line = svc->GetMtlFromDBByCode(code, 2, QStringLiteral("BarCode"));
        cells.read(*svc, line);
        if (cells["CLCode"].isEmpty() && cells["Code"].isEmpty()) {
            line = svc->GetMtlFromDBByCode(code, 2, QStringLiteral("Code"));
            cells.read(*svc, line);
        }
        if (cells["CLCode"].isEmpty() && cells["Code"].isEmpty()) {
            msg(QStringLiteral("条码[") + code + QStringLiteral("]没有对应的商品！"), MsgService::OKOnly,
                MsgService::Exclamation);
            return text;
        }
        svc->SetAmount(line, 1);
        InsertMtl(line, true);
        return QString();
    }
    if (m_propType == 6) {
        // "A1,3" and "A2" on two lines insert A1 with amount 3 and A2 with 1. Blank lines and
        // lines without a code are skipped.
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        for (const QString &l : lines) {
            const int comma = l.indexOf(QLatin1Char(','));
            const QString code = (comma < 0 ? l : l.left(comma)).trimmed();
            if (code.isEmpty())
                continue;
            double amount = 1;
            if (comma >= 0) {
                bool ok = false;
                // Everything after the first comma must be one number with a decimal point:
                // "A1,2.5" gives 2.5, "A1,2,5" is refused.
                amount = l.mid(comma + 1).trimmed().toDouble(&ok);
                if (!ok) {
                    msg(QStringLiteral("条码[") + code + QStringLiteral("]的数量不是数字！"), MsgService::OKOnly,
                        MsgService::Exclamation);
                    return text;
                }
            }
            InsertSBBarCodeEx(code, amount);
        }
        return QString();
    }
    return text;
}
