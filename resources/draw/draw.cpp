// Resources: draws Corvanth's pictures (icons, tool-bar images, the "Faces" picture and the
// download animation) into resources/images/. Run by hand after changing a drawing; the build
// only compiles the PNG files it wrote:
//   ninja corvanth_draw_pictures
//   QT_QPA_PLATFORM=offscreen resources/corvanth_draw_pictures <source>/resources/images
// Everything is drawn with paths and shapes (no fonts), so the result is the same everywhere.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// The shared palette. A change here recolours each picture that uses the name, and borders and
// gradients made with darker() or lighter() follow it.
const QColor kInk(0x1f, 0x2d, 0x4a);
const QColor kBlue(0x3b, 0x7d, 0xd8);
const QColor kLightBlue(0xcf, 0xe3, 0xfb);
const QColor kGreen(0x2e, 0x9d, 0x4f);
const QColor kRed(0xd0, 0x39, 0x3b);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kGrey(0x9a, 0xa4, 0xb1);
const QColor kGold(0xe8, 0xb0, 0x2e);

constexpr double kPi = std::numbers::pi;

using Drawing = std::function<void(QPainter&)>;

// Drawings work in pixels with the origin at the top left and y growing downward. A failed write
// is reported and returned, so the caller can go on with the other pictures.
bool save(const QString& path, int width, int height, const Drawing& draw) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without this fill the unpainted pixels would be
    // garbage rather than transparent.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QPen pen(const QColor& color, double width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A point on a circle; angles in degrees, counter-clockwise, as QPainterPath counts them.
QPointF onCircle(QPointF centre, double radius, double degrees) {
    // The sine is subtracted because y grows downward: 90 degrees on a circle of radius 10 round
    // (12, 12) gives (12, 2), the top.
    const double a = degrees * kPi / 180;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// `base` is the middle of the flat edge and the tip lies `length` beyond it. `direction` may have
// any length but zero, since it is divided by its own length.
void arrowHead(QPainter& p, QPointF base, QPointF direction, double length, double halfWidth,
               const QColor& color) {
    const double norm = std::hypot(direction.x(), direction.y());
    const QPointF d = direction / norm;
    const QPointF n(-d.y(), d.x());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF{base + d * length, base + n * halfWidth, base - n * halfWidth});
}

// An arc ending in an arrow head, for the history clock and the refresh image.
void arcArrow(QPainter& p, QPointF centre, double radius, double start, double sweep,
              const QColor& color, double width) {
    QPainterPath path;
    // Without this move, arcTo would first draw a straight line from the path's origin to the
    // start of the arc.
    path.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start);
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start,
               sweep);
    p.setPen(pen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The head needs the direction of travel at the arc's end, which is the derivative of
    // onCircle's formula, reversed for a clockwise (negative) sweep. The clock's arc runs from 250
    // by -150 to 100 degrees, just left of the top, and the tangent is about (0.98, -0.17): right
    // and slightly up.
    const double end = (start + sweep) * kPi / 180;
    const double sign = sweep > 0 ? 1 : -1;
    const QPointF tangent(-std::sin(end) * sign, -std::cos(end) * sign);
    // The head starts where the arc ends and reaches past it, so the whole arrow covers more of
    // the circle than `sweep`.
    arrowHead(p, onCircle(centre, radius, start + sweep), tangent, width * 1.8, width * 1.5, color);
}

// A straight thick arrow from `from` to `to`.
void straightArrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    // The two points must differ, and lie more than the head's 8 pixels apart for a shaft to
    // remain. From (3, 12) to (21.5, 12) the neck falls at x = 13.5.
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF unit = d / length;
    const double head = 8;
    p.setPen(pen(color.darker(130), 1));
    p.setBrush(color);
    const QPointF n(-unit.y(), unit.x());
    const QPointF neck = to - unit * head;
    // The outline goes round in one piece: along one side of the 5-pixel shaft, out to the
    // 14-pixel head, over the tip and back, so the border shows no seam between shaft and head.
    p.drawPolygon(QPolygonF{from + n * 2.5, neck + n * 2.5, neck + n * 7, to, neck - n * 7,
                            neck - n * 2.5, from - n * 2.5});
}

// Callers pass coordinates ending in .5 so that the 1-pixel border fills whole pixels: a left edge
// at 1.5 covers 1 to 2.
void window(QPainter& p, const QRectF& r) {
    p.setPen(pen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The title bar is inset by half the pen width, so it fills the space between the borders
    // without painting over them.
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 3));
}

// A small round badge with a white cross (close, cancel) or plus (add).
void badge(QPainter& p, QPointF centre, double radius, const QColor& color, bool plus) {
    p.setPen(pen(color.darker(140), 1));
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);
    p.setPen(pen(kPaper, radius * 0.38));
    // The arm is measured along each axis. The cross runs diagonally, so its 0.45 reaches about
    // 0.64 of the radius, near the plus's 0.58.
    const double a = radius * (plus ? 0.58 : 0.45);
    if (plus) {
        p.drawLine(centre - QPointF(a, 0), centre + QPointF(a, 0));
        p.drawLine(centre - QPointF(0, a), centre + QPointF(0, a));
    } else {
        p.drawLine(centre - QPointF(a, a), centre + QPointF(a, a));
        p.drawLine(centre - QPointF(a, -a), centre + QPointF(a, -a));
    }
}

// A disc lit from the upper left: the glass of the magnifier, the sea of the globe.
void litDisc(QPainter& p, QPointF centre, double radius, const QColor& light, const QColor& dark,
             double spread, double outline) {
    // The highlight sits a third of the radius up and to the left, so the far rim is about 1.47
    // radii from it. A `spread` near that value brings the dark colour in at the lower right edge.
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * spread);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(pen(kInk, outline));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

void magnifier(QPainter& p, QPointF lens, double radius, double handle) {
    // The handle is drawn before the lens, whose disc hides the handle's round end. `handle` is a
    // distance along each axis: with the lens at (10, 10), radius 6.5 and handle 7, the line ends
    // near (22.2, 22.2), and its thick cap just fits a 24-pixel image.
    const QPointF handleStart = onCircle(lens, radius + 0.8, -45);
    p.setPen(pen(kInk, 3.6));
    p.drawLine(handleStart, handleStart + QPointF(handle, handle));
    litDisc(p, lens, radius, kPaper, kLightBlue, 1.4, 2);
}

void clock(QPainter& p) {
    // Two tool-bar images share this clock, the plain one and the one with a badge, so a change
    // here alters both.
    const QPointF c(12, 12.5);
    p.setPen(pen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawEllipse(c, 7.5, 7.5);
    p.setPen(pen(kInk, 1.6));
    p.drawLine(c, c + QPointF(0, -5));
    p.drawLine(c, c + QPointF(3.5, 1.8));
    arcArrow(p, c, 10, 250, -150, kBlue, 1.6);
}

void globe(QPainter& p, QPointF c, double r) {
    litDisc(p, c, r, kLightBlue, kBlue, 1.5, 1.2);
    p.setPen(pen(kInk, 0.8));
    p.setBrush(Qt::NoBrush);
    // The narrow ellipse touches both poles and stands for a pair of meridians seen at an angle.
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
}

// The stock tool-bar images, by the library's numbers.
const std::vector<std::pair<int, Drawing>>& toolbarImages() {
    // Built once, on the first call. The number becomes the file name, so it must be unique: a
    // repeated one would overwrite the earlier picture. Each drawing assumes a 24 x 24 canvas.
    static const std::vector<std::pair<int, Drawing>> images = {
        {126,
         [](QPainter& p) {
             magnifier(p, {10, 10}, 6.5, 7);
         }}, // launch a new probe
        {6,
         [](QPainter& p) { // bookmarks: a book with a ribbon
             p.setPen(pen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(QRectF(6.5, 4.5, 14, 17));
             // The cover lies 2 pixels up and left of the paper, which leaves a strip of pages
             // showing at the right and bottom.
             p.setBrush(kBlue);
             p.drawRoundedRect(QRectF(4.5, 2.5, 14, 17), 1.5, 1.5);
             p.setBrush(kBlue.darker(140));
             p.drawRect(QRectF(4.5, 2.5, 3, 17));
             p.setPen(Qt::NoPen);
             p.setBrush(kRed);
             // The point at (14, 20.5) cuts the notch into the ribbon's lower end, which hangs out
             // below the book.
             p.drawPolygon(QPolygonF{{12, 2.5}, {16, 2.5}, {16, 23}, {14, 20.5}, {12, 23}});
         }},
        {2, [](QPainter& p) { clock(p); }}, // history
        {82,
         [](QPainter& p) { // cascade
             // Drawn from back to front: each window covers part of the one before.
             window(p, QRectF(1.5, 1.5, 13, 10));
             window(p, QRectF(5.5, 6.5, 13, 10));
             window(p, QRectF(9.5, 11.5, 13, 10));
         }},
        {34,
         [](QPainter& p) { // close the front view
             window(p, QRectF(2.5, 3.5, 18, 15));
             badge(p, {17, 17}, 5.5, kRed, false);
         }},
        {100,
         [](QPainter& p) { // close all views
             window(p, QRectF(1.5, 1.5, 14, 11));
             window(p, QRectF(5.5, 6.5, 14, 11));
             badge(p, {17, 17}, 5.5, kRed, false);
         }},
        {121,
         [](QPainter& p) { // clear the history
             clock(p);
             badge(p, {18, 18}, 5, kRed, false);
         }},
        {120,
         [](QPainter& p) { // start-up help: a question mark on a blue disc
             p.setPen(pen(kInk, 1));
             p.setBrush(kBlue);
             p.drawEllipse(QPointF(12, 12), 10, 10);
             QPainterPath mark;
             // The hook starts at 160 degrees and turns clockwise by 230 to -70, just right of the
             // bottom of its circle; the curve then leads it into the short stem at x = 12.
             mark.arcMoveTo(QRectF(8, 5, 8, 8), 160);
             mark.arcTo(QRectF(8, 5, 8, 8), 160, -230);
             mark.quadTo(12, 12.5, 12, 15);
             p.setPen(pen(kPaper, 2.4));
             p.setBrush(Qt::NoBrush);
             p.drawPath(mark);
             p.setPen(Qt::NoPen);
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(12, 18.6), 1.5, 1.5);
         }},
        {35,
         [](QPainter& p) { // return: an arrow that turns back to the left
             QPainterPath path;
             // The path begins at the arrow's end, so its first point must match the base given to
             // arrowHead below.
             path.moveTo(10, 8);
             path.lineTo(15, 8);
             path.cubicTo(22, 8, 22, 19, 15, 19);
             path.lineTo(7, 19);
             p.setPen(pen(kBlue, 3.2));
             p.setBrush(Qt::NoBrush);
             p.drawPath(path);
             arrowHead(p, {10, 8}, {-1, 0}, 8, 5.5, kBlue);
         }},
        {90,
         [](QPainter& p) { // home
             p.setPen(pen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(QRectF(5.5, 11.5, 13, 10));
             p.setBrush(kBlue);
             p.drawRect(QRectF(10.5, 15.5, 4, 6));
             p.setBrush(kRed);
             p.drawPolygon(QPolygonF{{2, 12.5}, {12, 3}, {22, 12.5}});
         }},
        {128,
         [](QPainter& p) {
             straightArrow(p, {3, 12}, {21.5, 12}, kBlue);
         }}, // forward
        {127,
         [](QPainter& p) {
             // The mirror image of the forward arrow about x = 12; change the two together.
             straightArrow(p, {21, 12}, {2.5, 12}, kBlue);
         }}, // back
        {5,
         [](QPainter& p) { // print
             p.setPen(pen(kInk, 1));
             p.setBrush(kPaper);
             // The order makes the printer: the blank sheet goes behind the body, and the printed
             // sheet is painted over it.
             p.drawRect(QRectF(6.5, 2.5, 11, 8));
             p.setBrush(kGrey);
             p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(6.5, 14.5, 11, 7));
             p.setPen(pen(kGrey, 1));
             p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
             p.drawLine(QPointF(8.5, 19.5), QPointF(13.5, 19.5));
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawEllipse(QPointF(18.5, 12), 1.2, 1.2);
         }},
        {70,
         [](QPainter& p) { // refresh: two arrows chasing round
             // The arcs start 180 degrees apart and sweep 140 each, which leaves gaps of 40. A
             // head is 2.4 * 1.8 = 4.3 pixels long, about 33 degrees at this radius, so it fits
             // its gap.
             arcArrow(p, {12, 12}, 7.5, 110, 140, kGreen, 2.4);
             arcArrow(p, {12, 12}, 7.5, 290, 140, kGreen, 2.4);
         }},
        {98,
         [](QPainter& p) {
             badge(p, {12, 12}, 10, kRed, false);
         }}, // cancel
        {1,
         [](QPainter& p) {
             badge(p, {12, 12}, 10, kGreen, true);
         }}, // add
        {63,
         [](QPainter& p) { // search the web: a globe under a magnifier
             // The globe comes first, because the magnifier's opaque lens has to cover part of it.
             globe(p, {10, 10}, 8);
             magnifier(p, {15, 15}, 4.2, 5);
         }},
    };
    return images;
}

// The emblem of the two icons: a four-pointed star in a ring on a rounded square.
void emblem(QPainter& p, const QColor& top, const QColor& bottom, const QColor& star,
            const QColor& ring) {
    // The gradient and the shapes are laid out for a 32 x 32 icon and do not scale with the image
    // size.
    QLinearGradient back(0, 0, 0, 32);
    back.setColorAt(0, top);
    back.setColorAt(1, bottom);
    p.setPen(pen(bottom.darker(160), 1));
    p.setBrush(back);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    const QPointF c(16, 16);
    p.setPen(pen(ring, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 10, 10);
    QPolygonF points;
    // Even steps give the tips (radius 13, at 90, 180, 270 and 360 degrees), odd steps the inner
    // corners (radius 3.2) between them. The tips reach past the ring of radius 10, so the star is
    // painted after it.
    for (int i = 0; i < 8; ++i)
        points << onCircle(c, i % 2 == 0 ? 13 : 3.2, 90 + i * 45);
    p.setPen(pen(star.darker(150), 0.8));
    p.setBrush(star);
    p.drawPolygon(points);
}

// One profile facing right, as a smooth curve through the points of its outline.
QPainterPath profile(bool mirrored, double width) {
    // Points run from top to bottom, with x measured from the picture's left edge. The mirrored
    // face uses `width` - x: the farthest point, 29.5, becomes 50.5 in a width of 80.
    const std::vector<QPointF> outline = {
        {17, 0},  {21, 8},  {24, 15},   {22.5, 19}, {24, 23},   {29.5, 28}, {25.5, 30.5},
        {27, 34}, {25, 36}, {26.5, 39}, {24, 43},   {25.5, 48}, {19, 53},   {18, 66},
    };
    auto at = [&](std::size_t i) {
        // An index past the end yields the last point again, which the curve below needs as a
        // neighbour for its last segment.
        const QPointF q = outline[std::min(i, outline.size() - 1)];
        return mirrored ? QPointF(width - q.x(), q.y()) : q;
    };
    QPainterPath path;
    path.moveTo(mirrored ? width : 0, 0);
    path.lineTo(at(0));
    // Each segment is a Catmull-Rom spline turned into a Bezier curve. Neighbouring segments take
    // the same tangent at their shared point, so the outline has no kinks. The first one, from
    // (17, 0) to (21, 8), gets the control points (17.67, 1.33) and (19.83, 5.5).
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const QPointF p0 = at(i == 0 ? 0 : i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
    }
    // Back to the picture's edge at the height of the last outline point, so that the closed shape
    // fills everything behind the face.
    path.lineTo(mirrored ? width : 0, 66);
    path.closeSubpath();
    return path;
}

// The sizes 80 and 66 here must agree with those main passes to save and with the outline in
// profile.
void faces(QPainter& p) {
    QLinearGradient back(0, 0, 0, 66);
    back.setColorAt(0, QColor(0xfb, 0xf3, 0xdc));
    back.setColorAt(1, QColor(0xf0, 0xd9, 0x9c));
    p.fillRect(QRectF(0, 0, 80, 66), back);
    QLinearGradient shade(0, 0, 0, 66);
    shade.setColorAt(0, kBlue.darker(150));
    shade.setColorAt(1, kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(profile(false, 80));
    p.drawPath(profile(true, 80));
    p.setBrush(kLightBlue);
    p.drawEllipse(QPointF(16.5, 18.5), 1.2, 1);
    p.drawEllipse(QPointF(80 - 16.5, 18.5), 1.2, 1);
}

// One frame of the turning globe: an orthographic view, sampled 4 x 4 per pixel, with the
// continents as caps on the sphere and a meridian every 30 degrees.
QImage globeFrame(int frame, int frames) {
    struct Cap {
        // The cap's centre on the globe, and its radius as an angle seen from the globe's centre.
        double lon, lat, radius; // degrees
    };
    const std::array<Cap, 7> land = {{{-100, 45, 28},
                                      {-60, -15, 24},
                                      {15, 50, 18},
                                      {20, 5, 26},
                                      {90, 45, 32},
                                      {135, -25, 17},
                                      {-40, 72, 12}}};
    // With 25 frames each step is 14.4 degrees. Frame 25 would equal frame 0, so the animation
    // repeats without a doubled picture.
    const double turn = 360.0 * frame / frames;
    const double radius = 14.5;
    const int size = 32;
    const int samples = 4;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Sample centres are scaled so that the globe has radius 1 with its middle at
                    // the origin; `py` is flipped so that north is up. For x = 0 and sx = 0, px is
                    // (0.125 - 16) / 14.5 = -1.09, outside the disc.
                    const double px = (x + (sx + 0.5) / samples - size / 2.0) / radius;
                    const double py = (size / 2.0 - (y + (sy + 0.5) / samples)) / radius;
                    const double d2 = px * px + py * py;
                    if (d2 > 1)
                        continue;
                    // The depth of the visible front half of the sphere. The test above keeps the
                    // root's argument from going negative.
                    const double pz = std::sqrt(1 - d2);
                    const double lat = std::asin(py) * 180 / kPi;
                    // Subtracting the turn moves the land to the right from frame to frame. The
                    // result may lie below -180, which does no harm: the caps use only its cosine
                    // and the grid its remainder by 30.
                    const double lon = std::atan2(px, pz) * 180 / kPi - turn;
                    // Light from the upper left, and a dark rim so the edge reads well.
                    const double light =
                        0.55 + 0.45 * std::max(0.0, -0.45 * px + 0.5 * py + 0.74 * pz);
                    QColor c = QColor(0x2f, 0x6f, 0xc8);
                    for (const Cap& cap : land) {
                        const double la1 = lat * kPi / 180, la2 = cap.lat * kPi / 180;
                        const double dl = (lon - cap.lon) * kPi / 180;
                        // The spherical law of cosines gives the angle between the sample and the
                        // cap's centre.
                        const double cosd = std::sin(la1) * std::sin(la2) +
                                            std::cos(la1) * std::cos(la2) * std::cos(dl);
                        // Rounding can push the cosine just past 1 or -1, where acos gives NaN and
                        // the sample would not count as land; hence the clamp. Caps share one
                        // colour, so overlaps do not matter.
                        if (std::acos(std::clamp(cosd, -1.0, 1.0)) * 180 / kPi < cap.radius)
                            c = QColor(0x3f, 0xa8, 0x52);
                    }
                    // The distance to the nearest multiple of 30 is the smaller of the remainder
                    // and 30 minus it: longitudes 61 and 59 are both 1 degree away, so both are
                    // lightened. This follows the land test so that the grid shows on land and sea
                    // alike.
                    const double meridian = std::fmod(std::fabs(lon) + 3600, 30);
                    if (std::min(meridian, 30 - meridian) < 2.2 ||
                        std::fabs(std::fmod(lat + 90, 30) - 0) < 1.5)
                        c = c.lighter(135);
                    // 0.86 is a squared distance, so the rim starts at about 0.93 of the radius
                    // and is roughly one pixel wide.
                    const double rim = d2 > 0.86 ? 0.55 : 1;
                    // The light's direction has a length of about 1, so `light` stays between 0.55
                    // and 1 and the shaded side never turns black.
                    r += c.redF() * light * rim;
                    g += c.greenF() * light * rim;
                    b += c.blueF() * light * rim;
                    a += 1;
                }
            }
            const double n = samples * samples;
            // The colour is averaged over the samples that hit the globe, and only the alpha over
            // all 16. With 4 hits the pixel keeps its full colour at alpha 0.25; dividing the
            // colour by 16 would darken the edge. With no hits the division would be 0 / 0, so the
            // pixel is set transparent directly.
            image.setPixelColor(
                x, y,
                a == 0 ? QColor(0, 0, 0, 0)
                       : QColor::fromRgbF(float(r / a), float(g / a), float(b / a), float(a / n)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Made before the arguments are counted, because Qt removes the options it recognises, such as
    // -platform, from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources/images folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parent folders and succeeds when the folder exists. It has to
    // come first, since saving an image does not create folders.
    if (!out.mkpath("toolbar") || !out.mkpath("download")) {
        std::fprintf(stderr, "cannot create folders in %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    // `&=` does not short-circuit as && would: after a failure the remaining pictures are still
    // written, and the failure shows in the exit code.
    ok &= save(out.filePath("VELKICON.png"), 32, 32,
               [](QPainter& p) { emblem(p, kGold.lighter(130), kGold.darker(120), kInk, kInk); });
    ok &= save(out.filePath("DARKBLUE.png"), 32, 32, [](QPainter& p) {
        emblem(p, QColor(0x1c, 0x3c, 0x8c), QColor(0x0a, 0x1a, 0x4e), kLightBlue, kBlue);
    });
    ok &= save(out.filePath("Faces.png"), 80, 66, faces);
    for (const auto& [number, drawing] : toolbarImages())
        ok &= save(out.filePath(QString("toolbar/%1.png").arg(number)), 24, 24, drawing);
    const int frames = 25;
    for (int f = 0; f < frames; ++f) {
        // File numbers start at 1 and are padded to two digits, so frames 0 to 24 become 01.png to
        // 25.png.
        const QString path = out.filePath(QString("download/%1.png").arg(f + 1, 2, 10, QChar('0')));
        // globeFrame computes its own image pixel by pixel, so it does not go through save and
        // reports a failed write here.
        if (!globeFrame(f, frames).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
