/*
 * The application object comes from programApp. closeAndRunToTheEnd queues a close that runs once
 * exec starts the loop, and starts a 10 s timer that ends the loop with 1.
 */
#include "support/GuiApp.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "support/ProgramApp.h"

void ensureGuiApp()
{
    programApp();
}

int closeAndRunToTheEnd(QWidget& window)
{
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(std::chrono::seconds(10));
    return QCoreApplication::exec();
}
