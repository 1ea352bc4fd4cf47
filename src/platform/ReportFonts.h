#pragma once
// The font a report cell is printed in, for whatever measures printed text beside the renderer.

#include <QFont>

struct ReportFont;

namespace ReportRenderer
{
// The font a cell of font f is printed in, its size in sheet pixels (96 per inch).
QFont SheetFont(const ReportFont &f);
}  // namespace ReportRenderer
