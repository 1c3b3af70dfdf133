#pragma once

// A TCP socket bound to a loopback port of the system's choosing, not yet
// listening; throws when none is free.
struct LoopbackSocket {
    int fd;
    int port;
};
LoopbackSocket bindLoopbackSocket();
