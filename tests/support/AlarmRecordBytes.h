#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The layout of an alarm-record row as a test expects it, laid out here apart
// from the station's writer: 150 bytes, the five texts at offsets 0, 40, 80,
// 90 and 120, each followed by TAB, the last by LF, zero bytes elsewhere.
inline constexpr std::size_t AlarmRowFieldOffsets[6] = {0, 40, 80, 90, 120, 150};

// One row of the given five cells, each text cut to its field less one byte
// so that its separator stays inside. A braced list of texts is taken as
// five strings.
template <typename Cells = std::string[5]>
std::string alarmRecordBytes(const Cells& cells)
{
    const std::size_t* offsets = AlarmRowFieldOffsets;
    std::string row(offsets[5], '\0');
    for (int c = 0; c < 5; ++c) {
        const std::string_view text = std::string_view(cells[c]).substr(0, offsets[c + 1] - offsets[c] - 1);
        row.replace(offsets[c], text.size(), text);
        row[offsets[c] + text.size()] = c < 4 ? '\t' : '\n';
    }
    return row;
}

// Whether 150 bytes read back are a row as the layout above has it: in each
// field a text (no NUL, no separator), its separator, then zero bytes.
inline bool isAlarmRecordRow(std::string_view row)
{
    const std::size_t* offsets = AlarmRowFieldOffsets;
    if (row.size() != offsets[5])
        return false;
    for (int c = 0; c < 5; ++c) {
        const std::string_view field = row.substr(offsets[c], offsets[c + 1] - offsets[c]);
        const std::size_t end = field.find(c < 4 ? '\t' : '\n');
        if (end == std::string_view::npos || field.substr(0, end).find('\0') != std::string_view::npos
            || field.find_first_not_of('\0', end + 1) != std::string_view::npos)
            return false;
    }
    return true;
}
