/*
 * Lets grid tests run code that needs a line service without any goods database behind it. A
 * FakeLines object installs itself as the service for its own lifetime and hands out FakeLine
 * objects as row objects. The value setters change only the line; the grid's CLCode and Amount
 * cells follow when UpdateMtlToGrid is called, and only the code is read back from the grid.
 */
#pragma once
// A stand-in for the goods layer's bill line items in grid tests: lines know their code,
// quantity, price and remark; known codes are set by the test.

#include "FlexGrid.h"
#include "GridLineService.h"

#include <QSet>
#include <QString>

namespace GridTest
{
struct FakeLine : FlexRowObject
{
    QString code;
    double amount = 0;
    double price = 0;
    QString remark;
};

class FakeLines : public GridLineService
{
public:
    FakeLines() { GridLines::Install(this); }
    ~FakeLines() override { GridLines::Install(nullptr); }

    QSet<QString> codes;

    // The cast is unchecked, so each row object given to this service must be a FakeLine made by
    // it.
    static FakeLine *line(const FlexRowObjectPtr &p) { return static_cast<FakeLine *>(p.get()); }
    FlexRowObjectPtr NewLine() override { return std::make_shared<FakeLine>(); }
    bool IsMtlCodeExist(const QString &code) override { return codes.contains(code); }
    FlexRowObjectPtr GetMtlFromDBByCode(const QString &value, int, const QString &) override
    {
        auto l = std::make_shared<FakeLine>();
        // An unknown value still yields a line and not null; its empty code shows that nothing was
        // found.
        l->code = codes.contains(value) ? value : QString();
        return l;
    }
    void SetAmount(const FlexRowObjectPtr &l, double v) override { line(l)->amount = v; }
    void UpdatePrice(const FlexRowObjectPtr &l, double v) override { line(l)->price = v; }
    void SetRemark(const FlexRowObjectPtr &l, const QString &v) override { line(l)->remark = v; }
    void UpdateMtlToGrid(FlexGrid &grid, const FlexRowObjectPtr &l, int row, bool) override
    {
        grid.SetTextMatrix(row, grid.ColIndex(QStringLiteral("CLCode")), line(l)->code);
        grid.SetTextMatrix(row, grid.ColIndex(QStringLiteral("Amount")), QString::number(line(l)->amount));
        grid.SetRowObject(row, l);
    }
    void UpdateGridRowToMtl(FlexGrid &grid, int row, const FlexRowObjectPtr &l) override
    {
        line(l)->code = grid.TextMatrix(row, grid.ColIndex(QStringLiteral("CLCode")));
    }
};
}
