/*
 * Checks recordingStatusText over the history, alarm and log writers' states: empty while all
 * write, one text while any fails with none lost, another once a loss meets a failure, and a third
 * when a loss remains after all write again.
 */
#include <gtest/gtest.h>

#include "station/core/RecordingStatus.h"

namespace {

// The first flag is set in the writing states, the second wherever records were lost.
const RecordingState Writing{true, false};
const RecordingState Failing{false, false};
const RecordingState FailingAndLost{false, true};
const RecordingState LostEarlier{true, true};

TEST(RecordingStatus, PanelTextOverTheHistoryAlarmRecordAndLogWriters)
{
    const struct {
        RecordingState history, alarms, logs;
        QString text;
    } cases[] = {
        {Writing, Writing, Writing, ""},
        {Failing, Writing, Writing, "记录无法写入磁盘, 暂存于内存"},
        {Writing, Failing, Writing, "记录无法写入磁盘, 暂存于内存"},
        {Writing, Writing, Failing, "记录无法写入磁盘, 暂存于内存"},
        {FailingAndLost, Failing, Failing, "记录无法写入磁盘, 部分记录已丢失"},
        {Writing, Failing, LostEarlier, "记录无法写入磁盘, 部分记录已丢失"},
        {LostEarlier, Writing, Writing, "记录曾无法写入磁盘, 部分记录已丢失"},
        {Writing, Writing, LostEarlier, "记录曾无法写入磁盘, 部分记录已丢失"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordingStatusText({c.history, c.alarms, c.logs}), c.text) << c.text.toStdString();
}

}  // namespace
