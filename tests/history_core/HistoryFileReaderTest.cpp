/*
 * Tests HistoryFileReader on files built by writeHistoryFile and then damaged: open answers Yes,
 * NotHistoryFile or CannotOpen, only whole records are counted, and readRecord fills at most 128
 * values. A randomised run checks that a broken header is either refused or loads exactly
 * recordCount records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "history/core/HistoryFileReader.h"
#include "history/core/HistoryLoads.h"
#include "support/FileBytes.h"
#include "support/HistoryFiles.h"
#include "support/WorkDir.h"

namespace {

using Opened = HistoryFileReader::Opened;

// One change to a good file's bytes and the open result it must give.
struct HeaderCase {
    const char* name;
    void (*damage)(std::string& bytes);
    Opened expected;
};

// Files that are not history files are refused before any header field is
// used; a file wider than the program shows still opens.
TEST(HistoryFileReader, RefusesWhatIsNoHistoryFile)
{
    // The header fields the cases change: a double start time at offset 0, an int32 interval at 8
    // and an int32 channel count at 12; 5760 channels is the most accepted.
    const std::vector<HeaderCase> cases = {
        {"whole", [](std::string&) {}, Opened::Yes},
        {"empty", [](std::string& b) { b.clear(); }, Opened::NotHistoryFile},
        {"one byte short of a header", [](std::string& b) { b.resize(HistoryHeaderSize - 1); }, Opened::NotHistoryFile},
        {"no channel", [](std::string& b) { put<std::int32_t>(b, 12, 0); }, Opened::NotHistoryFile},
        {"negative channels", [](std::string& b) { put<std::int32_t>(b, 12, -4); }, Opened::NotHistoryFile},
        {"as many channels as a full station's 120 x 48", [](std::string& b) { put<std::int32_t>(b, 12, 5760); },
         Opened::Yes},
        {"more channels than a header names", [](std::string& b) { put<std::int32_t>(b, 12, 5761); },
         Opened::NotHistoryFile},
        {"no interval", [](std::string& b) { put<std::int32_t>(b, 8, 0); }, Opened::NotHistoryFile},
        {"negative interval", [](std::string& b) { put<std::int32_t>(b, 8, -60); }, Opened::NotHistoryFile},
        {"start not a number", [](std::string& b) { put(b, 0, std::numeric_limits<double>::quiet_NaN()); },
         Opened::NotHistoryFile},
        {"start infinite", [](std::string& b) { put(b, 0, std::numeric_limits<double>::infinity()); },
         Opened::NotHistoryFile},
    };
    WorkDir dir;
    writeHistoryFile(dir.file("good.nx"), {});
    const std::string good = readFileBytes(dir.file("good.nx"));
    for (const HeaderCase& c : cases) {
        // A fresh copy of the good bytes for each case, so one damage never piles onto another.
        std::string bytes = good;
        c.damage(bytes);
        writeFileBytes(dir.file("case.nx"), bytes);
        HistoryFileReader file;
        EXPECT_EQ(file.open(dir.file("case.nx")), c.expected) << c.name;
    }
    HistoryFileReader missing;
    // A file that cannot be opened is told apart from one that is not a history file.
    EXPECT_EQ(missing.open(dir.file("missing.nx")), Opened::CannotOpen);
}

TEST(HistoryFileReader, CountsWholeRecordsAndReadsThemWhole)
{
    WorkDir dir;
    // 130 four-byte channels make 520-byte records; 519 trailing bytes fall one byte short of a
    // fourth record.
    writeHistoryFile(dir.file("wide.nx"), {.channels = 130, .records = 3, .trailingBytes = 130 * 4 - 1});
    HistoryFileReader file;
    ASSERT_EQ(file.open(dir.file("wide.nx")), Opened::Yes);
    EXPECT_EQ(file.channelCount(), 130);
    EXPECT_EQ(file.shownChannelCount(), 128);
    EXPECT_EQ(file.recordCount(), 3u) << "the partial record does not count";
    // Counting from the start of record 1, two whole records remain.
    EXPECT_EQ(file.recordsFrom(std::int64_t(HistoryHeaderSize) + 130 * 4), 2u);
    EXPECT_EQ(file.recordsFrom(1 << 30), 0u) << "nothing from beyond the end";

    // A spare slot holding -1 past the 128 values guards against readRecord writing more than the
    // shown channels.
    float values[MaxShownChannels + 1];
    values[MaxShownChannels] = -1;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(file.readRecord(values));
        EXPECT_EQ(values[0], recordValue(k, 0)) << "record " << k << " stays in its columns";
        EXPECT_EQ(values[127], recordValue(k, 127));
    }
    EXPECT_EQ(values[MaxShownChannels], -1) << "nothing written past the 128 values";
    EXPECT_FALSE(file.readRecord(values));
    // After three records and a failed fourth read, the position is at the end of record 3, before
    // the partial bytes.
    EXPECT_EQ(file.position(), std::int64_t(HistoryHeaderSize) + 3 * 130 * 4);
}

// Random damage to the numbers of the header and random lengths: a file is
// either refused or read to its end within its bounds.
TEST(HistoryFileReader, SurvivesDamagedHeadersAndLengths)
{
    WorkDir dir;
    writeHistoryFile(dir.file("good.nx"), {.channels = 3, .records = 5});
    const std::string good = readFileBytes(dir.file("good.nx"));
    // A fixed seed, so every run damages the same bytes.
    std::mt19937 random(13);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = good;
        for (int flips = 0; flips < 4; ++flips)
            bytes[random() % 20] = char(random());
        // Any length from empty up to 63 bytes past the original, cutting into the header, into
        // records or past them.
        bytes.resize(random() % (bytes.size() + 64));
        writeFileBytes(dir.file("case.nx"), bytes);
        HistoryFileReader file;
        if (file.open(dir.file("case.nx")) != Opened::Yes)
            continue;
        LoadColumns columns(file.shownChannelCount(), 1);
        loadRecords(file, columns, file.header().StartTime, {}, [] {});
        // Loading from the header's own start time must take exactly recordCount records, neither
        // reading past the end nor stopping short.
        EXPECT_EQ(std::uint64_t(columns.count()), file.recordCount()) << "round " << round;
    }
}

}  // namespace
