// The overview panels: the cycle's panel states, painted.
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "station/GeneralView.h"
#include "station/MainFormWidgets.h"

int Tfm_MainForm::generalViewWidth() const
{
    return ui->pgContr_MainForm->currentWidget()->width();
}

void Tfm_MainForm::BuildGeneralView()
{
    if (!GeneralViewControls) {
        GeneralViewControls = new GeneralView(ui->scrBox_GeneralViewContents);
        GeneralViewControls->setObjectName(QStringLiteral("GeneralViewControls"));
        auto* layout = new QVBoxLayout(ui->scrBox_GeneralViewContents);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(GeneralViewControls);
    }
    Cycle.buildPanels();
    GeneralViewControls->rebuild(Cycle.panels(), generalViewWidth());
}

void Tfm_MainForm::FormResize()
{
    BuildGeneralView();
}

void Tfm_MainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The pages get their sizes only as the window is first shown, after its own
// resize: without a window manager that resizes it again, this is the first
// moment the scroll box's width is known.
void Tfm_MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormResize();
}
