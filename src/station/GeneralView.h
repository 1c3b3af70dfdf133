#pragma once
#include <QFont>
#include <QWidget>
#include <span>
#include <vector>

#include "station/core/GeneralViewPanel.h"
#include "station/core/GeneralViewRules.h"

// The overview: every configured channel as one panel, painted by this one
// view rather than by five controls each, so that a tick over thousands of
// channels only repaints the few panels in sight that changed. The panels'
// states are the one-second cycle's; the view only paints them.
class GeneralView : public QWidget {
    Q_OBJECT
public:
    explicit GeneralView(QWidget* parent = nullptr);

    // Shows these panels, in global channel order, laid out for the width.
    // They must stay where they are until the next rebuild.
    void rebuild(std::span<const GeneralViewPanel> panels, int layoutWidth);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    const GeneralViewPanel& panel(int g) const { return panels_[std::size_t(g)]; }
    QRect panelRect(int g) const;

    // Draws anew the panels of these global indices that are in sight.
    void repaintPanels(const std::vector<int>& changed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPanel(QPainter& painter, const GeneralViewPanel& panel, const QRect& rect) const;

    std::span<const GeneralViewPanel> panels_;
    PanelColumns columns_;
    QFont titleFont_;
    QFont valueFont_;
    QFont labelFont_;
};
