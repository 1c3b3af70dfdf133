// The simulated GSM module: every text the station writes, as one line of
// its output and as raw bytes in a file.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/Gbk.h"
#include "platform/SerialPort.h"
#include "support/Devsim.h"
#include "support/FileBytes.h"
#include "support/WorkDir.h"

namespace {

// Writes the whole text in one call and expects every byte to be taken; a failed ASSERT returns
// only from this helper.
void writeText(const std::string& link, const std::string& text)
{
    PortHandle port = SerialOpen(link);
    ASSERT_TRUE(port.isOpen());
    EXPECT_EQ(SerialWrite(port, text.data(), int(text.size())), int(text.size()));
    SerialClose(port);
}

TEST(GsmModuleSim, PrintsEachTextAsOneLineAndKeepsTheRawBytes)
{
    WorkDir dir;
    const std::string raw = dir.file("sms.raw");
    const std::string link = comLink(3);
    auto module = Devsim::gsmOnPty(link, {"--raw", raw});

    // GBK text, then CR LF, a backslash, a tab, a lone LF and a 0x01 byte, to test decoding and
    // escaping together.
    const std::string first = "86138:" + toGbk("温度超限").toStdString() + "\r\n\\x\tA\n\x01\r\n";
    writeText(link, first);
    ASSERT_TRUE(module->waitForMessages(1));
    writeText(link, "second");
    ASSERT_TRUE(module->waitForMessages(2));

    const auto messages = module->messages();
    ASSERT_EQ(messages.size(), 2u);
    // The text comes back decoded from GBK, with its control characters kept as they are.
    EXPECT_EQ(messages[0].text, "86138:温度超限\r\n\\x\tA\n\x01\r\n");
    EXPECT_EQ(messages[1].text, "second");
    const std::regex arrival(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})");
    EXPECT_TRUE(std::regex_match(messages[0].arrival, arrival)) << messages[0].arrival;

    bool printed = false;
    // Looks for a "message " line whose text from column 32 on has each control character and
    // backslash escaped.
    for (const auto& line : module->process().lines())
        printed |= line.text.size() > 32 && line.text.rfind("message ", 0) == 0
            && line.text.substr(32) == "86138:温度超限\\r\\n\\\\x\\tA\\n\\x01\\r\\n";
    EXPECT_TRUE(printed) << "control characters written out, on one line";

    // The raw file keeps exactly the bytes written, GBK included, with nothing between the two
    // texts.
    EXPECT_EQ(readFileBytes(raw), first + "second");
}

}  // namespace
