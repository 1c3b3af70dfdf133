#pragma once
#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/PortHandle.h"
#include "platform/Sleep.h"

// Writes the SMS texts to the GSM module on a thread of its own, so that a
// module that takes its bytes slowly or not at all never holds up the
// one-second cycle. The texts are written one at a time, in the order sent.
class GsmModuleWriter {
public:
    GsmModuleWriter();
    // Gives up the text under way at once and lets go of every port held.
    ~GsmModuleWriter();
    GsmModuleWriter(const GsmModuleWriter&) = delete;
    GsmModuleWriter& operator=(const GsmModuleWriter&) = delete;

    // Opens the module's port on the calling thread, which never waits for
    // it, and leaves the text to the writer. False when the port does not
    // open; a port stays held until its text is written or given up, so
    // that the next text for it waits for its turn.
    bool send(int portIndex, const QByteArray& text);

private:
    struct Message {
        PortHandle port;
        QByteArray text;
    };

    void run();
    // Waits for the next message; false once stopping.
    bool take(Message& message);

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Message> queue_;
    StopFlag stop_;
    std::thread thread_;  // last: it starts once the rest is there
};
