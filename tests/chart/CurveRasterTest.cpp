/*
 * Pins down how rasterizeCurves maps a CurveWindow onto an image and draws PointBuffer series. A
 * flat line lands on one row, a step is joined without gaps, values outside the window or NaN are
 * clipped rather than clamped to the border, later runs draw over earlier ones, and a wider pen
 * thickens a line on both sides and turns a lone point into a square. One chart of many series
 * drawn in one call must equal drawing them one by one. Series holds values at X 0, 1, 2 and so
 * on, and rowsIn reads back the rows of one colour in one pixel column.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>

#include "chart/CurveRaster.h"

namespace {

// Opaque colours, matched exactly by rowsIn.
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF;

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A transparent start, so only drawn pixels can match a colour.
    image.fill(Qt::transparent);
    return image;
}

struct Series {
    LabelStore labels;
    // Declared after labels so the store it refers to exists first.
    PointBuffer points{labels};
    explicit Series(std::initializer_list<double> ys)
    {
        // X counts up from 0, so the k-th value sits at X k.
        int x = 0;
        for (double y : ys)
            points.append(x++, y, QString());
    }
};

// Rows of column x that carry the colour.
std::vector<int> rowsIn(const QImage& image, int x, QRgb color)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == color)
            rows.push_back(y);
    return rows;
}

// 11 columns for X 0..10, 11 rows for Y 0..10 (row 10 at the bottom).
const CurveWindow Window{0, 10, 0, 10};

TEST(CurveRaster, FlatLineOnItsRowAcrossTheImage)
{
    // Y 3 in a window of Y 0 to 10 over 11 rows, row 10 at the bottom, lands on row 10 − 3 = 7.
    Series s{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    QImage image = blank(11, 11);
    rasterizeCurves(image, {{&s.points, Red, 1}}, Window);
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(rowsIn(image, x, Red), std::vector<int>{7}) << "column " << x;
}

// A step is a connected line: each column covers its half of the rise.
TEST(CurveRaster, StepIsJoinedWithoutGaps)
{
    Series s{0, 10};
    QImage image = blank(11, 11);
    // X runs 0 to 1 over 11 columns, so the rise from Y 0 (row 10) to Y 10 (row 0) spans the whole
    // image.
    rasterizeCurves(image, {{&s.points, Red, 1}}, CurveWindow{0, 1, 0, 10});
    const auto left = rowsIn(image, 0, Red), right = rowsIn(image, 10, Red);
    std::vector<int> all;
    for (int x = 0; x < 11; ++x)
        for (int row : rowsIn(image, x, Red))
            all.push_back(row);
    // Sorting and removing duplicates leaves the distinct rows reached; 11 of them means rows 0 to
    // 10 all are.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), 11u) << "every row from bottom to top is reached";
    // The line starts at the bottom row on the left and ends at the top row on the right.
    EXPECT_EQ(left.back(), 10);
    EXPECT_EQ(right.front(), 0);
}

// Lines leave the image at its edges: nothing is drawn along the border for
// values beyond the window, and points far outside do not wrap around.
TEST(CurveRaster, ValuesOutsideTheWindowAreClippedNotClamped)
{
    // By X: 5 on row 5, a value far above, 5, one far below, 5, NaN, 5, then Y 20, above the top
    // at Y 10, through X 10.
    Series s{5, 1e300, 5, -1e300, 5, NAN, 5, 20, 20, 20, 20};
    QImage image = blank(11, 11);
    rasterizeCurves(image, {{&s.points, Red, 1}}, Window);
    const auto all = [](int from, int to) {
        std::vector<int> rows;
        for (int r = from; r <= to; ++r)
            rows.push_back(r);
        return rows;
    };
    // Column 0 runs from row 5 up to row 0, where the line toward the far point leaves the image.
    EXPECT_EQ(rowsIn(image, 0, Red), all(0, 5)) << "the line up to the far point leaves at the top";
    EXPECT_TRUE(rowsIn(image, 1, Red).empty()) << "the far point itself is off the image";
    EXPECT_EQ(rowsIn(image, 2, Red), all(0, 10)) << "back from the top, then off the bottom";
    EXPECT_TRUE(rowsIn(image, 3, Red).empty());
    // X 5 holds NaN, so no line reaches its column.
    EXPECT_TRUE(rowsIn(image, 5, Red).empty()) << "no line through a missing value";
    // From Y 5 at X 6 toward Y 20 at X 7, the line leaves at the top.
    EXPECT_EQ(rowsIn(image, 6, Red), all(0, 5));
    for (int x : {8, 9, 10})
        EXPECT_TRUE(rowsIn(image, x, Red).empty()) << "values above the top are not drawn on the border";
}

TEST(CurveRaster, LaterSeriesDrawOverEarlierOnes)
{
    Series first{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, second{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QImage image = blank(11, 11);
    rasterizeCurves(image, {{&first.points, Red, 1}, {&second.points, Blue, 1}}, Window);
    // At X 5 both series sit on row 5, and the later blue one wins.
    EXPECT_EQ(image.pixel(5, 5), Blue);
    // At X 2 the blue line is on row 8, so row 5 keeps the red.
    EXPECT_EQ(image.pixel(2, 5), Red);
}

TEST(CurveRaster, WidePenThickensTheLineBothWays)
{
    Series s{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    QImage image = blank(11, 11);
    // A pen 3 wide around row 5 covers rows 4, 5 and 6.
    rasterizeCurves(image, {{&s.points, Red, 3}}, Window);
    EXPECT_EQ(rowsIn(image, 5, Red), (std::vector<int>{4, 5, 6}));
    // Only X 5 has a value; with NaN before it there is no line, and the pen draws a 3 by 3 block
    // in columns 4 to 6, rows 4 to 6.
    Series dot{NAN, NAN, NAN, NAN, NAN, 5};
    QImage single = blank(11, 11);
    rasterizeCurves(single, {{&dot.points, Red, 3}}, Window);
    for (int x : {4, 5, 6})
        EXPECT_EQ(rowsIn(single, x, Red), (std::vector<int>{4, 5, 6})) << "column " << x;
    EXPECT_TRUE(rowsIn(single, 3, Red).empty());
}

// A chart large enough to be shared out to several threads gives
// the very pixels of drawing its series one after the other.
TEST(CurveRaster, ThreadsDrawTheSamePixelsAsOneByOne)
{
    LabelStore labels;
    std::vector<std::unique_ptr<PointBuffer>> series;
    std::vector<CurveRun> runs;
    // 300 series of 1000 points each, all sharing one LabelStore.
    for (int s = 0; s < 300; ++s) {
        series.push_back(std::make_unique<PointBuffer>(labels));
        for (int i = 0; i < 1000; ++i)
            series.back()->append(i, 250 + 200 * std::sin(s * 0.37 + i * 0.01) + (i * 7919 % 13), QString());
        // The alpha byte is forced to FF and the product of the series index sets the other bits,
        // so neighbouring series get differing colours; pen widths cycle through 1, 2 and 3.
        runs.push_back({series.back().get(), QRgb(0xFF000000u | unsigned(s * 2654435761u >> 8)), 1 + s % 3});
    }
    const CurveWindow window{100, 900, 0, 500};
    QImage together = blank(640, 300), oneByOne = blank(640, 300);
    // All runs in one call, against one call per run in order below, where later series overwrite
    // earlier ones.
    rasterizeCurves(together, runs, window);
    for (const CurveRun& run : runs)
        rasterizeCurves(oneByOne, {run}, window);
    EXPECT_TRUE(together == oneByOne);
}

}  // namespace
