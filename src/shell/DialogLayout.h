#pragma once
// Design places of dialog controls, given in twips as the window layouts are written.

#include "mdlReg.h"

#include <QRect>

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
