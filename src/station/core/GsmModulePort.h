#pragma once
#include <QByteArray>

#include "platform/PortHandle.h"

// The GSM module's port, index portIndex (0 = COM1), opened for one text at
// 9600 baud, 8N2, so that it is free between messages. Opening never waits;
// the handle is invalid when the port does not open (absent, or held by a
// polling thread or by the text before).
PortHandle openGsmModulePort(int portIndex);

// Writes one text to the open module port and closes it; nothing is read
// back. What the module has not taken within the write's time-out, or once
// the calling thread is stopped, is given up.
void writeToGsmModule(PortHandle& port, const QByteArray& text);
