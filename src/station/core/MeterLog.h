#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "shared/MeterRecord.h"

// The per-device log: GBK text, TAB after every field, LF after every line,
// one file per device slot and half day:
// BaseDir/YY年MM月/DD日AM|PM/<MeterName>_<slot>.xls

// Counts one tick towards the slot's next log line; true (and the count back
// to 0) when the line is due: every interval ticks, every tick for 1 or less.
bool takeMeterLogTick(std::int32_t& ticks, std::int32_t interval);

// The log file of the slot for time t. Characters of the device name that
// would lead out of the half-day folder or are no valid file name part
// become "_".
std::string meterLogPath(const std::string& baseDir, TDateTime t, const MeterConfig& meter, int slot);

// The device name as a file name part.
std::string meterLogFileNamePart(const QString& meterName);

// The line a new file begins with: the channel names.
std::string meterLogHeading(const MeterRecord& meter);
// The line for time t: the values while the device is online, ERR for every
// channel while it is not.
std::string meterLogLine(const MeterRecord& meter, TDateTime t);

// Appends lines (whole lines, each ending in LF) to the file at path; a new
// (or empty) file gets heading first. Of lines cut short, by a full disk say,
// the whole lines that got through stay and the rest is taken back, so the
// next line starts on a line of its own. Returns how many bytes of lines are
// on the file: whole lines only.
std::size_t appendMeterLogLines(const std::string& path, const std::string& heading, std::string_view lines);
