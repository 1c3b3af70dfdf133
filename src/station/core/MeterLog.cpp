/*
 * Builds the device log's path, heading and lines and appends them so that a file only ever keeps
 * whole lines. takeMeterLogTick paces each slot's lines. appendMeterLogLines notes where the file
 * ended, writes the heading only into an empty file and then the lines. When a write or the close
 * fails, keepWholeLines works out from the file's size how much got through and cuts the file back
 * to the last LF.
 */
#include "station/core/MeterLog.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/Conversions.h"
#include "platform/Gbk.h"
#include "platform/RegularFile.h"
#include "station/core/RecordFolders.h"

namespace {

// The file held what lay before end; of what followed it, head and then
// lines, only a part may have got through. Keeps the whole lines among it.
std::size_t keepWholeLines(const std::string& path, off_t end, std::size_t head, std::string_view lines)
{
    struct stat info;
    // Bytes of lines past the old end and the heading: with end 100, head 0 and a size of 130, 30
    // bytes got through. A failed stat counts as 0.
    const off_t reached = ::stat(path.c_str(), &info) == 0 ? info.st_size - end - off_t(head) : 0;
    const std::size_t through = reached > 0 ? std::min(std::size_t(reached), lines.size()) : 0;
    // With lines "a\nbb\n" and through 4, the LF at index 1 is found, so whole is 2: "a\n" stays
    // and "bb" is cut.
    const std::size_t lastEnd = through > 0 ? lines.rfind('\n', through - 1) : std::string_view::npos;
    const std::size_t whole = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    // Should the taking back fail, the next line tries again all the same.
    [[maybe_unused]] const int ignored = truncate(path.c_str(), whole > 0 ? end + off_t(head + whole) : end);
    return whole;
}

}  // namespace

bool takeMeterLogTick(std::int32_t& ticks, std::int32_t interval)
{
    // Interval 3 gives false, false, true and so on; with 1 or less, the first increment already
    // reaches it, so every tick is due.
    ++ticks;
    if (ticks < interval)
        return false;
    ticks = 0;
    return true;
}

std::string meterLogFileNamePart(const QString& meterName)
{
    QString part = meterName;
    // ".." goes before the single characters, so "../x" becomes "__/x" and then "___x".
    part.replace("..", "__");
    for (QChar& c : part)
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = '_';
    return part.toStdString();
}

std::string meterLogPath(const std::string& baseDir, TDateTime t, const MeterConfig& meter, int slot)
{
    const std::string halfDay = monthFolderPath(baseDir, t) + "/" + FormatDateTime("DD'日'AM/PM", t).toStdString();
    return halfDay + "/" + meterLogFileNamePart(fromGbkField(meter.MeterName)) + "_" + std::to_string(slot) + ".xls";
}

std::string meterLogHeading(const MeterRecord& meter)
{
    std::string text = toGbk("时间\t").toStdString();
    for (int i = 0; i < meter.channelCount(); ++i) {
        text.append(fieldBytes(meter.Channels[i].ChannelName));
        text += '\t';
    }
    return text + '\n';
}

std::string meterLogLine(const MeterRecord& meter, TDateTime t)
{
    std::string text = "  " + FormatDateTime("HH:NN:SS", t).toStdString() + "\t";
    const bool online = meter.Online == 1;
    for (int i = 0; i < meter.channelCount(); ++i)
        text += (online ? FloatToStrF(meter.ChannelValues[i], 5, 3).toStdString() : std::string("ERR")) + "\t";
    return text + '\n';
}

std::size_t appendMeterLogLines(const std::string& path, const std::string& heading, std::string_view lines)
{
    // The existing file is opened for read and write so its end can be found.
    FILE* file = openRegularFile(path, FileAccess::ReadWrite);
    // Made anew only: a file that exists but would not open, or a FIFO, is
    // left as it is.
    if (!file && !(file = openRegularFile(path, FileAccess::CreateNew)))
        return 0;
    // The end is taken before writing: it decides the heading (0 means empty) and is the point any
    // cut goes back to.
    const off_t end = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
    if (end < 0) {
        std::fclose(file);
        return 0;
    }
    const std::string_view head = end == 0 ? std::string_view(heading) : std::string_view();
    const auto put = [file](std::string_view text) {
        // A count of 1 means the whole text went in; empty text counts as written.
        return text.empty() || std::fwrite(text.data(), text.size(), 1, file) == 1;
    };
    const bool written = put(head) && put(lines);
    // The close is checked as well, since buffered bytes may fail only when flushed.
    if (std::fclose(file) == 0 && written)
        return lines.size();
    return keepWholeLines(path, end, head.size(), lines);
}
