// The tab "实时曲线": one curve per channel in global channel order, the check
// boxes that show and hide them, and the background, width, range, zoom and
// print-preview controls.
#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/Conversions.h"
#include "platform/Gbk.h"
#include "platform/GuardedHandler.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFont.h"
#include "shared/ChannelOrder.h"
#include "station/MainFormWidgets.h"

namespace {

// Points each curve holds. BuildCurveSeries fills every series to this count, and each tick slides
// one point in and one out, so the count never changes.
constexpr int PointsPerCurve = 1000;
// Layout of the curve check boxes inside the scroll box, in pixels; BuildCurvesSelectList derives
// each box's top from these.
constexpr int CheckBoxLeft = 8;
constexpr int CheckBoxWidth = 200;
constexpr int CheckBoxHeight = 17;
constexpr int RowHeight = 16;
constexpr int FirstRowTop = 32;

QString curveTitle(const MeterRecord& meter, int channel)
{
    // Device name and channel name joined with no separator, each decoded from its GBK field. The
    // series title and the check-box caption both use it, so the two lists read alike.
    return fromGbkField(meter.MeterName) + fromGbkField(meter.Channels[channel].ChannelName);
}

// The curves' range is stored as whole numbers: what the edit holds, its
// fraction dropped, or nothing when no such number fits.
std::optional<int> rangeValue(const QString& text)
{
    double value;
    try {
        // trunc rounds toward zero: 12.9 gives 12 and -2.7 gives -2.
        value = std::trunc(StrToFloat(text));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    // The test is negated so that NaN is refused too, because every comparison with NaN is false.
    // A value such as 3e10 lies outside the int32 range and is also refused.
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return int(value);
}

}  // namespace

void Tfm_MainForm::setupCurvesPage()
{
    ui->Ui::CurvesPage::setupUi(ui->tabSheet_RealTimeCurves);
    QFont titleFont = programFont(24);
    titleFont.setBold(true);
    ui->chart_RealTimeCurves->setTitle(QStringLiteral("实时曲线"));
    ui->chart_RealTimeCurves->setTitleFont(titleFont);
    ui->chart_RealTimeCurves->setTitleColor(Qt::blue);
    ui->chart_RealTimeCurves->setLegendVisible(false);

    connect(ui->chkBox_SelectAllCurves, &QCheckBox::clicked, this,
            guarded(this, &Tfm_MainForm::chkBox_SelectAllCurvesClick));
    connect(ui->colorBox_CurvesBackColor, &QComboBox::activated, this,
            guarded(this, &Tfm_MainForm::colorBox_CurvesBackColorChange));
    // valueChanged fires on every step of the spin box, so each step applies the new width to all
    // the series.
    connect(ui->upDown_CurvesWidth, &QSpinBox::valueChanged, this,
            guarded(this, &Tfm_MainForm::upDown_CurvesWidthClick));
    connect(ui->btn_SetCurvesRange, &QPushButton::clicked, this, guarded(this, &Tfm_MainForm::btn_SetCurvesRangeClick));
    connect(ui->btn_CurvesPrintPreview, &QPushButton::clicked, this,
            guarded(this, &Tfm_MainForm::btn_CurvesPrintPreviewClick));
    connect(ui->btn_CurvesZoomOut, &QPushButton::clicked, this, guarded(this, &Tfm_MainForm::btn_CurvesZoomOutClick));
    connect(ui->btn_CurvesZoomIn, &QPushButton::clicked, this, guarded(this, &Tfm_MainForm::btn_CurvesZoomInClick));
    connect(ui->btn_CurvesResume, &QPushButton::clicked, this, guarded(this, &Tfm_MainForm::btn_CurvesResumeClick));
}

void Tfm_MainForm::BuildCurveSeries()
{
    Chart& chart = *ui->chart_RealTimeCurves;
    // The chart is rebuilt from nothing, one series per configured channel in forEachChannel's
    // order. A series' index is therefore the global channel index that the one-second tick and
    // the check boxes address by position.
    chart.removeAllSeries();
    forEachChannel(Devices.MeterRecords, Devices.MeterCount, [&](int k, int j, int) {
        ChartSeries& series = chart.addSeries();
        series.setColor(toQColor(Devices.MeterRecords[k].Channels[j].ChannelColor));
        series.fillSampleValues(PointsPerCurve);
        series.setTitle(curveTitle(Devices.MeterRecords[k], j));
    });
    const QString blank = QStringLiteral(" ");
    // fillSampleValues makes PointsPerCurve points. Sliding in PointsPerCurve zeros with blank
    // labels replaces every one of them, so a new chart starts as a flat line at zero, with x
    // going on from the last sample's x.
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries& series = chart.series(i);
        for (int p = 0; p < PointsPerCurve; ++p)
            Animate(series, blank, 0);
        // Every series starts shown, to match the check boxes, which BuildCurvesSelectList makes
        // checked.
        series.setActive(true);
    }
    chart.setCursor(Qt::CrossCursor);
}

void Tfm_MainForm::BuildCurvesSelectList()
{
    // The old boxes are deleted before the new ones are made. qDeleteAll frees the widgets, and
    // clear then empties the list of their pointers.
    qDeleteAll(CurveCheckBoxes);
    CurveCheckBoxes.clear();
    // A blank row before each device after the first.
    const int n = forEachChannel(Devices.MeterRecords, Devices.MeterCount, [&](int k, int j, int g) {
        // Example: device 0 has two channels and device 1 has one. g+k gives rows 0, 1 and then 3,
        // which leaves row 2 blank, and the box in row 3 has its top at 32+16*3=80.
        auto* box = new QCheckBox(curveTitle(Devices.MeterRecords[k], j), ui->scrBox_CurvesSelectListContents);
        box->setObjectName(QStringLiteral("chkBoxCurvesSelect%1").arg(g));
        box->setGeometry(CheckBoxLeft, FirstRowTop + RowHeight * (g + k), CheckBoxWidth, CheckBoxHeight);
        box->setChecked(true);
        connect(box, &QCheckBox::clicked, this, guarded(this, &Tfm_MainForm::chkBoxCurvesSelectClick));
        box->show();
        CurveCheckBoxes.append(box);
    });
    // In the example above (three channels, two devices) the contents are 32+16*5+17=129 pixels
    // high and 8+200+4=212 wide.
    ui->scrBox_CurvesSelectListContents->resize(CheckBoxLeft + CheckBoxWidth + 4,
                                                FirstRowTop + RowHeight * (n + Devices.MeterCount) + CheckBoxHeight);
}

void Tfm_MainForm::Animate(ChartSeries& series, const QString& label, double value)
{
    // The point count stays the same. The new point's x is one past the last one's, so each call
    // moves the curve one step along the x axis.
    series.deletePoint(0);
    series.addPoint(series.lastX() + 1, value, label);
}

void Tfm_MainForm::chkBoxCurvesSelectClick()
{
    // Boxes and series are matched by index. Taking the smaller of the two sizes keeps either list
    // from being read past its end.
    const int count = std::min(int(CurveCheckBoxes.size()), ui->chart_RealTimeCurves->seriesCount());
    for (int i = 0; i < count; ++i)
        ui->chart_RealTimeCurves->series(i).setActive(CurveCheckBoxes[i]->isChecked());
}

void Tfm_MainForm::chkBox_SelectAllCurvesClick()
{
    const bool all = ui->chkBox_SelectAllCurves->isChecked();
    const int count = std::min(int(CurveCheckBoxes.size()), ui->chart_RealTimeCurves->seriesCount());
    for (int i = 0; i < count; ++i) {
        // setChecked does not emit clicked, so chkBoxCurvesSelectClick does not run for each box;
        // the series are switched here directly.
        CurveCheckBoxes[i]->setChecked(all);
        ui->chart_RealTimeCurves->series(i).setActive(all);
    }
}

void Tfm_MainForm::colorBox_CurvesBackColorChange()
{
    // The chart takes the colour before it is stored and saved; if the save fails, both the chart
    // and CurvesBackColor keep the new colour.
    ui->chart_RealTimeCurves->setBackColor(toQColor(ui->colorBox_CurvesBackColor->Selected()));
    CurvesBackColor = ui->colorBox_CurvesBackColor->Selected();
    SaveCurvesBackColor();
}

void Tfm_MainForm::upDown_CurvesWidthClick()
{
    // Every series gets the width, hidden ones included.
    for (int i = 0; i < ui->chart_RealTimeCurves->seriesCount(); ++i)
        ui->chart_RealTimeCurves->series(i).setPenWidth(ui->upDown_CurvesWidth->value());
}

void Tfm_MainForm::btn_CurvesPrintPreviewClick()
{
    ui->chart_RealTimeCurves->setPrintMargins(0, 0, 0, 0);
    ui->chart_RealTimeCurves->showPrintPreview();
}

// The form captions this button "放大": it zooms in.
void Tfm_MainForm::btn_CurvesZoomOutClick()
{
    ui->chart_RealTimeCurves->zoomPercent(Chart::ZoomInPercent);
}

// Captioned "缩小": it zooms out.
void Tfm_MainForm::btn_CurvesZoomInClick()
{
    ui->chart_RealTimeCurves->zoomPercent(Chart::ZoomOutPercent);
}

void Tfm_MainForm::btn_CurvesResumeClick()
{
    ui->chart_RealTimeCurves->undoZoom();
}

void Tfm_MainForm::btn_SetCurvesRangeClick()
{
    // Both edits must parse before anything changes.
    const std::optional<int> low = rangeValue(ui->ed_CurvesMix->text());
    const std::optional<int> high = rangeValue(ui->ed_CurvesMax->text());
    if (!low || !high) {
        ShowErrorBox(QStringLiteral("请正确输入曲线量程值!"));
        return;
    }
    // A low value equal to or above the high one is refused. For example, 50 and 50 make the edits
    // show the stored range again before the error box appears.
    if (*low < *high) {
        // The stored range holds the truncated whole numbers: an entry of 10.7 is stored and set
        // on the axis as 10, while the edit keeps showing 10.7 until the next
        // showCurvesRangeTexts.
        CurvesRangeLow = float(*low);
        CurvesRangeHigh = float(*high);
        ui->chart_RealTimeCurves->leftAxis().setMinMax(*low, *high);
        SaveCurvesRange();
        return;
    }
    showCurvesRangeTexts();
    ShowErrorBox(QStringLiteral("曲线量程上限要大于下限!"));
}

void Tfm_MainForm::applyCurvesBackColor()
{
    // LoadCurvesBackColor runs this, so the chart and the colour box both show the colour just
    // read.
    ui->chart_RealTimeCurves->setBackColor(toQColor(CurvesBackColor));
    ui->colorBox_CurvesBackColor->setSelected(CurvesBackColor);
}

void Tfm_MainForm::applyCurvesRange()
{
    ui->chart_RealTimeCurves->leftAxis().setMinMax(CurvesRangeLow, CurvesRangeHigh);
    showCurvesRangeTexts();
}

void Tfm_MainForm::showCurvesRangeTexts()
{
    // Both edits show the stored range in the same form as the channel limits in the device
    // editor.
    ui->ed_CurvesMix->setText(FloatToStrF(CurvesRangeLow, 5, 3));
    ui->ed_CurvesMax->setText(FloatToStrF(CurvesRangeHigh, 5, 3));
}
