#pragma once
// Handing goods from the goods window to the window that opened it as a picker. The opener
// implements the members it offers; the goods window hands over the goods row's own line
// item, and a receiver that keeps it takes a copy.
//
// LineGridReceiver is the receiver of a plain line grid (the lines of a bill, of a property
// page or of an input dialog): each goods becomes a copy in a new row of the grid, or
// replaces the current row.

#include "clsMtl.h"

#include <QString>
#include <functional>

class FlexGrid;

class GoodsPickReceiver
{
public:
    virtual ~GoodsPickReceiver() = default;
    // "frmGoods" for a goods window: its picks go to InsertMtlBom.
    virtual QString ReceiverName() const = 0;
    // Into the opener's current field (picker opened for a text box).
    virtual void SetMtl(const clsMtlPtr &cMtl) { Q_UNUSED(cMtl) }
    virtual bool InsertMtl(const clsMtlPtr &cMtl) { Q_UNUSED(cMtl) return false; }
    virtual bool InsertMtlBom(const clsMtlPtr &cMtl) { Q_UNUSED(cMtl) return false; }
    virtual void ReplaceMtl(const clsMtlPtr &cMtl) { Q_UNUSED(cMtl) }
    // The line grid whose row numbers are rewritten after an insert (nullptr: none).
    virtual FlexGrid *LineGrid() { return nullptr; }
};

class LineGridReceiver : public GoodsPickReceiver
{
public:
    explicit LineGridReceiver(FlexGrid &grid, const QString &name = QStringLiteral("dlgInputEx"))
        : m_grid(grid), m_name(name)
    {
    }
    QString ReceiverName() const override { return m_name; }
    // A copy of the line as a new last row; a goods whose code the grid's "CLCode" or "Code"
    // column already holds is not added again unless bAddRow.
    bool InsertMtl(const clsMtlPtr &cMtl) override { return Insert(cMtl, false); }
    bool Insert(const clsMtlPtr &cMtl, bool bAddRow);
    // Replaces the current row with a copy; "没有可供替换的行！" when it is no data row.
    void ReplaceMtl(const clsMtlPtr &cMtl) override;
    void SetMtl(const clsMtlPtr &cMtl) override
    {
        if (onSetMtl)
            onSetMtl(cMtl);
    }
    FlexGrid *LineGrid() override { return &m_grid; }

    std::function<void(const clsMtlPtr &)> onSetMtl;

private:
    FlexGrid &m_grid;
    QString m_name;
};
