/*
 * Provides the pieces QCustomPlot needs to draw the chart: a curve layer, a partially redrawable
 * buffered layer, the mouse overlay, two axis tickers and legend entries. CurveLayer rasterises
 * the active series into a cached image on screen, or emits polylines on other devices, using the
 * current axis ranges as the window. OverlayLayer keeps crosshairs and a zoom rectangle, and
 * PartialLayer repaints only the region they change. PointLabelTicker places bottom-axis ticks on
 * actual points of the first active, non-empty series, with steps wide enough for their labels.
 */
#include "chart/ChartPlot.h"

#include <cmath>

#include "chart/AxisValueFormat.h"
#include "chart/CurveRaster.h"

namespace {

// Pixmap and image devices count as screen output; a printer, PDF or other vector device does not.
bool drawnOnScreen(const QCPPainter* painter)
{
    const int type = painter->device()->devType();
    return type == QInternal::Pixmap || type == QInternal::Image;
}

// The visible X and Y ranges of the plot's main axes, in data units.
CurveWindow windowOf(const QCustomPlot& plot)
{
    const QCPRange x = plot.xAxis->range(), y = plot.yAxis->range();
    return {x.lower, x.upper, y.lower, y.upper};
}

// Wraps a point store without copying it: the run only points at it, so the store must outlive the
// run.
CurveRun runOf(const PointBuffer& points)
{
    CurveRun run;
    run.points = &points;
    return run;
}

CurveRun runOf(const ColumnPoints& column)
{
    CurveRun run;
    run.column = &column;
    return run;
}

// A series contributes a line only when it is active, its line is visible and it has at least one
// point.
bool lineShown(const ChartSeries& s)
{
    return s.isActive() && s.isLineVisible() && s.count() > 0;
}

// The smallest of 1, 2 and 5 times a power of ten that is at least value.
double niceStepAtLeast(double value)
{
    // For example, 37 gives a magnitude of 10; 10 and 20 fall short and 50 is returned.
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    for (double mantissa : {1.0, 2.0, 5.0, 10.0})
        if (mantissa * magnitude >= value)
            return mantissa * magnitude;
    return 10 * magnitude;
}

constexpr int LabelGap = 12;
constexpr int MaxTicks = 1000;
constexpr int LegendLineLength = 20;
constexpr int LegendPadding = 4;

}  // namespace

CurveLayer::CurveLayer(QCustomPlot* plot, const SeriesList& series)
    : QCPLayerable(plot, QStringLiteral("main")), series_(series)
{
}

void CurveLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    painter->setAntialiasing(false);
}

QRect CurveLayer::clipRect() const
{
    return mParentPlot->axisRect()->rect();
}

// Only the on-screen path is suppressed while the layer is hidden; printing and vector output
// still draw. afterDrawValues runs for every active series whenever this method gets past that
// check, even if the area is too small to draw into.
void CurveLayer::draw(QCPPainter* painter)
{
    const bool onScreen = !printing_ && drawnOnScreen(painter);
    if (onScreen && !shownOnScreen_)
        return;
    const QRect area = clipRect();
    if (area.width() > 1 && area.height() > 1) {
        if (onScreen)
            drawRaster(painter, area);
        else
            drawVector(painter, area);
    }
    for (const auto& s : series_)
        if (s->isActive())
            s->afterDrawValues();
}

void CurveLayer::drawRaster(QCPPainter* painter, const QRect& area)
{
    // The image is sized in device pixels so it stays sharp on high-DPI screens. It is reused
    // across draws and only reallocated when that size changes.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QSize size(qRound(area.width() * ratio), qRound(area.height() * ratio));
    if (image_.size() != size)
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Cleared on every draw because the rasteriser only writes the pixels of lines, so the
    // previous frame would otherwise show through.
    image_.fill(Qt::transparent);
    std::vector<CurveRun> runs;
    for (const auto& s : series_) {
        if (!lineShown(*s))
            continue;
        // The generic lambda handles whichever point store the series holds, PointBuffer or
        // ColumnPoints.
        CurveRun run = s->visitPoints([](const auto& points) { return runOf(points); });
        run.color = s->color().rgb();
        // Pen width is scaled by the same ratio as the image, so lines keep their logical
        // thickness.
        run.penWidth = qRound(s->penWidth() * ratio);
        runs.push_back(run);
    }
    rasterizeCurves(image_, runs, windowOf(*mParentPlot));
    image_.setDevicePixelRatio(ratio);
    painter->drawImage(area.topLeft(), image_);
}

void CurveLayer::drawVector(QCPPainter* painter, const QRect& area)
{
    const CurveWindow w = windowOf(*mParentPlot);
    // Width minus one maps xMin to the left pixel and xMax to the right one. A zero-width window
    // would divide by zero here.
    const double xScale = (area.width() - 1) / (w.xMax - w.xMin);
    const double yScale = (area.height() - 1) / (w.yMax - w.yMin);
    QVector<QPointF> line;
    for (const auto& s : series_) {
        if (!lineShown(*s))
            continue;
        line.clear();
        s->visitPoints([&](const auto& points) {
            // One point before and one after the window are included, so the segments that cross
            // the left and right edges are still drawn; clipRect trims them.
            const int first = std::max(points.lowerBound(w.xMin) - 1, 0);
            const int end = std::min(points.upperBound(w.xMax) + 1, points.count());
            for (int i = first; i < end; ++i)
                line.append(QPointF(area.left() + (points.x(i) - w.xMin) * xScale,
                                    area.bottom() - (points.y(i) - w.yMin) * yScale));
        });
        QPen pen(s->color());
        pen.setWidth(s->penWidth());
        painter->setPen(pen);
        painter->drawPolyline(line.constData(), int(line.size()));
    }
}

void PartialLayer::replotRegion(const QRegion& region)
{
    // The paint buffer is held weakly by the layer; without one there is nothing to repaint.
    const QSharedPointer<QCPAbstractPaintBuffer> buffer = mPaintBuffer.toStrongRef();
    if (!buffer)
        return;
    QCPPainter* painter = buffer->startPainting();
    painter->setClipRegion(region);
    // Source mode makes the transparent fill replace the old pixels; the default SourceOver would
    // leave them untouched.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(region.boundingRect(), Qt::transparent);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Each child is drawn whole again; outside the region that changes no pixel.
    draw(painter);
    // The painter returned by startPainting belongs to the caller and must be deleted before
    // donePainting.
    delete painter;
    buffer->donePainting();
    mParentPlot->update(region);
}

OverlayLayer::OverlayLayer(QCustomPlot* plot, const QString& layer) : QCPLayerable(plot, layer) {}

QRegion OverlayLayer::crossHairRegion(const QPoint& at) const
{
    const QRect plot = mParentPlot->axisRect()->rect();
    // A three-pixel-wide strip around each one-pixel line, one pixel past the plot rect at each
    // end, covers the line wherever it lands.
    QRegion region(QRect(at.x() - 1, plot.top() - 1, 3, plot.height() + 2));
    return region.united(QRect(plot.left() - 1, at.y() - 1, plot.width() + 2, 3));
}

void OverlayLayer::toggleCrossHair(const CrossHair& crossHair)
{
    // Crosshairs are matched by position only, so toggling at an existing point removes that
    // crosshair whatever its colour or style.
    for (auto it = crossHairs_.begin(); it != crossHairs_.end(); ++it)
        if (it->at == crossHair.at) {
            crossHairs_.erase(it);
            return;
        }
    crossHairs_.push_back(crossHair);
}

void OverlayLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    painter->setAntialiasing(false);
}

void OverlayLayer::draw(QCPPainter* painter)
{
    const QRect plot = mParentPlot->axisRect()->rect();
    for (const CrossHair& c : crossHairs_) {
        painter->setPen(QPen(c.color, 1, c.style));
        painter->drawLine(QLineF(c.at.x(), plot.top(), c.at.x(), plot.bottom()));
        painter->drawLine(QLineF(plot.left(), c.at.y(), plot.right(), c.at.y()));
    }
    if (!zoomRect_.isNull()) {
        painter->setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        // Normalised so a rectangle dragged up or to the left still draws with positive size.
        painter->drawRect(zoomRect_.normalized());
    }
}

PointLabelTicker::PointLabelTicker(const QCPAxis& axis, const SeriesList& series) : axis_(axis), series_(series) {}

// The first active series with points supplies both tick positions and labels.
const ChartSeries* PointLabelTicker::labelSeries() const
{
    for (const auto& s : series_)
        if (s->isActive() && s->count() > 0)
            return s.get();
    return nullptr;
}

double PointLabelTicker::stepFor(const QCPRange& range, const ChartSeries& series) const
{
    // The widest of a few labels in view stands for all: blank labels
    // (points from before the data) must not squeeze the real ones.
    const QFontMetrics metrics(axis_.tickLabelFont());
    int labelWidth = metrics.averageCharWidth();
    series.visitPoints([&](const auto& points) {
        // Indices of the first, middle and last point in range, clamped so they stay valid even
        // when the range lies before or past all points. This needs a non-empty series, which
        // labelSeries guarantees.
        const int first = std::min(points.lowerBound(range.lower), points.count() - 1);
        const int last = std::max(std::min(points.upperBound(range.upper), points.count()) - 1, first);
        for (int i : {first, first + (last - first) / 2, last})
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(points.label(i)));
    });
    // For example, labels 60 px wide plus the 12 px gap, on a 720 px axis showing 100 units (7.2
    // px per unit), need 10 units, so the step is 10.
    const double pixelsPerUnit = axis_.axisRect()->width() / range.size();
    return niceStepAtLeast((labelWidth + LabelGap) / pixelsPerUnit);
}

void PointLabelTicker::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                                QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    ticks.clear();
    if (subTicks)
        subTicks->clear();
    if (tickLabels)
        tickLabels->clear();
    const ChartSeries* series = labelSeries();
    if (!series || !(range.size() > 0) || axis_.axisRect()->width() <= 0)
        return;
    const double step = stepFor(range, *series);
    const double kFirst = std::floor(range.lower / step), kLast = std::floor(range.upper / step);
    // Too many steps in view (for example, a huge range with a tiny step) yields no ticks at all
    // rather than an unbounded loop.
    if (!(kLast - kFirst < MaxTicks))
        return;
    series->visitPoints([&](const auto& points) {
        for (double k = kFirst; k <= kLast; ++k) {
            // The series' first point opens a step only when it sits on its
            // start, so the ticks do not follow the oldest point as it drops out.
            const int i = points.lowerBound(k * step);
            // The tick is the first point at or after the step start, skipped when no point
            // remains or when that point lies past the step's end.
            if (i >= points.count() || points.x(i) >= (k + 1) * step || (i == 0 && points.x(i) != k * step))
                continue;
            // Steps at the range ends can start outside it; their points are only kept if they are
            // visible.
            if (points.x(i) < range.lower || points.x(i) > range.upper)
                continue;
            ticks.append(points.x(i));
            if (tickLabels)
                tickLabels->append(points.label(i));
        }
    });
}

QString ValueTicker::getTickLabel(double tick, const QLocale&, QChar, int)
{
    return formatAxisValue(tick);
}

SeriesLegendItem::SeriesLegendItem(QCPLegend* legend, const ChartSeries& series)
    : QCPAbstractLegendItem(legend), series_(series)
{
}

void SeriesLegendItem::draw(QCPPainter* painter)
{
    // The legend line is a fixed 20 px long, drawn through the vertical centre of the item; the
    // title follows after a 4 px gap.
    const QRect r = mRect;
    const int middle = r.top() + r.height() / 2;
    painter->setPen(QPen(series_.color(), 1));
    painter->drawLine(QLineF(r.left(), middle, r.left() + LegendLineLength, middle));
    painter->setFont(mFont);
    painter->setPen(mTextColor);
    const QRect text(r.left() + LegendLineLength + LegendPadding, r.top(), r.width(), r.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, series_.title());
}

QSize SeriesLegendItem::minimumOuterSizeHint() const
{
    const QFontMetrics metrics(mFont);
    const QSize text = metrics.size(Qt::TextSingleLine, series_.title());
    // The item's margins are added on top of the line, gap and single-line text size.
    return QSize(LegendLineLength + LegendPadding + text.width(), text.height())
        + QSize(mMargins.left() + mMargins.right(), mMargins.top() + mMargins.bottom());
}
