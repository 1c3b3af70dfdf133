// Stands in for Qt's own header of this name in widget-free targets: every
// Qt Widgets header includes it, and so do Qt Print Support's and
// QCustomPlot's, so reaching any of them stops the compile here.
#error "widget-free code includes a Qt Widgets header"
