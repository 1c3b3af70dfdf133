/*
 * Reads and writes single fields of the configuration file, each routine through a Stream of its
 * own that opens the file, seeks, moves one field and closes it. Saves go through saveField, which
 * fails when the open, the write or the close fails. Loads go through loadField, which succeeds
 * whenever the file opens and leaves zeros for bytes past its end. Slot and baud values are
 * clamped after loading.
 */
#include "station/core/ConfigFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Gbk.h"
#include "platform/RegularFile.h"

namespace ConfigFile {

namespace {

// One open of the file, closed when it goes.
class Stream {
public:
    // file_ is null when the open fails, so callers test isOpen before any transfer.
    Stream(const QString& path, FileAccess access) : file_(openRegularFile(path, access)) {}
    ~Stream()
    {
        if (file_)
            std::fclose(file_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    // Reads size bytes at offset; what lies beyond the end of the file reads as zero.
    void readAt(long offset, void* data, std::size_t size)
    {
        // Zeroing first makes a short read or a failed seek leave zeros rather than the caller's
        // old bytes.
        std::memset(data, 0, size);
        if (std::fseek(file_, offset, SEEK_SET) == 0)
            std::fread(data, 1, size, file_);
    }

    bool writeAt(long offset, const void* data, std::size_t size)
    {
        // fwrite may only fill the stream's buffer, so a failure to reach the file can first show
        // in close.
        return std::fseek(file_, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, file_) == size;
    }

    // Closes now, reporting whether the buffered bytes reached the file.
    bool close()
    {
        const bool ok = std::fclose(file_) == 0;
        // Nulling file_ keeps the destructor from closing the stream a second time.
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

template <typename T>
bool saveField(const QString& path, long offset, const T& value)
{
    Stream s(path, FileAccess::ReadWrite);
    // close is part of the result, so a flush that fails on closing counts as a failed save.
    return s.isOpen() && s.writeAt(offset, &value, sizeof value) && s.close();
}

template <typename T>
bool loadField(const QString& path, long offset, T& value)
{
    Stream s(path, FileAccess::Read);
    if (!s.isOpen())
        return false;
    s.readAt(offset, &value, sizeof value);
    // True even when the file was shorter than the field; the missing bytes read as zero.
    return true;
}

template <typename T>
T clamped(T value, T low, T high)
{
    return std::clamp(value, low, high);
}

template <std::size_t N>
void terminate(char (&field)[N])
{
    // A field with a NUL anywhere stays as it is. Only one with no NUL loses its last byte, so a
    // name filling all 40 bytes keeps 39.
    if (!std::memchr(field, 0, N))
        field[N - 1] = '\0';
}

void clampSlot(MeterConfig& m)
{
    m.ChannelNum = clamped<std::uint8_t>(m.ChannelNum, 1, MaxChannels);
    m.CommSerial = clamped<std::uint8_t>(m.CommSerial, 0, MaxComPorts - 1);
    m.CommStyle = clamped<std::uint8_t>(m.CommStyle, 0, 1);
    terminate(m.IPAddr);
    terminate(m.MeterName);
    // Entries from ChannelNum on are never read and go back to the file as they came.
    for (int j = 0; j < m.ChannelNum; ++j) {
        ChannelRecord& c = m.Channels[j];
        c.ChannelPoin = clamped<std::uint8_t>(c.ChannelPoin, 0, 4);
        terminate(c.ChannelUnit);
        terminate(c.ChannelName);
    }
}

struct PasswordField {
    // Zero-initialised, so a password shorter than 8 bytes is padded with NUL bytes.
    char bytes[PasswordBytes] = {};
};
static_assert(sizeof(PasswordField) == PasswordBytes);

PasswordField passwordField(const QString& password)
{
    PasswordField field;
    // gbkCut keeps at most 8 bytes, so the memcpy stays within the field.
    const QByteArray gbk = gbkCut(toGbk(password), PasswordBytes);
    std::memcpy(field.bytes, gbk.constData(), std::size_t(gbk.size()));
    return field;
}

}  // namespace

QString pathIn(const QString& baseDir)
{
    return baseDir + QLatin1Char('/') + FileName;
}

Creation createWithDefaults(const QString& path, std::int32_t& meterCount, QString& password)
{
    // The temporary Stream is closed again at the end of this statement.
    if (Stream(path, FileAccess::Read).isOpen())
        return Creation::Existing;

    meterCount = 0;
    password = DefaultPassword;
    // Only where nothing stands: a file that would not open for reading, or
    // a FIFO, is not written over.
    Stream s(path, FileAccess::CreateNew);
    if (!s.isOpen())
        return Creation::Failed;
    // The zeros give a count of 0 and zero for every other field; the password then goes over its
    // 8 bytes.
    const std::vector<char> zeros(std::size_t(FileSize), '\0');
    const PasswordField field = passwordField(password);
    const bool ok = s.writeAt(0, zeros.data(), zeros.size()) && s.writeAt(PasswordOffset, &field, sizeof field);
    // close runs before ok is tested, so the file is closed even when a write failed.
    return s.close() && ok ? Creation::Created : Creation::Failed;
}

bool saveMeterConfig(const QString& path, const DeviceTable& table)
{
    // The count goes to the file as given, but only up to MaxMeters slots are written: a count of
    // 130 writes 120 slots.
    if (!saveField(path, MeterCountOffset, table.MeterCount))
        return false;
    const int count = clamped(int(table.MeterCount), 0, MaxMeters);
    for (int k = 0; k < count; ++k)
        if (!writeMeterRecord(path, table.MeterRecords[k], slotOffset(k)))
            return false;
    return true;
}

bool loadMeterConfig(const QString& path, DeviceTable& table)
{
    std::int32_t count = 0;
    if (!loadField(path, MeterCountOffset, count))
        return false;
    // The table gets the clamped count, so the loop never reads past MaxMeters slots.
    table.MeterCount = clamped<std::int32_t>(count, 0, MaxMeters);
    for (int k = 0; k < table.MeterCount; ++k)
        if (!readMeterRecord(path, table.MeterRecords[k], slotOffset(k)))
            return false;
    return true;
}

bool saveCurvesBackColor(const QString& path, std::int32_t color)
{
    return saveField(path, CurvesBackColorOffset, color);
}

bool loadCurvesBackColor(const QString& path, std::int32_t& color)
{
    return loadField(path, CurvesBackColorOffset, color);
}

bool saveCurvesRange(const QString& path, float low, float high)
{
    const float range[2] = {low, high};
    return saveField(path, CurvesRangeOffset, range);
}

bool loadCurvesRange(const QString& path, float& low, float& high)
{
    float range[2];
    if (!loadField(path, CurvesRangeOffset, range))
        return false;
    low = range[0];
    high = range[1];
    return true;
}

bool savePortBaudTable(const QString& path, const std::int32_t (&table)[MaxComPorts])
{
    return saveField(path, PortBaudTableOffset, table);
}

bool loadPortBaudTable(const QString& path, std::int32_t (&table)[MaxComPorts])
{
    std::int32_t read[MaxComPorts];
    if (!loadField(path, PortBaudTableOffset, read))
        return false;
    for (int i = 0; i < MaxComPorts; ++i)
        table[i] = clamped<std::int32_t>(read[i], 0, MaxBaudIndex);
    return true;
}

bool savePassword(const QString& path, const QString& password)
{
    return saveField(path, PasswordOffset, passwordField(password));
}

bool loadPassword(const QString& path, QString& password)
{
    PasswordField field;
    if (!loadField(path, PasswordOffset, field))
        return false;
    password = fromGbkField(field.bytes);
    return true;
}

bool writeMeterRecord(const QString& path, const MeterRecord& record, std::int32_t offset)
{
    return saveField(path, offset, record.config());
}

bool readMeterRecord(const QString& path, MeterRecord& record, std::int32_t offset)
{
    if (!loadField(path, offset, record.config()))
        return false;
    clampSlot(record.config());
    return true;
}

}  // namespace ConfigFile
