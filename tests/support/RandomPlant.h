#pragma once
// Random plants for the model tests of the stores that keep state from tick
// to tick: device tables of every size and shape the station can hold, and
// readings that change from tick to tick. Every draw comes from one
// generator, so a seed makes the same plant again.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "shared/DeviceTable.h"

// The seed of a model test: NORVIK_MODEL_SEED when set, to run a failing
// seed again, else a new one each run.
unsigned modelSeed();
// What a model test puts in its trace, so that a failure names its seed.
std::string modelSeedTrace(unsigned seed);

// A model test's runs: count random plants (makeRandomPlant), each with a
// fresh base folder, drawn from one generator of the test's seed, which a
// failure names. Stops at the first plant that fails.
void runRandomPlants(
    int count, const std::function<void(std::mt19937& random, DeviceTable& devices, const std::string& baseDir)>& run);

// True percent times in a hundred.
bool chance(std::mt19937& random, int percent);

// lo or hi a quarter of the time each, else anything between: the ends of a
// range are where the faults hide.
int edgyBetween(std::mt19937& random, int lo, int hi);

// A text of 0 up to size bytes (a full field has no NUL): ASCII letters and
// digits, GBK Chinese characters (never cut in two), and characters no file
// name may hold.
void fillRandomName(std::mt19937& random, char* field, std::size_t size);

// 1 to maxDevices devices of 1 to 48 channels, with random names, log
// intervals 0 to 5, on any port; every run-time field zero.
void makeRandomPlant(std::mt19937& random, DeviceTable& devices, int maxDevices = MaxMeters);

// The devices of the slots in use moved to other slots, as the editor moves
// them: their stored parts change places, the run-time parts stay.
void reorderSlots(std::mt19937& random, DeviceTable& devices);

// The plant a new recording period begins with, after configuration mode:
// a new one half of the time, else the same devices in other slots or as
// they were.
void changePlantBetweenPeriods(std::mt19937& random, DeviceTable& devices);

// New readings for a tick: values, alarm flags and online flags, each
// changing now and then, as a plant's do.
void changeReadings(std::mt19937& random, DeviceTable& devices);
