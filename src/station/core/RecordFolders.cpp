/*
 * Builds the month folder path under the base directory and creates a file's folders when missing,
 * as the record writers need at each try.
 */
#include "station/core/RecordFolders.h"

#include <filesystem>
#include <system_error>

std::string monthFolderPath(const std::string& baseDir, TDateTime t)
{
    return baseDir + "/" + FormatDateTime("YY'年'MM'月'", t).toStdString();
}

bool ensureFolderOf(const std::string& filePath)
{
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    std::error_code error;
    // The error_code overloads report failure instead of throwing, and a folder that already
    // exists also answers true.
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}
