#include "station/core/GsmModulePort.h"

#include "comm/ComPort.h"
#include "platform/SerialPort.h"

namespace {
constexpr int GsmBaudIndex = 2;  // 9600
}

PortHandle openGsmModulePort(int portIndex)
{
    PortHandle slot;  // a slot of its own, fresh for every message
    OpenComPort(slot, portIndex, GsmBaudIndex);
    return slot;
}

void writeToGsmModule(PortHandle& port, const QByteArray& text)
{
    SerialPurgeReceive(port);
    // A module that takes the text slowly or not at all goes unnoticed.
    SerialWriteOut(port, text.constData(), int(text.size()));
    CloseComPort(port);
}
