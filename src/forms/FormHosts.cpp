#include "FormHosts.h"

FormServices &gFormServices()
{
    static FormServices services;
    return services;
}

void ResetFormServices() { gFormServices() = FormServices(); }

QString FunctionNotAvailableText() { return QStringLiteral("此功能在当前版本中尚未提供。"); }
