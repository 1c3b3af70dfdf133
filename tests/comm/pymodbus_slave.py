"""A Modbus RTU slave that this project did not write, for the interop test.

Usage: pymodbus_slave.py serial DEVICE | tcp
Slave 5; holding register r holds 1000 + r, input register r holds 2000 + r.
Over TCP it listens on a loopback port of the system's choosing, which it
prints as "ready PORT" once it listens.
"""
import asyncio
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server import StartAsyncTcpServer, StartSerialServer
from pymodbus.transaction import ModbusRtuFramer


async def serve_tcp(context):
    server = await StartAsyncTcpServer(context=context, framer=ModbusRtuFramer, address=("127.0.0.1", 0),
                                       defer_start=True)
    serving = asyncio.create_task(server.serve_forever())
    await server.serving
    print("ready", server.server.sockets[0].getsockname()[1], flush=True)
    await serving


def main():
    mode = sys.argv[1]
    slave = ModbusSlaveContext(
        hr=ModbusSequentialDataBlock(0, [1000 + r for r in range(100)]),
        ir=ModbusSequentialDataBlock(0, [2000 + r for r in range(100)]),
        zero_mode=True,
    )
    context = ModbusServerContext(slaves={5: slave}, single=False)
    if mode == "serial":
        StartSerialServer(context=context, framer=ModbusRtuFramer, port=sys.argv[2], baudrate=9600, stopbits=2)
    else:
        asyncio.run(serve_tcp(context))


main()
