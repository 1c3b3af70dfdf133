#pragma once
#include <QColor>

#include "platform/ColorValues.h"

// The colour to paint for a stored value; system colours take the classic
// desktop scheme, so that what is drawn does not depend on the theme.
QColor toQColor(TColor color);
