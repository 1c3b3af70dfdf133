// The device log lines of random plants, on a disk that fills and frees at
// random ticks, against a plain model: each file must hold its heading and
// the lines handed over for it, in order and once, but for those that wait;
// what waits is counted exactly; a line is lost only where keeping it would
// have taken what waits past the bound.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "station/core/MeterLogKeeper.h"
#include "station/core/MonitoringCycle.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/RandomPlant.h"

namespace {

// What must become of the lines handed over, file by file.
class LogLinesModel {
public:
    explicit LogLinesModel(std::size_t bound) : bound_(bound) {}

    // Keeps the line, or loses it if it does not fit within the bound.
    void handOver(const DueMeterLogLine& due)
    {
        File& file = files_[due.path];
        if (file.kept.empty())
            file.heading = due.heading;
        const bool waits = file.onDisk < file.kept.size();
        const std::size_t cost = due.line.size() + (waits ? 0 : due.path.size() + due.heading.size());
        if (waitingBytes() + cost > bound_) {
            lost = true;
            return;
        }
        file.kept.push_back(due.line);
    }

    // Reads back what each file holds: its heading and a prefix of its kept
    // lines, else the test fails.
    void readDisk()
    {
        for (auto& [path, file] : files_) {
            const std::string bytes = readFileBytes(path);
            std::string expected = file.heading;
            file.onDisk = 0;
            while (bytes.size() > expected.size() && file.onDisk < file.kept.size())
                expected += file.kept[file.onDisk++];
            if (!bytes.empty()) {
                EXPECT_EQ(bytes, expected) << path;
            }
        }
    }

    // Of each file with lines that are not on it: its path, its heading and
    // those lines.
    std::size_t waitingBytes() const
    {
        std::size_t bytes = 0;
        for (const auto& [path, file] : files_) {
            if (file.onDisk == file.kept.size())
                continue;
            bytes += path.size() + file.heading.size();
            for (std::size_t n = file.onDisk; n < file.kept.size(); ++n)
                bytes += file.kept[n].size();
        }
        return bytes;
    }

    bool lost = false;

private:
    struct File {
        std::string heading;
        std::vector<std::string> kept;  // the lines not lost, in order
        std::size_t onDisk = 0;         // how many of them the file holds
    };

    std::size_t bound_;
    std::map<std::string, File> files_;
};

// The keeper as the station drives it in a tick, each step checked against
// the model.
void runPlant(std::mt19937& random, DeviceTable& devices, const std::string& base)
{
    MonitoringCycle cycle(devices);
    MeterLogKeeper keeper;
    keeper.MaxWaitingBytes = std::size_t(edgyBetween(random, 0, 1 << 16));
    LogLinesModel model(keeper.MaxWaitingBytes);
    FullDisk disk;
    disk.free();
    // Across noon, so that lines go to new files mid-run.
    TDateTime now = EncodeDateTime(2018, 10, 18, 11, 59, 30);
    const int ticks = edgyBetween(random, 1, 60);
    for (int tick = 1; tick <= ticks + 1; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick) + " of " + std::to_string(devices.MeterCount) + " devices");
        const bool last = tick > ticks;
        if (last)
            disk.free();
        else if (std::uniform_int_distribution<int>(0, 5)(random) == 0)
            disk.fill(edgyBetween(random, 0, 4000));
        else if (std::uniform_int_distribution<int>(0, 5)(random) == 0)
            disk.free();
        if (std::uniform_int_distribution<int>(0, 20)(random) == 0) {
            // A new recording period forgets what was lost in the last one.
            keeper.forgetLostLines();
            model.lost = false;
        }
        changeReadings(random, devices);
        now += 1 / SecondsPerDay;

        keeper.writeWaiting();
        model.readDisk();
        for (const DueMeterLogLine& due : cycle.tick(now, 0, base).meterLogLines) {
            model.handOver(due);
            keeper.add(due.path, due.heading, due.line);
        }
        keeper.writeWaiting();
        model.readDisk();

        ASSERT_EQ(keeper.waitingBytes(), model.waitingBytes());
        ASSERT_EQ(keeper.upToDate(), model.waitingBytes() == 0);
        ASSERT_EQ(keeper.linesLost(), model.lost);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_TRUE(keeper.upToDate()) << "every line kept is on its file once the disk takes writes";
}

TEST(MeterLogKeeperModel, RandomPlantsOnADiskThatFillsAndFrees)
{
    runRandomPlants(8, runPlant);
}

}  // namespace
