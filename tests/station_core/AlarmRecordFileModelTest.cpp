// The alarm-record file against a plain model of what it must do, fed with
// the alarm rows the one-second cycle keeps, as the station feeds it:
// random plants whose readings and alarm flags change every tick, a disk
// that fills and frees at random ticks, and new recording periods begun
// while it is full and while it is not. After every step each file, read
// back from the disk, holds every row that fits, as last handed over, and
// the rows it lacks are what waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "shared/ChannelOrder.h"
#include "station/core/AlarmRecordFile.h"
#include "station/core/AlarmRecordRows.h"
#include "station/core/HistoryRecorder.h"
#include "support/AlarmRecordBytes.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/RandomPlant.h"

namespace {

constexpr std::size_t RowSize = 150;

// One alarm-record file as it must stand: the rows handed over for it, the
// rows the disk holds, and which rows wait.
struct ModelFile {
    std::string path;
    std::vector<std::string> rows;  // each as last handed over
    std::set<int> waiting;          // rows whose last version is not on the disk
    bool made = false;              // the file is under its name
    std::vector<std::string> disk;  // the rows on the disk, while made

    void hand(int r, const std::string& bytes)
    {
        if (std::size_t(r) >= rows.size())
            rows.resize(std::size_t(r) + 1);
        rows[std::size_t(r)] = bytes;
        waiting.insert(r);
    }

    // The file appears only with every row; once there, it takes each row
    // that fits in the room, in order and without a gap.
    void write(const FullDisk& fullDisk)
    {
        if (waiting.empty())
            return;
        if (!made) {
            if (fullDisk.fits(rows.size() * RowSize)) {
                made = true;
                disk = rows;
                waiting.clear();
            }
            return;
        }
        while (!waiting.empty() && fullDisk.fits((std::size_t(*waiting.begin()) + 1) * RowSize)) {
            const std::size_t r = std::size_t(*waiting.begin());
            ASSERT_LE(r, disk.size()) << "a gap";
            if (r == disk.size())
                disk.push_back(rows[r]);
            else
                disk[r] = rows[r];
            waiting.erase(waiting.begin());
        }
    }

    // Whether bytes read back are the rows on the disk.
    bool isOnDisk(const std::string& bytes) const
    {
        if (bytes.size() != disk.size() * RowSize)
            return false;
        for (std::size_t r = 0; r < disk.size(); ++r)
            if (bytes.compare(r * RowSize, RowSize, disk[r]) != 0)
                return false;
        return true;
    }
};

// Every file of the run, oldest first, the last being the period's own.
struct ModelRecordFile {
    std::string baseDir;
    std::vector<ModelFile> files;
    const FullDisk* disk = nullptr;

    void writeAll()
    {
        for (ModelFile& f : files)
            f.write(*disk);
    }

    void create(const std::string& path)
    {
        writeAll();
        files.push_back({path, {}, {}, false, {}});
    }

    void writeRow(int r, const std::string& bytes)
    {
        files.back().hand(r, bytes);
        writeAll();
    }

    std::size_t waitingRows() const
    {
        std::size_t rows = 0;
        for (const ModelFile& f : files)
            rows += f.waiting.size();
        return rows;
    }

    std::size_t largestOnDisk() const
    {
        std::size_t rows = 0;
        for (const ModelFile& f : files)
            rows = std::max(rows, f.made ? f.disk.size() : 0);
        return rows;
    }
};

void expectAsModelled(const AlarmRecordFile& file, const ModelRecordFile& model)
{
    std::set<std::string> made;
    for (const ModelFile& f : model.files) {
        SCOPED_TRACE(f.path);
        if (!f.made) {
            EXPECT_FALSE(std::filesystem::exists(f.path)) << "a file without every row";
            continue;
        }
        made.insert(f.path);
        const std::string bytes = readFileBytes(f.path);
        ASSERT_EQ(bytes.size(), f.disk.size() * RowSize);
        ASSERT_TRUE(f.isOnDisk(bytes));
    }
    EXPECT_EQ(regularFilesUnder(model.baseDir), made) << "no other file, nor an unfinished one";
    EXPECT_EQ(file.waitingRows(), model.waitingRows());
    EXPECT_EQ(file.upToDate(), model.waitingRows() == 0);
}

// A room for the disk: none, or one at the edges the files have: nothing,
// inside the heading row, at the end of a row, or inside a row that no file
// holds yet. A room never cuts a row a file holds: a real disk that is full
// still lets a file be written over where it has its blocks.
off_t randomRoom(std::mt19937& random, const ModelRecordFile& model)
{
    const std::size_t largest = model.largestOnDisk();
    std::size_t rows = largest;
    for (const ModelFile& f : model.files)
        rows = std::max(rows, f.rows.size());
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
    case 0: return FullDisk::NoLimit;
    case 1: return 0;
    case 2:
        return largest == 0 ? std::uniform_int_distribution<off_t>(1, RowSize - 1)(random) : off_t(largest * RowSize);
    case 3: return off_t(std::uniform_int_distribution<std::size_t>(0, rows + 3)(random) * RowSize);
    default:
        return off_t(std::uniform_int_distribution<std::size_t>(largest, std::max(largest, rows) + 3)(random) * RowSize
                     + std::uniform_int_distribution<std::size_t>(1, RowSize - 1)(random));
    }
}

TEST(AlarmRecordFileModel, FilesAndWhatWaitsHoldEveryRowHandedOver)
{
    FullDisk disk;
    disk.free();
    runRandomPlants(5, [&](std::mt19937& random, DeviceTable& devices, const std::string& baseDir) {
        AlarmRecordRows rows;
        ModelRecordFile model;
        model.baseDir = baseDir;
        model.disk = &disk;
        auto file = std::make_unique<AlarmRecordFile>();
        const TDateTime day = EncodeDateTime(2018, 10, 18, 0, 0, 0);
        int second = 0;
        // The rows that opened or changed, to the file as the station hands them.
        auto writeChangedRows = [&] {
            for (int r : rows.changedRows()) {
                file->writeRow(r, rows.cells(r));
                model.writeRow(r, alarmRecordBytes(rows.cells(r)));
            }
            file->writeMissedRows();
            model.writeAll();
            rows.forgetChanges();
        };
        auto startPeriod = [&] {
            SCOPED_TRACE("period at second " + std::to_string(second));
            changePlantBetweenPeriods(random, devices);
            rows.startPeriod();
            const std::string path = recordPeriodPaths(model.baseDir, day + (second + 0.25) / SecondsPerDay).alarmPath;
            model.create(path);
            file->create(path);
            writeChangedRows();
            expectAsModelled(*file, model);
        };

        disk.setRoom(chance(random, 50) ? FullDisk::NoLimit : randomRoom(random, model));
        startPeriod();
        for (int step = 0; step < 40 && !testing::Test::HasFatalFailure(); ++step) {
            ++second;
            if (chance(random, 25))
                disk.setRoom(randomRoom(random, model));
            if (chance(random, 8)) {
                startPeriod();
                continue;
            }
            SCOPED_TRACE("tick at second " + std::to_string(second));
            changeReadings(random, devices);
            const QString time = FormatDateTime("YY-MM-DD HH:NN:SS", day + (second + 0.5) / SecondsPerDay);
            forEachChannel(devices.MeterRecords, devices.MeterCount,
                           [&](int k, int j, int) { rows.UpdateAlarmRecords(devices.MeterRecords[k], k, j, time); });
            writeChangedRows();
            expectAsModelled(*file, model);
        }
        // The station ends: a last try at what waits.
        disk.setRoom(randomRoom(random, model));
        model.writeAll();
        file.reset();
        for (const ModelFile& f : model.files) {
            if (f.made) {
                EXPECT_TRUE(f.isOnDisk(readFileBytes(f.path))) << f.path;
            }
        }
        disk.free();
    });
}

}  // namespace
