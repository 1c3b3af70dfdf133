#pragma once

// Makes sure the one application object of the test program exists: the
// programs' own, so that a window's handlers run as they run in the programs.
// Form tests call it before creating any widget. Offscreen, as CTest runs them.
void ensureGuiApp();

class QWidget;

// Shows the window, closes it from the message loop and runs the loop until
// the program ends as it would: the loop's exit code, 1 when the program
// would live on (the loop is ended after 10 s, so that the test can fail).
int closeAndRunToTheEnd(QWidget& window);
