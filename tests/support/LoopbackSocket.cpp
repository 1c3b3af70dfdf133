#include "support/LoopbackSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// Without SO_REUSEADDR, so that no other bind shares the port.
LoopbackSocket bindLoopbackSocket()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // size is passed into getsockname and updated by it; the port comes back in network byte
    // order.
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // On any failure the socket is closed before throwing, so no descriptor is left open.
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("no loopback port is free");
    }
    return {fd, ntohs(address.sin_port)};
}
