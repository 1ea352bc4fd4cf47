#pragma once
// What the property pane's source files share; nothing outside them includes this header.

#include "FlexGrid.h"

#include <QString>
#include <functional>

class dlgOrder;

namespace PropertyPaneDetail
{
inline const QString kSource = QStringLiteral("PropertyPane");
// Layout of the attachment file grid.
constexpr int kPicGridType = 1002;

inline std::function<void(dlgOrder &)> &billRunner()
{
    static std::function<void(dlgOrder &)> runner;
    return runner;
}

inline QString cellText(const FlexGrid &g, int row, const char *key)
{
    const int c = g.ColIndex(QLatin1String(key));
    return c < 0 || row < g.FixedRows() || row >= g.Rows() ? QString() : g.TextMatrix(row, c);
}
}  // namespace PropertyPaneDetail
