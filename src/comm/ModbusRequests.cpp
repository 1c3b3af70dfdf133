/*
 * Frames Modbus read and write requests and carries each over a serial port or a TCP socket. Both
 * reads go through one template that puts the register count in the value field and expects 5 + 2
 * * count bytes back; overload resolution on the link's type picks the serial or the TCP
 * transaction. The write frames its signed value as 16 bits and expects the 8-byte echo.
 */
#include "comm/ModbusRequests.h"

#include "comm/ModbusTransport.h"

namespace {

bool transact(PortHandle port, std::uint8_t* request, std::uint8_t* reply, std::uint8_t expected)
{
    return SerialTransact(port, request, ModbusRequestLength, reply, expected);
}

bool transact(ClientSocket& socket, std::uint8_t* request, std::uint8_t* reply, std::uint8_t expected)
{
    return TcpTransact(socket, request, ModbusRequestLength, reply, expected);
}

template <typename Link>
bool readRegisters(Link&& link, ModbusFunction function, std::uint8_t address, std::uint8_t* reply,
                   std::uint16_t firstReg, std::uint16_t count)
{
    // Two bytes past the 6-byte request leave room for the CRC the transaction appends.
    std::uint8_t request[ModbusRequestLength + 2];
    FrameRequest(request, address, function, firstReg, count);
    // For count 2 the expected reply is 5 + 2 * 2 = 9 bytes.
    return transact(link, request, reply, ReadReplyLength(count));
}

}  // namespace

void FrameRequest(std::uint8_t* frame, std::uint8_t address, std::uint8_t function, std::uint16_t reg,
                  std::uint16_t value)
{
    frame[0] = address;
    frame[1] = function;
    // High byte first: register 0x1234 becomes 0x12 then 0x34.
    frame[2] = std::uint8_t(reg >> 8);
    frame[3] = std::uint8_t(reg & 0xFF);
    frame[4] = std::uint8_t(value >> 8);
    frame[5] = std::uint8_t(value & 0xFF);
}

bool ReadInputRegistersSerial(PortHandle port, std::uint8_t address, std::uint8_t* reply, std::uint16_t firstReg,
                              std::uint16_t count)
{
    return readRegisters(port, ReadInputRegisters, address, reply, firstReg, count);
}

bool ReadHoldingRegistersSerial(PortHandle port, std::uint8_t address, std::uint8_t* reply, std::uint16_t firstReg,
                                std::uint16_t count)
{
    return readRegisters(port, ReadHoldingRegisters, address, reply, firstReg, count);
}

bool WriteSingleRegisterSerial(PortHandle port, std::uint8_t address, std::uint8_t* reply, std::uint16_t reg,
                               std::int16_t value)
{
    std::uint8_t request[ModbusRequestLength + 2];
    // The signed value goes out as its 16-bit pattern, so -1 is sent as 0xFFFF.
    FrameRequest(request, address, WriteSingleRegister, reg, std::uint16_t(value));
    return transact(port, request, reply, WriteReplyLength);
}

bool ReadInputRegistersTcp(ClientSocket& socket, std::uint8_t address, std::uint8_t* reply, std::uint16_t firstReg,
                           std::uint16_t count)
{
    return readRegisters(socket, ReadInputRegisters, address, reply, firstReg, count);
}

bool ReadHoldingRegistersTcp(ClientSocket& socket, std::uint8_t address, std::uint8_t* reply, std::uint16_t firstReg,
                             std::uint16_t count)
{
    return readRegisters(socket, ReadHoldingRegisters, address, reply, firstReg, count);
}
