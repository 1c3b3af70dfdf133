#pragma once
// Texts as the station's files hold them: GBK bytes.
#include <QString>

#include <string>

#include "platform/Gbk.h"

inline std::string gbk(const char* utf8)
{
    return toGbk(QString::fromUtf8(utf8)).toStdString();
}
