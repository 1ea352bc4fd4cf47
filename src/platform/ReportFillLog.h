#pragma once
// What the report filler says about a template that names a field or a parameter its print
// job does not supply: such a cell prints empty, so the name is told to the program's error
// log (the start-up wiring sets the writer; without one nothing is told).

#include <QString>

#include <functional>

// templatePath: the template being filled; what: "没有字段 <name>" or "没有参数 <name>".
using ReportFillLogger = std::function<void(const QString &templatePath, const QString &what)>;

void SetReportFillLogger(ReportFillLogger logger);
