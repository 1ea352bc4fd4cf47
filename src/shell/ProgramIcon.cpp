/*
 * Draws the program icon in code, once for each size. All positions are fractions of the edge
 * length, so every size shows the same picture without scaling a bitmap.
 */
#include "ProgramIcon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
// A rounded tile in the navigator's blue with three rising lines of steam over a basin.
QPixmap drawIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient bg(0, 0, 0, s);
    bg.setColorAt(0, QColor(0x4f, 0x8f, 0xc8));
    bg.setColorAt(1, QColor(0x2f, 0x5d, 0x8a));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    // The margin of 3 percent on each side keeps the smoothed edge inside the pixmap; at 256 it is
    // 7.68 pixels.
    p.drawRoundedRect(QRectF(0, 0, s, s).adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03), s * 0.2, s * 0.2);

    // Basin.
    p.setBrush(QColor(0xff, 0xf6, 0xc8));
    QPainterPath basin;
    basin.moveTo(s * 0.18, s * 0.60);
    basin.lineTo(s * 0.82, s * 0.60);
    basin.quadTo(s * 0.80, s * 0.84, s * 0.50, s * 0.84);
    basin.quadTo(s * 0.20, s * 0.84, s * 0.18, s * 0.60);
    p.drawPath(basin);

    // Steam.
    QPen steam(Qt::white, qMax(1.0, s * 0.075), Qt::SolidLine, Qt::RoundCap);
    p.setPen(steam);
    p.setBrush(Qt::NoBrush);
    for (qreal x : {0.34, 0.50, 0.66}) {
        QPainterPath wave;
        wave.moveTo(s * x, s * 0.52);
        // The control points lie on opposite sides of x, which bends the line into an S.
        wave.cubicTo(s * (x - 0.07), s * 0.42, s * (x + 0.07), s * 0.32, s * x, s * 0.20);
        p.drawPath(wave);
    }
    return pm;
}
}  // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawIcon(size));
    return icon;
}
