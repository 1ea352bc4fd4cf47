// Quoting earlier bills into this one: which bill types may, and the party fields the
// header must carry before the related-bill picker opens.

#include "OrderWindow.h"

#include "MsgService.h"

bool OrderWindow::IsExistRelOrder() const
{
    static const QList<int> types{1, 2, 4, 5, 7, 31, 33, 41, 42, 45, 48, 51, 71, 81, 4702, 4703, 4704};
    return types.contains(mlngOrderType);
}

int OrderWindow::RelOrderCheck(int &kind, const QList<QPair<QString, QString>> &fields, QString &vender,
                               QString &customer) const
{
    if (!IsExistRelOrder()) {
        MsgBox(QStringLiteral("该类型单据无相关单据信息"), MsgService::OKOnly, MsgService::Exclamation);
        return -2;
    }
    auto refuse = [](const QString &text, int at) {
        MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
        return at;
    };
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields[i].first.toLower();
        const QString text = fields[i].second;
        if (name == QLatin1String("vender")) {
            if (kind == 0 && mlngOrderType != 5) {
                if (text.isEmpty())
                    return refuse(QStringLiteral("请选择供应商！"), i);
                vender = text;
            }
        } else if (name == QLatin1String("customer")) {
            if (kind != 2) {
                if (text.isEmpty())
                    return refuse(QStringLiteral("请选择客户！"), i);
                customer = text;
            }
        } else if (name == QLatin1String("sccj")) {
            if (mlngOrderType == 4703 || mlngOrderType == 4704) {
                if (text.isEmpty())
                    return refuse(QStringLiteral("请选择生产车间！"), i);
                customer = text;
            }
            kind = 4701;
        }
    }
    return -1;
}
