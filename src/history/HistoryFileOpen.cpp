/*
 * Opens a history file for reading. Only the not-a-history-file case is reported to the user; a
 * file that cannot be opened fails silently.
 */
#include "history/HistoryFileOpen.h"

#include "platform/MessageBox.h"

bool openForReading(HistoryFileReader& file, const std::string& path)
{
    switch (file.open(path)) {
    case HistoryFileReader::Opened::Yes: return true;
    case HistoryFileReader::Opened::CannotOpen: return false;
    case HistoryFileReader::Opened::NotHistoryFile:
        ShowMessage(QStringLiteral("不是有效的历史数据文件!"));
        return false;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}
