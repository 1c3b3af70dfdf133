/*
 * Reads and writes the table of channel aliases as one fixed-size block, converting each 80-byte
 * GBK record to and from QString.
 */
#include "history/core/ChannelAliases.h"

#include <cstdio>
#include <cstring>

#include "platform/Gbk.h"

QString ChannelAliasTable::text(int channel) const
{
    const char* record = Records[channel].Text;
    constexpr std::size_t aliasBytes = ChannelAliasSize - 1;
    // A character led by the last alias byte has its trail outside the alias.
    const QByteArray alias(record, qsizetype(strnlen(record, aliasBytes)));
    return fromGbk(gbkCut(alias, aliasBytes));
}

void ChannelAliasTable::setText(int channel, const QString& text)
{
    // Zeroing the whole record first leaves the bytes after a shorter text as zeros.
    std::memset(Records[channel].Text, 0, ChannelAliasSize);
    copyToField(Records[channel].Text, text);
}

bool ChannelAliasTable::loadOrCreate(const std::string& path)
{
    if (std::FILE* file = openRegularFile(path, FileAccess::Read)) {
        std::fread(Records, 1, ChannelAliasFileSize, file);
        std::fclose(file);
        return true;
    }
    return writeWhole(path, FileAccess::CreateNew);
}

bool ChannelAliasTable::save(const std::string& path) const
{
    return writeWhole(path, FileAccess::ReadWrite);
}

bool ChannelAliasTable::writeWhole(const std::string& path, FileAccess access) const
{
    std::FILE* file = openRegularFile(path, access);
    if (!file)
        return false;
    const bool written = std::fwrite(Records, ChannelAliasFileSize, 1, file) == 1;
    // The file is closed even after a failed write. A failing close also counts as failure, since
    // buffered bytes are flushed there.
    return std::fclose(file) == 0 && written;
}
