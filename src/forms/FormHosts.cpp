/*
 * Keeps one table of callbacks for the whole program, with empty slots until assigned.
 */
#include "FormHosts.h"

#include "WindowOpeners.h"

FormServices &gFormServices()
{
    static FormServices services;
    return services;
}

void ResetFormServices() { gFormServices() = FormServices(); }

QString FunctionNotAvailableText() { return NotAvailableText(QString()); }
