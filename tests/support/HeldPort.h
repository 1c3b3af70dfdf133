#pragma once

// A loopback TCP port bound for the object's whole life and never listened
// on: a connect to it is refused at once, and no other socket can take it,
// as one freed again could be by another test's simulator meanwhile.
class HeldPort {
public:
    HeldPort();
    ~HeldPort();
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};
