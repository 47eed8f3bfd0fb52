/*
 * Paints each toolbar and program icon with QPainter into a transparent 32 x 32 pixmap. tool_icon
 * sets up an antialiased painter and hands it to draw, which picks the drawing by icon; shared
 * pieces such as a framed picture, a round badge, an arrow and a strip of film are helpers reused
 * by several icons. All coordinates are pixels in the 32 x 32 square.
 */
#include "ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace corvane::ui {

namespace {

// The side of every icon, also used to mirror the arrow.
constexpr int SIZE = 32;

const QColor INK(0x33, 0x44, 0x55);
const QColor BLUE(0x2f, 0x7f, 0xd8);
const QColor GREEN(0x2e, 0xa0, 0x4a);
const QColor RED(0xd9, 0x3b, 0x36);
const QColor ORANGE(0xf0, 0x9a, 0x2a);
const QColor PAPER(0xfb, 0xfb, 0xf6);

// The sun and hill are placed by fractions of `box`: for box (2, 5, 24, 20) the sun's centre is (2
// + 24 x 0.3, 5 + 20 x 0.32) = (9.2, 11.4) and the hill's left foot is (3.5, 23.5).
void frame_picture(QPainter& p, QRectF box) {
    p.setPen(QPen(INK, 1.5));
    p.setBrush(PAPER);
    p.drawRoundedRect(box, 2, 2);
    // A sun and a hill stand for "a picture".
    p.setPen(Qt::NoPen);
    p.setBrush(ORANGE);
    p.drawEllipse(QPointF(box.left() + box.width() * 0.3, box.top() + box.height() * 0.32), 2.6, 2.6);
    p.setBrush(GREEN);
    QPolygonF hill{{box.left() + 1.5, box.bottom() - 1.5},
                   {box.left() + box.width() * 0.45, box.top() + box.height() * 0.45},
                   {box.left() + box.width() * 0.7, box.top() + box.height() * 0.7},
                   {box.left() + box.width() * 0.85, box.top() + box.height() * 0.55},
                   {box.right() - 1.5, box.bottom() - 1.5}};
    p.drawPolygon(hill);
}

// A white-ringed disc of radius 7 with a minus stroke; `plus` adds the vertical stroke. At centre
// (23, 23) it reaches 30, inside the 32-pixel square.
void badge(QPainter& p, QPointF centre, const QColor& color, bool plus) {
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(color);
    p.drawEllipse(centre, 7, 7);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x() - 3.5, centre.y()), QPointF(centre.x() + 3.5, centre.y()));
    if (plus) p.drawLine(QPointF(centre.x(), centre.y() - 3.5), QPointF(centre.x(), centre.y() + 3.5));
}

// The polygon points left with its tip at (4, 16); for the right arrow each x becomes SIZE - x, so
// the tip moves to (28, 16).
void arrow(QPainter& p, bool left) {
    p.setPen(Qt::NoPen);
    p.setBrush(BLUE);
    QPolygonF shape{{4, 16}, {15, 5}, {15, 11}, {28, 11}, {28, 21}, {15, 21}, {15, 27}};
    if (!left)
        for (QPointF& point : shape) point.setX(SIZE - point.x());
    p.drawPolygon(shape);
}

// Sprocket holes are drawn every 5 pixels along both edges; for box (3, 6, 26, 20) x runs 5.5,
// 10.5, 15.5, 20.5, 25.5, giving five holes per row at y 7.5 and y 22.
void film(QPainter& p, QRectF box) {
    p.setPen(QPen(INK, 1.5));
    p.setBrush(QColor(0x3b, 0x3f, 0x46));
    p.drawRoundedRect(box, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (qreal x = box.left() + 2.5; x < box.right() - 2; x += 5) {
        p.drawRect(QRectF(x, box.top() + 1.5, 2.5, 2.5));
        p.drawRect(QRectF(x, box.bottom() - 4, 2.5, 2.5));
    }
}

void draw(QPainter& p, ToolIcon icon) {
    switch (icon) {
    case ToolIcon::Project: {
        p.setPen(QPen(INK, 1.5));
        p.setBrush(ORANGE.lighter(120));
        QPainterPath folder;
        folder.moveTo(3, 8);
        folder.lineTo(12, 8);
        folder.lineTo(15, 11);
        folder.lineTo(29, 11);
        folder.lineTo(29, 27);
        folder.lineTo(3, 27);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setBrush(ORANGE);
        p.drawRect(QRectF(3, 14, 26, 13));
        break;
    }
    case ToolIcon::AddPicture:
        frame_picture(p, QRectF(2, 5, 24, 20));
        badge(p, QPointF(23, 23), GREEN, true);
        break;
    case ToolIcon::LoadProduct: {
        p.setPen(QPen(INK, 1.5));
        p.setBrush(RED.lighter(130));
        p.drawRoundedRect(QRectF(5, 11, 22, 18), 3, 3);
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree; 0 to 180 x 16 draws the upper half of the
        // ellipse as the bag's handle.
        p.drawArc(QRectF(10, 4, 12, 14), 0, 180 * 16);
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 15), QPointF(16, 25));
        p.drawLine(QPointF(12, 21), QPointF(16, 25));
        p.drawLine(QPointF(20, 21), QPointF(16, 25));
        break;
    }
    case ToolIcon::RemovePicture:
        frame_picture(p, QRectF(2, 5, 24, 20));
        badge(p, QPointF(23, 23), RED, false);
        break;
    case ToolIcon::ImportGif: {
        film(p, QRectF(3, 6, 26, 20));
        QFont font;
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(ORANGE);
        // The text is drawn centred over the film strip drawn just before.
        p.drawText(QRectF(3, 10, 26, 12), Qt::AlignCenter, QStringLiteral("GIF"));
        break;
    }
    case ToolIcon::MoveLeft:
        arrow(p, true);
        break;
    case ToolIcon::MoveRight:
        arrow(p, false);
        break;
    case ToolIcon::Preview:
        p.setPen(QPen(INK, 1.5));
        p.setBrush(QColor(0xe8, 0xf1, 0xfb));
        p.drawRoundedRect(QRectF(2, 5, 28, 20), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(GREEN);
        p.drawPolygon(QPolygonF{{12, 9}, {22, 15}, {12, 21}});
        p.setBrush(INK);
        p.drawRect(QRectF(10, 26, 12, 3));
        break;
    case ToolIcon::Generate:
        film(p, QRectF(3, 6, 26, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(RED);
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    case ToolIcon::Shortcut:
        p.setPen(QPen(INK, 1.5));
        p.setBrush(PAPER);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setPen(QPen(BLUE, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The arc starts at 90 degrees and runs 90 degrees counter-clockwise, the upper-left
        // quarter, and with the line and triangle it forms a curved arrow.
        p.drawArc(QRectF(9, 13, 14, 16), 90 * 16, 90 * 16);
        p.drawLine(QPointF(16, 13), QPointF(23, 13));
        p.setBrush(BLUE);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{{21, 8}, {26, 13}, {21, 18}});
        break;
    case ToolIcon::Website:
        p.setPen(QPen(BLUE.darker(120), 1.5));
        p.setBrush(QColor(0xd6, 0xe8, 0xfa));
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 5, 12);
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawLine(QPointF(6, 10), QPointF(26, 10));
        p.drawLine(QPointF(6, 22), QPointF(26, 22));
        break;
    case ToolIcon::About: {
        p.setPen(Qt::NoPen);
        p.setBrush(BLUE);
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 10), 2, 2);
        p.drawRoundedRect(QRectF(14.2, 14, 3.6, 10), 1, 1);
        break;
    }
    case ToolIcon::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(INK);
        // Each tooth is drawn above the origin and the painter then turns 45 degrees; eight turns
        // make a full circle. The reset stops the rotation reaching later drawing.
        p.translate(16, 16);
        for (int tooth = 0; tooth < 8; ++tooth) {
            p.drawRoundedRect(QRectF(-2.5, -13, 5, 7), 1, 1);
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 9.5, 9.5);
        p.setBrush(PAPER);
        p.drawEllipse(QPointF(0, 0), 4, 4);
        p.resetTransform();
        break;
    }
    case ToolIcon::Program:
        // The film is drawn first so the smaller picture sits on top of it.
        film(p, QRectF(1, 4, 30, 24));
        frame_picture(p, QRectF(7, 9, 18, 14));
        break;
    }
}

}  // namespace

QIcon tool_icon(ToolIcon icon) {
    QPixmap pixmap(SIZE, SIZE);
    // The fill makes every pixel not painted transparent; the painter is ended before the pixmap
    // becomes an icon.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, icon);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace corvane::ui
