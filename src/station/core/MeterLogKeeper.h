#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "station/core/WaitingBound.h"

// The device log lines on their way to their files. Each line comes with the
// file of its own time and the heading that file gets should the line create
// it; each file takes its lines in the order they came. What a file does not
// take (a full disk, a folder that cannot be made) waits in memory and goes
// with the next write, so an outage of the disk costs no line. A line that
// would take what waits past MaxWaitingBytes is lost rather than kept, and
// that is told.
class MeterLogKeeper {
public:
    MeterLogKeeper() = default;
    // A last try for the lines still waiting, as the station ends.
    ~MeterLogKeeper() { writeWaiting(); }
    MeterLogKeeper(const MeterLogKeeper&) = delete;
    MeterLogKeeper& operator=(const MeterLogKeeper&) = delete;

    // Takes the line for the file at path, after the lines it waits for.
    // Past the bound only writing makes room: write what waits before
    // adding, so that a disk that takes writes again loses no line.
    void add(std::string path, std::string heading, std::string_view line);
    // Writes what waits, each file's lines in order, its folders made when
    // missing; keeps what a file does not take. Called every tick.
    void writeWaiting();

    // Every line taken is on its file.
    bool upToDate() const { return files_.empty(); }
    // The bytes that wait: of each file that waits, its path, its heading and
    // its lines. What the bound counts.
    std::size_t waitingBytes() const;
    // A line was lost to the bound since the last forgetLostLines().
    bool linesLost() const { return linesLost_; }
    void forgetLostLines() { linesLost_ = false; }

    std::size_t MaxWaitingBytes = WaitingBytesBound;

private:
    struct WaitingFile {
        std::string path;
        std::string heading;
        std::string lines;  // whole lines, oldest first
    };

    WaitingFile* waitingFileOf(const std::string& path);
    bool keepLine(std::string& lines, std::string_view line, std::size_t room);
    std::size_t room() const;

    std::vector<WaitingFile> files_;  // in the order of their first waiting line
    bool linesLost_ = false;
};
