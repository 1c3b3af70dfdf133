#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/Colors.h"
#include "station/core/GeneralViewPanel.h"
#include "station/core/GeneralViewRules.h"

// The overview: every configured channel as one panel, painted by this one
// view rather than by five controls each, so that a tick over thousands of
// channels only repaints the few panels in sight that changed.
class GeneralView : public QWidget {
    Q_OBJECT
public:
    struct PanelText {
        QString title;
        QString unit;
    };

    explicit GeneralView(QWidget* parent = nullptr);

    // New green, blank panels in global channel order, laid out for the width.
    void rebuild(const QList<PanelText>& panels, int layoutWidth);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    const GeneralViewPanel& panel(int g) const { return panels_[g]; }
    QRect panelRect(int g) const;

    // Sets panel g's reading; a change is drawn by the next repaintChanged().
    void showReading(int g, TColor color, GeneralViewPanel::Reading reading, float value, std::uint8_t alarmBits);
    void repaintChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPanel(QPainter& painter, const GeneralViewPanel& panel, const QRect& rect) const;

    std::vector<GeneralViewPanel> panels_;
    std::vector<int> changed_;
    PanelColumns columns_;
    QFont titleFont_;
    QFont valueFont_;
    QFont labelFont_;
};
