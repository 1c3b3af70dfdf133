/*
 * Combines the writers' states: any writer behind makes the text a failing one, and any loss picks
 * the lost variant. A past loss alone still shows a text, and the text is empty only when there is
 * neither.
 */
#include "station/core/RecordingStatus.h"

#include <algorithm>

QString recordingStatusText(std::initializer_list<RecordingState> writers)
{
    const bool failing = std::any_of(writers.begin(), writers.end(), [](RecordingState s) { return !s.upToDate; });
    const bool lost = std::any_of(writers.begin(), writers.end(), [](RecordingState s) { return s.recordsLost; });
    if (failing)
        return lost ? QStringLiteral("记录无法写入磁盘, 部分记录已丢失")
                    : QStringLiteral("记录无法写入磁盘, 暂存于内存");
    return lost ? QStringLiteral("记录曾无法写入磁盘, 部分记录已丢失") : QString();
}
