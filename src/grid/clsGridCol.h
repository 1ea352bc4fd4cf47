#pragma once
// One column of a grid layout (a page of clsGridDisp): a plain record read from GridDisp.

#include <QString>
#include <memory>

struct clsGridCol
{
    QString Key;          // the field that fills the column; the page's collection key
    QString name;         // not filled by page loading
    QString Caption;      // header text
    int Width = 0;        // twips
    int DataType = 0;     // grid control codes: 0 auto, 3 long, 5 double, 7 date, 8 text, 11 boolean
    int Alignment = 0;    // 1 left, 4 centre, 7 right
    QString Format;       // handed unchanged to the grid column
    bool Hidden = false;
    int OrderNo = 0;      // not filled by page loading
    int SqlNo = 0;        // position in the default sort order; 0: not a sort column
    int SQLFlag = 0;      // 1: offered by search forms
    int FlagC = 0;        // not filled by page loading
};

using clsGridColPtr = std::shared_ptr<clsGridCol>;
