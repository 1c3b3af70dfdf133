#include "support/HeldPort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// Without SO_REUSEADDR, so that no other bind shares the port.
HeldPort::HeldPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd_ >= 0)
            ::close(fd_);
        throw std::runtime_error("cannot hold a loopback port");
    }
    port_ = ntohs(address.sin_port);
}

HeldPort::~HeldPort()
{
    ::close(fd_);
}
