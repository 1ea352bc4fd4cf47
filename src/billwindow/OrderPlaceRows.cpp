/*
 * Edits of a place row change its OrderPlaceRow first, and the cells are then written from that
 * object, so it holds the figures and the grid only shows them. PlaceValidateEdit handles one
 * typed cell and rewrites the row through SerialGridRow; PlaceRowsByHeader walks the rows with one
 * header value and touches just the cells it affects. Both reprice through the virtual
 * UpdatePrice, which lets a subclass put its own pricing in.
 */
#include "OrderPlaceRows.h"

#include "OrderLineEdit.h"
#include "OrderLines.h"
#include "NumberInput.h"
#include "VbRuntime.h"

// List price 200 with discount 0.8 gives 160; with discount 0 it gives 200, and the stored 0
// stays.
void OrderPlaceRow::UpdatePrice() { Price = OriginPrice * (Agio == 0 ? 1 : Agio); }

void OrderPlaceRow::SerialGridRow(FlexGrid &grid, int row) const
{
    // A column the grid does not have is skipped, so the same call serves differing layouts.
    auto put = [&](const char *key, const QString &text) {
        const int c = grid.ColIndex(QLatin1String(key));
        if (c >= 0)
            grid.SetTextMatrix(row, c, text);
    };
    put("Code", Code);
    put("Agio", Vb::NumToText(Agio));
    put("OriginPrice", Vb::NumToText(OriginPrice));
    put("Price", Vb::NumToText(Price));
    put("HourJF", QString::number(HourJF));
    put("RateType", QString::number(RateType));
}

void PlaceValidateEdit(OrderLines &lines, int row, int col)
{
    FlexGrid &grid = lines.Grid();
    const OrderPlaceRowPtr place = grid.RowObject<OrderPlaceRow>(row);
    if (!place)
        return;
    const QString typed = grid.EditText();
    // The grid refused a price or discount that is no number before it came here.
    const double number = ParseNumberInput(typed).value_or(0);
    const QString key = grid.ColKey(col).toLower();
    if (key == QLatin1String("agio")) {
        place->Agio = number;
        place->UpdatePrice();
    } else if (key == QLatin1String("hourjf")) {
        bool ok = false;
        const double v = Vb::CDbl(typed.trimmed(), &ok);
        // Not a number: the place keeps its values.
        if (ok) {
            // Exactly 1 switches hourly charging on; 2 or 0.5 is stored as 0.
            place->HourJF = v == 1 ? 1 : 0;
            place->UpdatePrice();
        }
    } else if (key == QLatin1String("originprice")) {
        // Unlike an edited discount, a stored 0 is replaced by 1 here, so the rewritten row shows
        // the discount really applied.
        place->OriginPrice = number;
        if (place->Agio == 0)
            place->Agio = 1;
        place->Price = place->Agio * place->OriginPrice;
    } else if (key == QLatin1String("price")) {
        place->Price = number;
        // A typed price works back to the discount: 150 on a list price of 200 gives 0.75. With a
        // list price of 0 there is nothing to divide by and the discount stays.
        if (place->OriginPrice != 0)
            place->Agio = place->Price / place->OriginPrice;
    } else if (key == QLatin1String("ratetype")) {
        place->RateType = LineComboId(grid, col, typed);
    }
    place->SerialGridRow(grid, row);
    // The cell shows what the place now holds, not the raw typed text; a drop-down cell keeps
    // the entry chosen.
    if (key != QLatin1String("ratetype"))
        grid.SetEditText(grid.TextMatrix(row, col));
    lines.Window().mbChanged = true;
}

void PlaceRowsByHeader(OrderLines &lines, const QString &key, double value)
{
    FlexGrid &grid = lines.Grid();
    const int priceCol = grid.ColIndex(QStringLiteral("Price"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const OrderPlaceRowPtr place = grid.RowObject<OrderPlaceRow>(r);
        if (!place)
            continue;
        auto show = [&](const char *colKey, const QString &text) {
            const int c = grid.ColIndex(QLatin1String(colKey));
            if (c >= 0)
                grid.SetTextMatrix(r, c, text);
        };
        if (key.compare(QLatin1String("Cess"), Qt::CaseInsensitive) == 0) {
            place->Cess = value;
            show("Cess", Vb::NumToText(value));
        } else if (key.compare(QLatin1String("Agio"), Qt::CaseInsensitive) == 0) {
            place->Agio = value;
            place->UpdatePrice();
            show("Agio", Vb::NumToText(value));
            // Only the cell is rounded to four decimals; the place keeps the full product, e.g.
            // 33.29667 is shown as 33.2967.
            if (priceCol > 0)
                grid.SetTextMatrix(r, priceCol, Vb::NumToText(Vb::Round(place->Price, 4)));
        }
    }
}
