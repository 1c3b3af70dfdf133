// The history recorder against a plain model of what it must do: random
// plants whose readings change every tick, a disk that fills and frees at
// random ticks, new recording periods begun while it is full and while it
// is not, and a memory bound small enough to be passed. After every step
// the files, read back from the disk, and what waits add up to what was
// handed over, and the recorder tells a loss exactly when the bound was
// passed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "shared/ChannelOrder.h"
#include "station/core/HistoryRecorder.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/RandomPlant.h"

namespace {

// One history file as the recorder must leave it: its header and the
// records handed over for it, the first onDisk of them on the disk.
struct ModelFile {
    ModelFile(std::string path, std::string header, std::size_t recordSize)
        : path(std::move(path)), header(std::move(header)), recordSize(recordSize)
    {
    }

    std::string path;
    std::string header;
    std::size_t recordSize = 0;
    bool headerOnDisk = false;
    std::vector<std::string> records;  // kept, in the order handed over
    std::size_t onDisk = 0;
    bool givenUp = false;  // what it lacked then was lost, and it takes no more
    // What the disk shows, as the last check saw it.
    bool checkedHeader = false;
    std::size_t checkedRecords = 0;

    std::size_t waitingBytes() const
    {
        return givenUp ? 0 : (headerOnDisk ? 0 : HistoryHeaderSize) + (records.size() - onDisk) * recordSize;
    }

    // The header first, then the records in order, as far as the room goes.
    void write(const FullDisk& disk)
    {
        if (givenUp)
            return;
        if (!headerOnDisk && disk.fits(HistoryHeaderSize))
            headerOnDisk = true;
        while (headerOnDisk && onDisk < records.size() && disk.fits(HistoryHeaderSize + (onDisk + 1) * recordSize))
            ++onDisk;
    }
};

// The recorder as a plain model: every file of the run, oldest first, the
// last being the period's own.
struct ModelRecorder {
    std::string baseDir;
    std::vector<ModelFile> files;
    std::string periodHeader;  // the period's, for the files it begins anew
    std::int32_t interval = 0;
    double nextTime = 0;
    bool lost = false;
    std::size_t bound = 0;
    const FullDisk* disk = nullptr;
    std::size_t handed = 0, lostRecords = 0;

    ModelFile& period() { return files.back(); }

    std::size_t waitingBytes() const
    {
        std::size_t bytes = 0;
        for (const ModelFile& f : files)
            bytes += f.waitingBytes();
        return bytes;
    }

    void writeAll()
    {
        for (ModelFile& f : files)
            f.write(*disk);
    }

    void giveUp()
    {
        ModelFile& f = period();
        lostRecords += f.records.size() - f.onDisk;
        f.records.resize(f.onDisk);
        f.givenUp = true;
        lost = true;
    }

    void start(const std::string& path, const HistoryFileHeader& header)
    {
        writeAll();
        periodHeader.assign(reinterpret_cast<const char*>(&header), sizeof header);
        files.emplace_back(path, periodHeader, historyRecordSize(header.ChannelCount));
        interval = header.RecordInterval;
        nextTime = header.StartTime;
        lost = false;
        period().write(*disk);
        if (waitingBytes() > bound)
            giveUp();
    }

    void tick(TDateTime now, const std::string& row)
    {
        writeAll();
        if (period().givenUp) {
            if (!disk->fits(HistoryHeaderSize))
                return;
            // A file of its own, named after the tick and starting at it.
            ModelFile next(recordPeriodPaths(baseDir, now).historyPath, periodHeader, period().recordSize);
            next.headerOnDisk = true;
            std::memcpy(next.header.data(), &now, sizeof now);
            files.push_back(std::move(next));
            nextTime = now;
        }
        if (interval > 0 && nextTime < now) {
            nextTime += interval / SecondsPerDay;
            if (period().recordSize > 0) {
                ++handed;
                if (waitingBytes() + period().recordSize > bound) {
                    giveUp();
                    ++lostRecords;  // the record itself
                } else {
                    period().records.push_back(row);
                }
            }
        }
        writeAll();
    }
};

// Each file as the model has it; a file's bytes read back only where they
// changed since the last check, or all of them when whole is asked for.
void expectFilesAsModelled(ModelRecorder& model, bool whole)
{
    std::set<std::string> expected;
    for (ModelFile& f : model.files) {
        SCOPED_TRACE(f.path);
        if (!f.headerOnDisk) {
            EXPECT_FALSE(std::filesystem::exists(f.path)) << "a file without its header";
            continue;
        }
        expected.insert(f.path);
        ASSERT_EQ(std::filesystem::file_size(f.path), HistoryHeaderSize + f.onDisk * f.recordSize);
        if (whole || !f.checkedHeader) {
            f.checkedHeader = false;
            f.checkedRecords = 0;
        }
        const std::size_t from = f.checkedHeader ? HistoryHeaderSize + f.checkedRecords * f.recordSize : 0;
        std::string bytes = f.checkedHeader ? std::string() : f.header;
        for (std::size_t r = f.checkedRecords; r < f.onDisk; ++r)
            bytes += f.records[r];
        ASSERT_TRUE(readFileBytesFrom(f.path, from) == bytes) << "bytes from " << from;
        f.checkedHeader = true;
        f.checkedRecords = f.onDisk;
    }
    EXPECT_EQ(regularFilesUnder(model.baseDir), expected) << "no other file, nor an unfinished one";
}

void expectRecorderAsModelled(const HistoryRecorder& recorder, ModelRecorder& model)
{
    expectFilesAsModelled(model, false);
    EXPECT_EQ(recorder.waitingBytes(), model.waitingBytes());
    EXPECT_EQ(recorder.upToDate(), model.waitingBytes() == 0 && !model.period().givenUp);
    EXPECT_EQ(recorder.recordsLost(), model.lost);
    std::size_t onDisk = 0, waiting = 0;
    for (const ModelFile& f : model.files) {
        onDisk += f.onDisk;
        waiting += f.records.size() - f.onDisk;
    }
    EXPECT_EQ(onDisk + waiting + model.lostRecords, model.handed) << "every record handed over, once";
}

// A room for the disk: none, or one at the edges the files have: nothing,
// inside the header, at its end, inside a record or at its end.
off_t randomRoom(std::mt19937& random, const ModelRecorder& model)
{
    std::size_t records = 0, recordSize = 0;
    for (const ModelFile& f : model.files) {
        records = std::max(records, f.records.size());
        recordSize = std::max(recordSize, f.recordSize);
    }
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0: return FullDisk::NoLimit;
    case 1: return 0;
    case 2: return std::uniform_int_distribution<off_t>(1, HistoryHeaderSize - 1)(random);
    case 3: return HistoryHeaderSize;
    default: {
        const auto k = std::uniform_int_distribution<std::size_t>(0, records + 3)(random);
        const auto part = recordSize ? std::uniform_int_distribution<std::size_t>(0, recordSize - 1)(random) : 0;
        return off_t(HistoryHeaderSize + k * recordSize + part);
    }
    }
}

// Room for m headers and k records of the plant, or the station's own bound.
std::size_t randomBound(std::mt19937& random, int channels)
{
    if (std::uniform_int_distribution<int>(0, 5)(random) == 0)
        return WaitingBytesBound;
    return std::uniform_int_distribution<std::size_t>(0, 3)(random) * HistoryHeaderSize
        + std::uniform_int_distribution<std::size_t>(0, 40)(random) * historyRecordSize(channels);
}

// The values of every channel in global order, as the record's bytes.
std::string recordOf(const DeviceTable& devices)
{
    std::string bytes;
    forEachChannel(devices.MeterRecords, devices.MeterCount, [&](int slot, int channel, int) {
        bytes.append(reinterpret_cast<const char*>(&devices.MeterRecords[slot].ChannelValues[channel]), sizeof(float));
    });
    return bytes;
}

TEST(HistoryRecorderModel, FilesAndWhatWaitsHoldEveryRecordHandedOver)
{
    FullDisk disk;
    disk.free();
    runRandomPlants(6, [&](std::mt19937& random, DeviceTable& devices, const std::string& baseDir) {
        ModelRecorder model;
        model.baseDir = baseDir;
        model.disk = &disk;
        auto recorder = std::make_unique<HistoryRecorder>();
        // Each step in a second of its own, so that no two files share a name.
        const TDateTime day = EncodeDateTime(2018, 10, 18, 0, 0, 0);
        int second = 0;
        auto startPeriod = [&] {
            SCOPED_TRACE("period at second " + std::to_string(second));
            changePlantBetweenPeriods(random, devices);
            const TDateTime start = day + (second + 0.25) / SecondsPerDay;
            auto header = makeHistoryHeader(start, devices.MeterRecords[0].PreRecordTime, devices.MeterRecords,
                                            devices.MeterCount);
            const std::string path = recordPeriodPaths(model.baseDir, start).historyPath;
            model.bound = recorder->MaxWaitingBytes = randomBound(random, header->ChannelCount);
            model.start(path, *header);
            recorder->start(model.baseDir, path, std::move(header));
            expectRecorderAsModelled(*recorder, model);
        };

        disk.setRoom(chance(random, 50) ? FullDisk::NoLimit : randomRoom(random, model));
        startPeriod();
        for (int step = 0; step < 80 && !testing::Test::HasFatalFailure(); ++step) {
            second += chance(random, 5) ? std::uniform_int_distribution<int>(2, 20)(random) : 1;
            if (chance(random, 25))
                disk.setRoom(randomRoom(random, model));
            if (chance(random, 8)) {
                startPeriod();
                continue;
            }
            SCOPED_TRACE("tick at second " + std::to_string(second));
            changeReadings(random, devices);
            const TDateTime now = day + (second + 0.5) / SecondsPerDay;
            const std::string row = recordOf(devices);
            model.tick(now, row);
            recorder->recordIfDue(now, reinterpret_cast<const float*>(row.data()), int(row.size() / sizeof(float)));
            expectRecorderAsModelled(*recorder, model);
        }
        // The station ends: a last try at what waits.
        disk.setRoom(randomRoom(random, model));
        model.writeAll();
        recorder.reset();
        expectFilesAsModelled(model, true);
        disk.free();
    });
}

}  // namespace
