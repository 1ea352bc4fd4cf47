#pragma once
// Row, column and cell records of FlexGrid, shared by the files that implement it; nothing
// outside the grid includes this header.

#include "FlexGrid.h"

#include <map>
#include <memory>

struct FlexGrid::CellExtra
{
    QVariant picture;
    QVariant data;
    qint64 backColor = -1;
    qint64 foreColor = -1;
    int alignment = -1;
    int pictureAlignment = -1;
    int checked = 0;
    bool bold = false;
};

struct FlexGrid::RowRec
{
    QVariant data;
    std::unique_ptr<std::map<int, CellExtra>> extras;
    int height = -1;
    qint16 level = 0;
    qint8 collapsed = 0;
    bool hidden = false;
    bool subtotal = false;
    bool selected = false;
    bool merge = false;
};

struct FlexGrid::ColRec
{
    QString key;
    QString format;
    QString comboList;
    ComboListInfo combo;
    QVariant data;
    int width = -1;
    int dataType = 0;
    int alignment = FlexGrid::alGeneral;
    int fixedAlignment = FlexGrid::alGeneral;
    bool hidden = false;
    bool merge = false;
};
