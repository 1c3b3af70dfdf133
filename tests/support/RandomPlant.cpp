/*
 * Builds random device tables for the model tests, with every draw taken from one generator so
 * that a seed replays a whole run. runRandomPlants seeds that generator, then for each plant fills
 * a fresh table and passes the generator, the table and a temporary folder to the test body. The
 * helpers below draw values that sit at range ends or make awkward names, and they change a table
 * between periods or ticks. Calling them in a different order changes what a given seed produces.
 */
#include "support/RandomPlant.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

bool chance(std::mt19937& random, int percent)
{
    // Draws 0..99, so percent 0 is never true, 100 is always true, and 20 is true one time in
    // five.
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
}

unsigned modelSeed()
{
    if (const char* seed = std::getenv("NORVIK_MODEL_SEED"))
        return unsigned(std::strtoul(seed, nullptr, 10));
    return std::random_device{}();
}

std::string modelSeedTrace(unsigned seed)
{
    return "seed " + std::to_string(seed) + " (NORVIK_MODEL_SEED=" + std::to_string(seed) + " runs it again)";
}

void runRandomPlants(
    int count, const std::function<void(std::mt19937& random, DeviceTable& devices, const std::string& baseDir)>& run)
{
    const unsigned seed = modelSeed();
    // Set before the loop, so the message of every failure in every plant includes the seed.
    SCOPED_TRACE(modelSeedTrace(seed));
    std::mt19937 random(seed);
    // HasFailure is checked before each plant, so the first failing plant ends the run and is the
    // last plant named in the trace.
    for (int plant = 0; plant < count && !testing::Test::HasFailure(); ++plant) {
        SCOPED_TRACE("plant " + std::to_string(plant));
        // The folder lives for one iteration only and is removed before the next plant is built.
        QTemporaryDir dir;
        auto devices = std::make_unique<DeviceTable>();
        makeRandomPlant(random, *devices);
        run(random, *devices, dir.path().toStdString());
    }
}

int edgyBetween(std::mt19937& random, int lo, int hi)
{
    // Cases 0 and 1 return the ends and cases 2 and 3 draw uniformly, so lo and hi each come a
    // quarter of the time, plus their share of the uniform half.
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0: return lo;
    case 1: return hi;
    default: return std::uniform_int_distribution<int>(lo, hi)(random);
    }
}

void fillRandomName(std::mt19937& random, char* field, std::size_t size)
{
    static const char* const Pieces[] = {
        "A",  "z",        "7",        " ",        "_",        "/",        "..",       "\\",
        "\t", "\xb9\xf8", "\xc2\xaf", "\xce\xc2", "\xb6\xc8", "\xd1\xb9", "\xc1\xa6",  // 锅炉温度压力 in GBK
    };
    // length may equal size, which leaves the field with no terminating NUL; the memset zeroes
    // every byte past length.
    const std::size_t length = std::size_t(edgyBetween(random, 0, int(size)));
    std::memset(field, 0, size);
    for (std::size_t at = 0; at < length;) {
        const char* piece = Pieces[std::uniform_int_distribution<std::size_t>(0, std::size(Pieces) - 1)(random)];
        // A character that would not fit whole gives way to one that does.
        if (at + std::strlen(piece) > length)
            piece = "x";
        std::memcpy(field + at, piece, std::strlen(piece));
        at += std::strlen(piece);
    }
}

void makeRandomPlant(std::mt19937& random, DeviceTable& devices, int maxDevices)
{
    devices.MeterCount = edgyBetween(random, 1, maxDevices);
    for (int k = 0; k < devices.MeterCount; ++k) {
        MeterRecord& meter = devices.MeterRecords[k];
        // Resets the whole record, so its run-time fields start from their defaults; slots past
        // MeterCount keep whatever they held before.
        meter = MeterRecord();
        meter.ChannelNum = std::uint8_t(edgyBetween(random, 1, MaxChannels));
        meter.PreRecordTime = edgyBetween(random, 0, 5);
        meter.CommMod = std::uint8_t(chance(random, 20));
        meter.CommSerial = std::uint8_t(std::uniform_int_distribution<int>(0, MaxComPorts - 1)(random));
        fillRandomName(random, meter.MeterName, sizeof meter.MeterName);
        for (int j = 0; j < meter.ChannelNum; ++j)
            fillRandomName(random, meter.Channels[j].ChannelName, sizeof meter.Channels[j].ChannelName);
    }
}

void reorderSlots(std::mt19937& random, DeviceTable& devices)
{
    // Only the stored configuration of slots 0..MeterCount-1 is shuffled. Each record's run-time
    // part stays in its slot and ends up beside another device's settings.
    std::vector<MeterConfig> stored(std::size_t(devices.MeterCount));
    for (std::size_t k = 0; k < stored.size(); ++k)
        stored[k] = devices.MeterRecords[k].config();
    std::shuffle(stored.begin(), stored.end(), random);
    for (std::size_t k = 0; k < stored.size(); ++k)
        devices.MeterRecords[k].config() = stored[k];
}

void changePlantBetweenPeriods(std::mt19937& random, DeviceTable& devices)
{
    // Cases 0 and 1 build a new plant, which is half of the draws; case 2 shuffles the slots and
    // case 3 leaves the table as it was.
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
    case 1: makeRandomPlant(random, devices); break;
    case 2: reorderSlots(random, devices); break;
    default: break;
    }
}

void changeReadings(std::mt19937& random, DeviceTable& devices)
{
    std::uniform_real_distribution<float> value(-1000, 1000);
    for (int k = 0; k < devices.MeterCount; ++k) {
        MeterRecord& meter = devices.MeterRecords[k];
        if (chance(random, 10))
            meter.Online = meter.Online == 1 ? 0 : 1;
        for (int j = 0; j < meter.ChannelNum; ++j) {
            meter.ChannelValues[j] = value(random);
            // Each of the four alarm flags of a channel flips on its own with a 3 percent chance
            // per tick; a flip maps 1 to 0 and any other value to 1.
            for (auto flags :
                 {&MeterRecord::AlarmLLA, &MeterRecord::AlarmLA, &MeterRecord::AlarmHA, &MeterRecord::AlarmHHA})
                if (chance(random, 3))
                    (meter.*flags)[j] = (meter.*flags)[j] == 1 ? 0 : 1;
        }
    }
}
