#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <vector>

#include "station/core/HistoryRecorder.h"
#include "support/DeviceSlots.h"
#include "support/Eventually.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"

namespace {

const char Boiler1[] = "\xb9\xf8\xc2\xaf"
                       "1";                     // 锅炉1 in GBK
const char Temperature[] = "\xce\xc2\xb6\xc8";  // 温度
const char Pressure[] = "\xd1\xb9\xc1\xa6";     // 压力

struct Devices {
    MeterRecord meters[MaxMeters];
    std::int32_t count = 0;

    MeterRecord& add(const QString& name, const QStringList& channels)
    {
        return appendDevice(meters, count, namedDevice(name, channels));
    }
};

std::string header(double start, std::int32_t interval, std::vector<std::string> names)
{
    std::string bytes(HistoryHeaderSize, '\0');
    put(bytes, 0, start);
    put(bytes, 8, interval);
    put(bytes, 12, static_cast<std::int32_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        bytes.replace(20 + i * 80, names[i].size(), names[i]);
    return bytes;
}

std::string floats(std::vector<float> values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
}

// The write calls this thread has made so far.
long writeCalls()
{
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:")
            return value;
    return -1;
}

std::string headerOf(const std::string& path)
{
    return readFileBytes(path).substr(0, HistoryHeaderSize);
}

// The whole records after the header.
std::vector<float> recordsOf(const std::string& path, int count)
{
    const std::string bytes = readFileBytes(path);
    std::vector<float> values(historyRecordCount(bytes.size(), count) * std::size_t(count));
    std::memcpy(values.data(), bytes.data() + HistoryHeaderSize, values.size() * sizeof(float));
    return values;
}

// Every file of a folder with its size; one that goes while it is listed
// is left out.
std::map<std::string, std::uintmax_t> entriesOf(const std::string& folder)
{
    std::map<std::string, std::uintmax_t> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::error_code gone;
        const std::uintmax_t size = std::filesystem::file_size(entry.path(), gone);
        if (!gone)
            entries[entry.path().filename().string()] = size;
    }
    return entries;
}

// A process that makes one history file after another in a folder until it
// is killed, at the latest as the object ends.
class FileMaker {
public:
    FileMaker(const std::string& folder, const std::string& prefix, const HistoryFileHeader& header) : pid_(::fork())
    {
        if (pid_ != 0)
            return;
        for (int n = 0;; ++n)
            writeHistoryHeader(folder + "/" + prefix + std::to_string(n) + ".nx", header);
    }
    ~FileMaker() { kill(); }
    FileMaker(const FileMaker&) = delete;
    FileMaker& operator=(const FileMaker&) = delete;

    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_;
};

std::vector<float> counting(int from, int to)
{
    std::vector<float> values(std::size_t(to - from + 1));
    std::iota(values.begin(), values.end(), float(from));
    return values;
}

// Tick n of a period begun at start, half a second past its second n, off
// the whole seconds as real ticks are, for a plant of one channel reading
// value.
void tickOneChannel(HistoryRecorder& recorder, double start, double n, float value)
{
    const float row[] = {value};
    recorder.recordIfDue(start + (n + 0.5) / SecondsPerDay, row, 1);
}

class HistoryFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path = dir.filePath("18日09时05分03秒.nx").toStdString();
    Devices devices;
};

TEST(RecordPeriodPaths, MonthFolderAndDayAndTimeName)
{
    const RecordPeriodPaths morning = recordPeriodPaths("/base", EncodeDateTime(2018, 10, 18, 9, 5, 3));
    EXPECT_EQ(morning.monthFolder, "/base/18年10月");
    EXPECT_EQ(morning.historyPath, "/base/18年10月/18日09时05分03秒.nx");
    EXPECT_EQ(morning.alarmPath, "/base/18年10月/18日09时05分03秒.xls");
    EXPECT_EQ(recordPeriodPaths("/base", EncodeDateTime(2009, 1, 2, 21, 7, 59)).historyPath,
              "/base/09年01月/02日21时07分59秒.nx");
}

TEST_F(HistoryFileTest, HeaderNamesEveryChannelInGlobalOrderThenZeros)
{
    devices.add("锅炉1", {"温度", "压力"}).PreRecordTime = 5;
    devices.add("D2", {"CH1"}).PreRecordTime = 60;  // only slot 0's interval counts, passed in by the caller

    auto h = makeHistoryHeader(43391.378506944, 5, devices.meters, devices.count);
    ASSERT_TRUE(writeHistoryHeader(path, *h));

    const std::string expected =
        header(43391.378506944, 5, {std::string(Boiler1) + Temperature, std::string(Boiler1) + Pressure, "D2CH1"});
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(HistoryFileTest, OverlongNamesAreCutToLeaveTheirNul)
{
    MeterRecord& m = devices.add("", {""});
    std::memset(m.MeterName, 'M', sizeof m.MeterName);  // no NUL at all
    std::memset(m.Channels[0].ChannelName, 'C', sizeof m.Channels[0].ChannelName);

    auto h = makeHistoryHeader(0, 1, devices.meters, devices.count);
    const std::string entry(h->ChannelNames[0], HistoryNameSize);
    EXPECT_EQ(entry, std::string(40, 'M') + std::string(39, 'C') + '\0');
}

TEST_F(HistoryFileTest, NoDevicesLeavesTheFileAtItsHeader)
{
    HistoryRecorder recorder;
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(100.0, 1, devices.meters, 0));
    for (int tick = 1; tick <= 3; ++tick)
        recorder.recordIfDue(100.0 + tick / SecondsPerDay, nullptr, 0);

    EXPECT_EQ(readFileBytes(path), header(100.0, 1, {}));
}

TEST_F(HistoryFileTest, RecordIsWrittenOverAPartialOneAndNeverIntoAFileWithoutHeader)
{
    devices.add("D1", {"A", "B"});
    ASSERT_TRUE(writeHistoryHeader(path, *makeHistoryHeader(0, 1, devices.meters, devices.count)));
    const std::string withHeader = readFileBytes(path);

    // A full disk cut the second record short.
    writeFileBytes(path, withHeader + floats({1, 2}) + "\x11\x22\x33");
    const float row[] = {3, 4};
    ASSERT_EQ(appendHistoryRecords(path, row, 2, 1), 1u);
    EXPECT_EQ(readFileBytes(path), withHeader + floats({1, 2, 3, 4}));

    const std::string missing = dir.filePath("gone.nx").toStdString();
    EXPECT_EQ(appendHistoryRecords(missing, row, 2, 1), 0u);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(HistoryFileTest, RecordsWaitUntilTheFolderCanBeMade)
{
    devices.add("D1", {"A"});
    const std::filesystem::path folder = dir.filePath("18年10月").toStdString();
    const std::string inFolder = (folder / "18日09时05分03秒.nx").string();
    const double start = 1000.0;
    writeFileBytes(folder.string(), "");  // the month folder cannot be made, as on a full disk

    HistoryRecorder recorder;
    recorder.start(dir.path().toStdString(), inFolder, makeHistoryHeader(start, 1, devices.meters, devices.count));
    const float first[] = {1};
    recorder.recordIfDue(start + 1 / SecondsPerDay, first, 1);
    EXPECT_FALSE(recorder.upToDate());
    EXPECT_EQ(recorder.NextHistoryTime, start + 1 / SecondsPerDay) << "record 0 is taken, if not yet written";

    std::filesystem::remove(folder);  // now it can: the recorder makes it
    const float second[] = {2};
    recorder.recordIfDue(start + 2 / SecondsPerDay, second, 1);
    EXPECT_TRUE(recorder.upToDate());
    EXPECT_EQ(readFileBytes(inFolder), header(start, 1, {"D1A"}) + floats({1, 2}));
}

TEST_F(HistoryFileTest, HeaderAndEachRecordGoOutInOneWrite)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' runtime makes write calls of its own";
#endif
    // A kill between two writes would leave a header the readers refuse.
    for (int k = 0; k < MaxMeters; ++k)
        devices.add("D", QStringList(MaxChannels, QStringLiteral("C")));
    const std::vector<float> row(MaxMeters * MaxChannels, 1.5f);

    const long before = writeCalls();
    ASSERT_TRUE(writeHistoryHeader(path, *makeHistoryHeader(0, 1, devices.meters, devices.count)));
    const long afterHeader = writeCalls();
    ASSERT_EQ(appendHistoryRecords(path, row.data(), int(row.size()), 1), 1u);
    const long afterRecord = writeCalls();

    ASSERT_GE(before, 0) << "no write count for this thread";
    EXPECT_EQ(afterHeader - before, 1);
    EXPECT_EQ(afterRecord - afterHeader, 1);
    EXPECT_EQ(std::filesystem::file_size(path), HistoryHeaderSize + row.size() * sizeof(float));
}

// Readers refuse a file whose header is cut, so a file must never be seen
// under its name before its header is whole.
TEST_F(HistoryFileTest, HeaderCutShortByAFullDiskNeverShowsUnderItsName)
{
    devices.add("D1", {"A"});
    const double start = 43391.0;
    for (const off_t room : {off_t(0), off_t(262144), off_t(HistoryHeaderSize - 1)}) {
        SCOPED_TRACE(room);
        std::filesystem::remove(path);
        HistoryRecorder recorder;
        FullDisk disk(room);
        recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
        const float row[] = {1};
        recorder.recordIfDue(start + 1.5 / SecondsPerDay, row, 1);
        EXPECT_TRUE(entriesOf(dir.path().toStdString()).empty()) << "neither the file nor its unfinished header";

        disk.free();
        recorder.recordIfDue(start + 2.5 / SecondsPerDay, row, 1);
        EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}) + floats({1, 1}));
        EXPECT_EQ(entriesOf(dir.path().toStdString()).size(), 1u);
    }
}

// A kill lands wherever the writer happens to be; most of its time goes on
// writing headers.
TEST_F(HistoryFileTest, KillWhileFilesAreCreatedLeavesNoCutHeader)
{
    devices.add("D1", {"A"});
    const auto h = makeHistoryHeader(0, 1, devices.meters, devices.count);
    const std::string folder = dir.path().toStdString();
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        const std::size_t before = entriesOf(folder).size();
        FileMaker maker(folder, std::to_string(run) + "-", *h);
        ASSERT_TRUE(eventually([&] { return entriesOf(folder).size() > before + 1; }, std::chrono::seconds(10),
                               std::chrono::milliseconds(1)));
        maker.kill();
        for (const auto& [name, size] : entriesOf(folder)) {
            if (std::filesystem::path(name).extension() == ".nx") {
                EXPECT_EQ(size, HistoryHeaderSize) << name;
            }
        }
    }
    // What a killed try left behind goes with the next file made.
    ASSERT_TRUE(writeHistoryHeader(folder + "/next.nx", *h));
    for (const auto& entry : entriesOf(folder))
        EXPECT_EQ(std::filesystem::path(entry.first).extension(), ".nx") << entry.first;
}

// A period begun in the second of an earlier one, or at a time the clock
// shows again after it was set back, takes the earlier file's name: the name
// then holds the new period's file alone, whatever the earlier one held.
struct EarlierFileCase {
    const char* name;
    std::vector<std::string> channels;  // of the earlier file's header
    std::size_t headerBytes;            // as much of it as the file holds
};

void PrintTo(const EarlierFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class EarlierFileTest : public HistoryFileTest, public ::testing::WithParamInterface<EarlierFileCase> {};

TEST_P(EarlierFileTest, FileAlreadyUnderTheNameIsReplaced)
{
    const EarlierFileCase& c = GetParam();
    devices.add("D1", {"A"});
    const double start = 43391.0;
    // More records than the new period writes, so none may outlast it.
    writeFileBytes(path,
                   header(start - 0.5 / SecondsPerDay, 1, c.channels).substr(0, c.headerBytes)
                       + (c.headerBytes == HistoryHeaderSize ? floats({7, 7, 7, 7, 7}) : ""));

    HistoryRecorder recorder;
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}));
    for (int n = 1; n <= 3; ++n)
        tickOneChannel(recorder, start, n, float(n));
    EXPECT_EQ(recorder.PeriodHistoryPath(), path);
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}) + floats({1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlierFileTest,
                         ::testing::Values(EarlierFileCase{"SameChannels", {"D1A"}, HistoryHeaderSize},
                                           EarlierFileCase{"OtherChannels", {"D1A", "D1B"}, HistoryHeaderSize},
                                           EarlierFileCase{"HeaderCutShort", {"D1A"}, 262144}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryFileTest, RecordsTakenWhileTheDiskIsFullKeepTheirTimes)
{
    devices.add("D1", {"A"});
    const double start = 43391.0;
    HistoryRecorder recorder;
    FullDisk disk;  // full from the start of the period until second 30
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    // Each tick records its own number: record k must hold k + 1.
    auto tick = [&](int n) { tickOneChannel(recorder, start, n, float(n)); };
    for (int n = 1; n <= 30; ++n)
        tick(n);
    EXPECT_EQ(readFileBytes(path), "");
    disk.free();
    tick(31);
    EXPECT_EQ(headerOf(path), header(start, 1, {"D1A"}));
    EXPECT_EQ(recordsOf(path, 1), counting(1, 31));

    disk.fill(HistoryHeaderSize + 33 * 4 + 2);  // full in the middle of record 33
    for (int n = 32; n <= 40; ++n)
        tick(n);
    EXPECT_EQ(recordsOf(path, 1), counting(1, 33));
    disk.free();
    tick(41);
    EXPECT_EQ(recordsOf(path, 1), counting(1, 41));
    EXPECT_EQ(std::filesystem::file_size(path), HistoryHeaderSize + 41 * 4) << "no partial record";
    EXPECT_FALSE(recorder.recordsLost());
}

// A record the full disk cuts short is taken back off the file, whether a
// tick wrote it or the last try as the station ends: outside a write the
// file holds whole records only.
class RecordCutShortTest : public HistoryFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordCutShortTest, FileEndsOnItsLastWholeRecord)
{
    const bool ending = GetParam();
    devices.add("D1", {"A", "B"});  // records of 8 bytes
    const double start = 43391.0;
    const off_t insideSecondRecord = HistoryHeaderSize + 8 + 5;
    FullDisk disk;  // outlives the recorder, whose last try then meets it full
    disk.free();
    {
        HistoryRecorder recorder;
        recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
        auto tick = [&](int n) {
            const float row[] = {float(n), float(-n)};
            recorder.recordIfDue(start + (n + 0.5) / SecondsPerDay, row, 2);
        };
        tick(1);
        // Ending: the ticks find no room at all, the last try some.
        disk.fill(ending ? 0 : insideSecondRecord);
        tick(2);
        tick(3);
        EXPECT_EQ(std::filesystem::file_size(path), HistoryHeaderSize + 8);
        disk.fill(insideSecondRecord);
    }
    EXPECT_EQ(std::filesystem::file_size(path), HistoryHeaderSize + 8);
    EXPECT_TRUE(readFileBytes(path) == header(start, 1, {"D1A", "D1B"}) + floats({1, -1}));
}

INSTANTIATE_TEST_SUITE_P(Writes, RecordCutShortTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "LastTry" : "Tick"); });

TEST_F(HistoryFileTest, NewPeriodFirstWritesWhatTheLastOneStillLacks)
{
    devices.add("D1", {"A"});
    const double start = 43391.0;
    HistoryRecorder recorder;
    FullDisk disk;
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    for (int n = 1; n <= 2; ++n)
        tickOneChannel(recorder, start, n, float(n));
    disk.free();  // as configuration mode is left

    const std::string next = dir.filePath("next.nx").toStdString();
    recorder.start(dir.path().toStdString(), next, makeHistoryHeader(start + 1, 1, devices.meters, devices.count));
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}) + floats({1, 2}));
    EXPECT_EQ(readFileBytes(next), header(start + 1, 1, {"D1A"}));
}

// A period begun while the disk is still full: each period's records go to
// its own file, the last one's as soon as the disk takes writes again, never
// at the head of the new file, where they would stand for its times.
class NewPeriodOnAFullDiskTest : public HistoryFileTest, public ::testing::WithParamInterface<off_t> {};

TEST_P(NewPeriodOnAFullDiskTest, EachPeriodsRecordsGoToItsOwnFile)
{
    const off_t room = GetParam();
    const bool headerFits = room >= off_t(HistoryHeaderSize);
    devices.add("D1", {"A"});
    const double start = 43391.0, nextStart = start + 10 / SecondsPerDay;
    const std::string next = dir.filePath("next.nx").toStdString();
    HistoryRecorder recorder;
    FullDisk disk(room);
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    for (int n = 1; n <= 3; ++n)
        tickOneChannel(recorder, start, n, float(n));
    recorder.start(dir.path().toStdString(), next, makeHistoryHeader(nextStart, 1, devices.meters, devices.count));
    for (int n = 1; n <= 2; ++n)
        tickOneChannel(recorder, nextStart, n, float(10 + n));
    EXPECT_EQ(readFileBytes(path), headerFits ? header(start, 1, {"D1A"}) + floats({1}) : "");
    EXPECT_EQ(readFileBytes(next), headerFits ? header(nextStart, 1, {"D1A"}) + floats({11}) : "");
    EXPECT_FALSE(recorder.upToDate());
    EXPECT_EQ(recorder.waitingBytes(), (headerFits ? 0 : 2 * HistoryHeaderSize) + (headerFits ? 3 : 5) * sizeof(float));

    disk.free();
    tickOneChannel(recorder, nextStart, 3, 13);
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}) + floats({1, 2, 3}));
    EXPECT_EQ(readFileBytes(next), header(nextStart, 1, {"D1A"}) + floats({11, 12, 13}));
    EXPECT_TRUE(recorder.upToDate());
    EXPECT_EQ(recorder.waitingBytes(), 0u);
    EXPECT_FALSE(recorder.recordsLost());
}

INSTANTIATE_TEST_SUITE_P(Rooms, NewPeriodOnAFullDiskTest,
                         ::testing::Values(off_t(0), off_t(HistoryHeaderSize + sizeof(float))),
                         [](const auto& info) { return std::string(info.param ? "HeaderAndOneRecord" : "None"); });

// A period begun in the second of the last one takes its file's name, and
// its file replaces the last one's: the records that one still lacked never
// land in the new file.
TEST_F(HistoryFileTest, NewPeriodUnderTheLastOnesNameTakesNoneOfItsRecords)
{
    devices.add("D1", {"A"});
    const double start = 43391.0, sameSecond = start + 0.5 / SecondsPerDay;
    HistoryRecorder recorder;
    FullDisk disk(HistoryHeaderSize + sizeof(float));
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    for (int n = 1; n <= 3; ++n)
        tickOneChannel(recorder, start, n, float(n));
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(sameSecond, 1, devices.meters, devices.count));
    disk.free();
    tickOneChannel(recorder, sameSecond, 0.5, 11);
    EXPECT_EQ(readFileBytes(path), header(sameSecond, 1, {"D1A"}) + floats({11}));
    EXPECT_TRUE(recorder.upToDate());
}

// What the last period's file still lacks counts against the bound with the
// new period's: a loss is told only once both together pass it.
TEST_F(HistoryFileTest, LastPeriodsRecordsCountAgainstTheBoundWithTheNewOnes)
{
    devices.add("D1", {"A"});
    const double start = 43391.0, nextStart = start + 10 / SecondsPerDay;
    const std::string base = dir.path().toStdString();
    HistoryRecorder recorder;
    recorder.MaxWaitingBytes = 2 * HistoryHeaderSize + 4 * sizeof(float);
    FullDisk disk;
    recorder.start(base, path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    for (int n = 1; n <= 2; ++n)
        tickOneChannel(recorder, start, n, float(n));
    recorder.start(base, base + "/next.nx", makeHistoryHeader(nextStart, 1, devices.meters, devices.count));
    for (int n = 1; n <= 3; ++n) {
        tickOneChannel(recorder, nextStart, n, float(10 + n));
        EXPECT_EQ(recorder.recordsLost(), n == 3) << "two headers and four records fit, a fifth does not: " << n;
    }
    EXPECT_EQ(recorder.waitingBytes(), HistoryHeaderSize + 2 * sizeof(float)) << "the new period's went";

    disk.free();
    tickOneChannel(recorder, nextStart, 4, 14);
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}) + floats({1, 2}));
    EXPECT_FALSE(std::filesystem::exists(base + "/next.nx")) << "given up before its header was on it";
    EXPECT_TRUE(recorder.recordsLost());
}

// A new period whose header the bound cannot hold beside what earlier
// periods' files still lack begins as given up, and says so: its file
// begins anew once the disk takes writes again.
TEST_F(HistoryFileTest, NewPeriodsHeaderPastTheBoundIsToldAndBegunAnew)
{
    devices.add("D1", {"A"});
    const std::string base = dir.path().toStdString();
    const double start = EncodeDateTime(2018, 10, 18, 9, 5, 3), nextStart = start + 10 / SecondsPerDay;
    HistoryRecorder recorder;
    recorder.MaxWaitingBytes = 2 * HistoryHeaderSize - 1;  // one header waits, not two
    FullDisk disk;
    recorder.start(base, path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    EXPECT_FALSE(recorder.recordsLost());
    const std::string next = recordPeriodPaths(base, nextStart).historyPath;
    recorder.start(base, next, makeHistoryHeader(nextStart, 1, devices.meters, devices.count));
    EXPECT_TRUE(recorder.recordsLost());
    EXPECT_EQ(recorder.waitingBytes(), HistoryHeaderSize) << "the last period's header alone";

    disk.free();
    tickOneChannel(recorder, nextStart, 1, 1);
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}));
    EXPECT_FALSE(std::filesystem::exists(next));
    const double begun = nextStart + 1.5 / SecondsPerDay;
    EXPECT_EQ(recorder.PeriodHistoryPath(), recordPeriodPaths(base, begun).historyPath);
    EXPECT_EQ(readFileBytes(recorder.PeriodHistoryPath()), header(begun, 1, {"D1A"}));
}

TEST_F(HistoryFileTest, StationEndingWritesWhatThePeriodStillLacks)
{
    devices.add("D1", {"A"});
    const double start = 43391.0;
    {
        HistoryRecorder recorder;
        FullDisk disk;
        recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
        const float row[] = {1};
        recorder.recordIfDue(start + 1.5 / SecondsPerDay, row, 1);
        disk.free();  // during configuration mode, which the operator then closes
    }
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}) + floats({1}));
}

TEST_F(HistoryFileTest, RecordsBeyondTheMemoryBoundBeginANewFileOnceTheDiskIsBack)
{
    devices.add("D1", {"A"});
    const std::string base = dir.path().toStdString();
    const double start = EncodeDateTime(2018, 10, 18, 9, 5, 3);
    std::filesystem::create_directory(base + "/18年10月");
    const std::string first = base + "/18年10月/18日09时05分03秒.nx";
    HistoryRecorder recorder;
    recorder.MaxWaitingBytes = HistoryHeaderSize + 3 * sizeof(float);  // the header and three records wait at most
    auto tick = [&](int n) { tickOneChannel(recorder, start, n, float(n)); };

    FullDisk disk;
    recorder.start(base, first, makeHistoryHeader(start, 1, devices.meters, devices.count));
    for (int n = 1; n <= 5; ++n)
        tick(n);  // the fourth record is one too many
    disk.free();
    for (int n = 6; n <= 8; ++n)
        tick(n);

    EXPECT_FALSE(std::filesystem::exists(first)) << "the given-up file never had its header";
    const std::string second = base + "/18年10月/18日09时05分09秒.nx";
    EXPECT_EQ(recorder.PeriodHistoryPath(), second);
    EXPECT_EQ(headerOf(second), header(start + 6.5 / SecondsPerDay, 1, {"D1A"}));
    EXPECT_EQ(recordsOf(second, 1), (std::vector<float>{7, 8}));
    EXPECT_FALSE(std::filesystem::exists(base + "/18年10月/18日09时05分08秒.nx")) << "a refused try leaves no file";
    EXPECT_TRUE(recorder.recordsLost());

    recorder.start(base, base + "/next.nx", makeHistoryHeader(start + 1, 1, devices.meters, devices.count));
    EXPECT_FALSE(recorder.recordsLost()) << "told until the next period begins";
}

// The tick in which the disk takes writes again, what waits goes to the
// file before the tick's record is counted against the bound: the bound
// was reached, never passed, and nothing is lost.
TEST_F(HistoryFileTest, DiskTakingWritesAgainMakesRoomBeforeTheRecordCounts)
{
    devices.add("D1", {"A"});
    const double start = 43391.0;
    HistoryRecorder recorder;
    recorder.MaxWaitingBytes = HistoryHeaderSize + 3 * sizeof(float);
    auto tick = [&](int n) { tickOneChannel(recorder, start, n, float(n)); };
    FullDisk disk;
    recorder.start(dir.path().toStdString(), path, makeHistoryHeader(start, 1, devices.meters, devices.count));
    for (int n = 1; n <= 3; ++n)
        tick(n);
    EXPECT_EQ(recorder.waitingBytes(), recorder.MaxWaitingBytes);
    disk.free();
    tick(4);
    EXPECT_EQ(readFileBytes(path), header(start, 1, {"D1A"}) + floats({1, 2, 3, 4}));
    EXPECT_FALSE(recorder.recordsLost());
    EXPECT_TRUE(recorder.upToDate());
}

// Ticks at the given seconds after the start of the period, off the whole
// seconds as real ticks are; each tick's row holds the tick's own number, so
// the file shows which ticks wrote records.
struct TimingCase {
    const char* name;
    std::int32_t interval;
    std::vector<double> tickSeconds;
    std::vector<float> recordedTicks;
};

class HistoryTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(HistoryTimingTest, OneDueRecordPerTickAtMost)
{
    const TimingCase& c = GetParam();
    QTemporaryDir dir;
    const std::string path = dir.filePath("h.nx").toStdString();
    Devices devices;
    devices.add("D1", {"A"}).PreRecordTime = c.interval;
    const double start = 43391.0;

    HistoryRecorder recorder;
    auto h = makeHistoryHeader(start, c.interval, devices.meters, devices.count);
    const std::string expectedHeader(reinterpret_cast<const char*>(h.get()), HistoryHeaderSize);
    recorder.start(dir.path().toStdString(), path, std::move(h));
    for (std::size_t tick = 0; tick < c.tickSeconds.size(); ++tick) {
        const float row[] = {static_cast<float>(tick + 1)};
        recorder.recordIfDue(start + c.tickSeconds[tick] / SecondsPerDay, row, 1);
    }

    EXPECT_EQ(readFileBytes(path), expectedHeader + floats(c.recordedTicks));
}

// Ticks half a second after each whole second from..to.
std::vector<double> ticks(int from, int to, std::vector<double> before = {})
{
    for (int t = from; t <= to; ++t)
        before.push_back(t + 0.5);
    return before;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryTimingTest,
    ::testing::Values(
        TimingCase{"EveryTick", 1, ticks(1, 3), {1, 2, 3}}, TimingCase{"NotAtTheStartItself", 1, {0, 1}, {2}},
        TimingCase{"EveryTenthTick", 10, ticks(1, 25), {1, 10, 20}},
        // The six records due at 10..60 during the stall come one per tick
        // after it, then the one due at 70, then one every ten ticks.
        TimingCase{"StallOfSixtySeconds", 10, ticks(65, 82, ticks(1, 5)), {1, 6, 7, 8, 9, 10, 11, 12, 21}},
        TimingCase{"ClockSetBack", 5, {1.5, 2.5, -100, -50, 4.5, 5.5}, {1, 6}},
        TimingCase{"ClockSetForward", 5, ticks(30, 37, {1.5}), {1, 2, 3, 4, 5, 6, 7, 8}},
        TimingCase{"IntervalZero", 0, ticks(1, 20), {}}, TimingCase{"NegativeInterval", -5, ticks(1, 20), {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
