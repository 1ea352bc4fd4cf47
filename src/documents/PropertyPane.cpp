#include "PropertyPane.h"

PropertyPane::PropertyPane(PropertyHost &host, QWidget *parent) : QWidget(parent), mHost(host)
{
    setObjectName(QStringLiteral("PropertyPane"));
}

PropertyPane::~PropertyPane() = default;

void PropertyPane::InitProp() {}
void PropertyPane::LoadPropData() {}
bool PropertyPane::WinCmdMsg(int, const QVariant &, const QVariant &) { return false; }
void PropertyPane::LoadOrderToGridByRow(clsOrder *, int) {}
QList<PropTab> PropertyPane::PropTabs() const { return {}; }
bool PropertyPane::HasPendingEdits() const { return false; }
bool PropertyPane::SavePending() { return true; }
void PropertyPane::SaveSettings() {}
