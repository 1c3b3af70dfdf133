/*
 * send queues messages under mutex_, and the writer thread started in the constructor takes them
 * one at a time. The destructor stops that thread and closes the ports of messages never written.
 */
#include "station/core/GsmModuleWriter.h"

#include "comm/ComPort.h"
#include "station/core/GsmModulePort.h"

GsmModuleWriter::GsmModuleWriter() : thread_([this] { run(); }) {}

GsmModuleWriter::~GsmModuleWriter()
{
    {
        std::lock_guard lock(mutex_);
        // The stop is raised under the lock, so take cannot miss it between testing its predicate
        // and waiting.
        stop_.raise();
    }
    queued_.notify_one();
    thread_.join();
    for (Message& message : queue_)
        CloseComPort(message.port);
}

bool GsmModuleWriter::send(int portIndex, const QByteArray& text)
{
    PortHandle port = openGsmModulePort(portIndex);
    if (!port.isOpen())
        return false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({port, text});
    }
    queued_.notify_one();
    return true;
}

void GsmModuleWriter::run()
{
    stop_.makeCurrent();
    Message message;
    while (take(message))
        writeToGsmModule(message.port, message.text);
}

bool GsmModuleWriter::take(Message& message)
{
    std::unique_lock lock(mutex_);
    queued_.wait(lock, [this] { return stop_.raised() || !queue_.empty(); });
    // Stopping takes precedence over a non-empty queue; the destructor closes the ports of the
    // messages left in it.
    if (stop_.raised())
        return false;
    message = std::move(queue_.front());
    queue_.pop_front();
    return true;
}
