#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "shared/HistoryFile.h"
#include "shared/MeterRecord.h"
#include "station/core/WaitingBound.h"

// A recording period's two files, named after one clock reading, in the
// month folder of that reading.
struct RecordPeriodPaths {
    std::string monthFolder;
    std::string historyPath;  // ".nx"
    std::string alarmPath;    // ".xls", see AlarmRecordFile
};
RecordPeriodPaths recordPeriodPaths(const std::string& baseDir, TDateTime t);

// The header of a new period: start time, interval, and the name of every
// configured channel in global channel order; entries after N stay zero.
std::unique_ptr<HistoryFileHeader> makeHistoryHeader(TDateTime startTime, std::int32_t interval,
                                                     const MeterRecord* meters, int meterCount);

// Puts the file with its whole header, written in one write, under path in
// place of any file of that name, in a folder made when missing (see
// createWithHead). True when the header is on the file.
bool writeHistoryHeader(const std::string& path, const HistoryFileHeader& header);

// Writes records of count float32 values each, in order, one write per
// record, right after the last whole record of the file, so that a record
// cut short by a full disk is written over instead of shifting every later
// one. Returns how many reached the file; a file without its header takes none.
std::size_t appendHistoryRecords(const std::string& path, const float* values, int count, std::size_t records);

// The history file of one recording period and when its next record is due.
// A record's place in the file is its time, so records the file cannot take
// (a full disk) wait in memory, in order, and go to the file as soon as it
// takes writes again; no record is ever written in another's place. What
// the files of earlier periods still lack waits beside the period's own and
// goes to them in the same way.
class HistoryRecorder {
public:
    HistoryRecorder() = default;
    // A last try for what the files still lack, as the station ends.
    ~HistoryRecorder() { writeWaiting(); }
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // Begins a period with its file at path, in a month folder of baseDir;
    // what the last period's file still lacks goes on waiting for it. The
    // header is written at once or, failing that, at a later tick. Should
    // the header outgrow MaxWaitingBytes, the period begins as if given up.
    void start(const std::string& baseDir, const std::string& path, std::unique_ptr<HistoryFileHeader> header);

    // The tick's history step: what waits is written; then, when a record
    // fell due before now, the row is taken as that record (at most one per
    // tick) and written. Should what waits outgrow MaxWaitingBytes, the
    // period's waiting records are given up with its file, and a new file
    // (named after the tick that begins it, which is its StartTime) begins
    // once it can be made.
    void recordIfDue(TDateTime now, const float* row, int count);

    // Everything due is on the files.
    bool upToDate() const { return waitingBytes() == 0 && !fileGivenUp_; }
    // Records were given up in this period.
    bool recordsLost() const { return recordsLost_; }
    // The bytes that wait for the files of this and earlier periods: each
    // header until it is on its file, and the records. MaxWaitingBytes
    // bounds it.
    std::size_t waitingBytes() const;

    const std::string& PeriodHistoryPath() const { return period_.path; }
    std::int32_t HistoryInterval = 0;  // 0 or negative: no records
    TDateTime NextHistoryTime = 0;
    std::size_t MaxWaitingBytes = WaitingBytesBound;

private:
    // A history file and what it still lacks.
    struct PeriodFile {
        PeriodFile() = default;
        PeriodFile(std::string path, std::unique_ptr<HistoryFileHeader> header);

        std::string path;
        // Until it is on the file; the period's own keeps it for a file begun anew.
        std::unique_ptr<HistoryFileHeader> header;
        bool headerWritten = false;
        std::vector<float> waiting;  // whole records, oldest first
        int valuesPerRecord = 0;

        std::size_t waitingBytes() const;
        void write();
    };

    void keep(const float* row, int count);
    void giveUp();
    void writeWaiting();
    void writePeriodFile();
    bool beginNewFile(TDateTime now);
    void takeName(const std::string& path);

    std::string baseDir_;
    PeriodFile period_;
    std::vector<PeriodFile> earlier_;  // oldest first, each lacking something
    bool fileGivenUp_ = false;
    bool recordsLost_ = false;
};
