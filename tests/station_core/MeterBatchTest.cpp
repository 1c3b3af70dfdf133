/*
 * Checks that appending a batch larger than the table's free room fills the table exactly and caps
 * each record's channel count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "station/core/MeterBatch.h"

namespace {

TEST(MeterBatch, NeverWritesPastTheTableOrAChannelArray)
{
    auto table = std::make_unique<DeviceTable>();
    // Two free slots, so three of the batch's five meters have no room.
    table->MeterCount = MaxMeters - 2;
    MeterBatch batch;
    batch.MeterCount = 5;
    batch.ChannelCount = 300;
    appendMeterBatch(*table, batch);
    EXPECT_EQ(table->MeterCount, MaxMeters);
    EXPECT_EQ(+table->MeterRecords[MaxMeters - 1].ChannelNum, MaxChannels);
}

}  // namespace
