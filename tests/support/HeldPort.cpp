/*
 * Keeps the descriptor and port of a socket from bindLoopbackSocket, and closes that socket in the
 * destructor.
 */
#include "support/HeldPort.h"

#include <unistd.h>

#include "support/LoopbackSocket.h"

HeldPort::HeldPort()
{
    const LoopbackSocket bound = bindLoopbackSocket();
    fd_ = bound.fd;
    port_ = bound.port;
}

HeldPort::~HeldPort()
{
    ::close(fd_);
}
