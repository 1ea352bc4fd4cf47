#include "PriceEdit.h"

#include "VbRuntime.h"
#include "mdlParmSet.h"

namespace
{
QString plain(double v) { return Vb::CStr(QVariant(v)); }
QString four(double v) { return Vb::CStr(QVariant(Vb::Round(v, 4))); }
}  // namespace

void PriceEdit::Init(const clsMtl &cMtl)
{
    mcMtl = cMtl.Clone();
    mRet = 2;
}

void PriceEdit::freeLineGetsDiscountOne()
{
    // A line without discount (0) counts as a free line, whose total is 0: a user who types
    // a deal price means to sell at it, so the line takes discount 1 first.
    if (mcMtl->Agio() == 0)
        mcMtl->SetAgio(1);
}

void PriceEdit::ApplyOriginPrice(const QString &text) { mcMtl->SetOriginPrice(Vb::Val(text)); }
void PriceEdit::ApplyAgio(const QString &text) { mcMtl->SetAgio(Vb::Val(text)); }

void PriceEdit::ApplyCJPrice(const QString &text)
{
    const double v = Vb::Val(text);
    if (v != 0)
        freeLineGetsDiscountOne();
    mcMtl->SetCJPrice(v);
}

void PriceEdit::ApplyPrice(const QString &text)
{
    const double v = Vb::Val(text);
    if (v != 0)
        freeLineGetsDiscountOne();
    mcMtl->UpdatePrice(v);
}

PriceEdit::Fields PriceEdit::Show() const
{
    const clsMtl &m = *mcMtl;
    Fields f;
    f.name = m.name;
    f.unit = m.Unit;
    f.cess = Vb::CStr(QVariant(Vb::Round(m.Cess, gParmSet().MoneyLen)));
    f.amount = plain(m.Amount());
    f.price = plain(m.Price());
    f.originPrice = four(m.OriginPrice());
    f.cjPrice = four(m.CJPrice());
    f.sumCess = four(m.SumCess());
    f.sumP = four(m.SumP());
    f.hk = four(m.Amount() * m.CJPrice());
    f.agio = plain(m.Agio());
    return f;
}
