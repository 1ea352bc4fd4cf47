#pragma once
// The quantity of a bill line's goods in one size and colour.

#include <QString>

class clsMtlSL
{
public:
    QString BillCode;
    QString CLCode;
    qint32 ObjID = 0;
    qint32 SizeID = 0;
    qint32 ColorID = 0;
    double SL = 0.0;

    // Colour and size joined by "_" (colour 3, size 12: "3_12").
    QString Key() const { return QString::number(ColorID) + QLatin1Char('_') + QString::number(SizeID); }
};
