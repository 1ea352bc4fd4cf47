/*
 * Wires two line edits of a window together through a textChanged handler, which looks up each
 * typed code and rewrites the price text and its read-only state.
 */
#include "HotelRoomChange.h"

#include "ControlItems.h"
#include "VbRuntime.h"
#include "clsHotel.h"
#include "mdlHotel.h"
#include "mdlHotelCheck.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

void FollowNewPlacePrice(ControlItems &items, DbAdo &db, const clsHotel &board, const QString &source, int moduleId)
{
    ControlItem *code = items.GetItem(QStringLiteral("Code"));
    ControlItem *priceItem = items.GetItem(QStringLiteral("Price"));
    // The property marks the code box as already wired, so a second call neither connects another
    // handler nor captures a changed price as own.
    if (!code || !code->txtBox || !priceItem || !priceItem->txtBox || code->txtBox->property("pricedBy").isValid())
        return;
    code->txtBox->setProperty("pricedBy", true);
    QPointer<QLineEdit> price = priceItem->txtBox;
    const QString own = price->text();
    // The handler outlives this call, so it shares a copy of board; db is held by reference and
    // must outlive the connection, which ends with either field.
    const auto oldPlace = std::make_shared<clsHotel>(board);
    // A place of the same type keeps the bill's price: the field then offers no price to type
    // that the change would not store.
    price->setReadOnly(true);
    QObject::connect(code->txtBox, &QLineEdit::textChanged, price, [&db, price, own, oldPlace, source, moduleId](const QString &typed) {
        QString shown = own;
        bool otherType = false;
        // An unfound code or an empty GroupName falls back to own, read-only.
        if (clsHotelPtr found = GetHotelByCode(db, typed.trimmed(), source, QStringLiteral("Code"));
            found && !found->GroupName.isEmpty() && found->GroupName != oldPlace->GroupName) {
            PriceOfOtherType(*found, *oldPlace, 0, moduleId);
            shown = Vb::NumToText(found->Price);
            otherType = true;
        }
        price->setText(shown);
        price->setReadOnly(!otherType);
    });
}
