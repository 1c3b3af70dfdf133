#pragma once
#include <string>

#include "platform/DateTime.h"

// The month folder under the base directory that holds a period's history
// and alarm-record files and the half-day folders of the device logs.
std::string monthFolderPath(const std::string& baseDir, TDateTime t);

// Creates the folder a file lies in, and those above it, when missing; says
// whether it is there now. Writers call it at each try, so a folder a full
// disk refused is made as soon as the disk takes writes again.
bool ensureFolderOf(const std::string& filePath);
