/*
 * Holds devsim's usage text and its command-line parser. parseOptions reads argv left to right;
 * every option except --help and --gsm takes the next argument as its value. Each number is
 * range-checked as it is read, and the checks on combinations run only after the whole line has
 * been read, so an error names the first bad argument or the first broken rule.
 */
#include "Options.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

// The 200 ms quiet gap described here is the same as GsmModule's MessageGap.
const char* const Usage = "Usage: devsim (--pty LINK | --tcp PORT) [options]\n"
                          "       devsim --gsm --pty LINK [--raw FILE]\n"
                          "A simulated field instrument: Modbus RTU slaves answering functions 3 and 4\n"
                          "(read registers) and 6 (write register 31). With --gsm, a simulated GSM\n"
                          "module instead, which takes the station's SMS texts.\n"
                          "\n"
                          "  --pty LINK       serve on a new pseudo-terminal; LINK becomes a link to it\n"
                          "  --tcp PORT       serve RTU frames on 127.0.0.1:PORT (0: a free port)\n"
                          "  --address LIST   slave addresses answered, comma-separated (default 1)\n"
                          "  --values LIST    registers 0, 1, ... of every slave, comma-separated\n"
                          "                   (default: register r of slave a holds 100*a + r)\n"
                          "  --fault MODE     none, silent, bad-crc, short, exception, delay,\n"
                          "                   other-address, other-function, bad-count, late-write\n"
                          "                   (default none)\n"
                          "                   bad-count: read replies carry a byte count two above\n"
                          "                   the bytes they hold\n"
                          "                   late-write: the reply to a write comes only when the\n"
                          "                   slave's next write arrives, in place of that one's\n"
                          "  --delay MS       reply delay of the delay mode (default 500)\n"
                          "  --write-max N    writes of a value above N (signed) are refused with an\n"
                          "                   exception reply\n"
                          "  --busy-writes N  the first N tries of each write get a busy exception\n"
                          "                   reply; the try after them is taken\n"
                          "  --swing PCT,S    read registers swing by up to PCT percent of their value,\n"
                          "                   a sine of period S seconds; register r lags r/8 period;\n"
                          "                   register 31, the set value, holds still\n"
                          "  --silent-cycle A,S\n"
                          "                   answer for A seconds, then stay silent for S seconds,\n"
                          "                   over and over, as if the line were cut now and then\n"
                          "  --gsm            be a GSM module: answer nothing, print every text received\n"
                          "  --raw FILE       with --gsm: write the bytes received to FILE as well\n"
                          "  --help           this text\n"
                          "\n"
                          "Prints \"ready PATH\" or \"ready PORT\" once serving, \"connect\" for every TCP\n"
                          "connection and \"request ADDRESS FUNCTION REGISTER VALUE\" for every request\n"
                          "received with a good CRC. Reads \"fault MODE\" and \"delay MS\" lines on its\n"
                          "standard input. As a GSM module it prints \"message DATE TIME TEXT\" for every\n"
                          "text, one ending where the line stays silent for 200 ms: the arrival time of\n"
                          "its first byte to the millisecond and the text converted from GBK, with \\r,\n"
                          "\\n, \\t, \\\\ and \\xHH for control characters and backslashes.\n"
                          "Stops on SIGTERM or SIGINT.\n";

namespace {

long parseNumber(const std::string& text, long low, long high, const std::string& what)
{
    char* end = nullptr;
    // Base 0 accepts "0x1F" as 31 and reads "010" as octal 8. An overflow makes strtol return
    // LONG_MAX or LONG_MIN, which fall outside every range used here and so are rejected.
    const long value = std::strtol(text.c_str(), &end, 0);
    // Empty text, trailing characters such as "12a", and values outside low..high (inclusive) all
    // throw.
    if (text.empty() || *end != '\0' || value < low || value > high)
        throw std::invalid_argument("invalid " + what + ": " + text);
    return value;
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    // "1,,2" gives three items, including an empty one that parseNumber then rejects. A trailing
    // comma adds no item, and empty text gives no items at all.
    for (std::string item; std::getline(stream, item, ',');)
        items.push_back(item);
    return items;
}

// "A,B" with A in firstLow..firstHigh and B in secondLow..secondHigh.
std::pair<unsigned, unsigned> parsePair(const std::string& text, long firstLow, long firstHigh, long secondLow,
                                        long secondHigh, const std::string& what)
{
    const auto items = splitList(text);
    // "5", "5,6,7" and "" all fail here before any number is parsed.
    if (items.size() != 2)
        throw std::invalid_argument("invalid " + what + ": " + text);
    return {unsigned(parseNumber(items[0], firstLow, firstHigh, what)),
            unsigned(parseNumber(items[1], secondLow, secondHigh, what))};
}

}  // namespace

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Returns at once, so arguments after --help are never checked; an error earlier on the
        // line has already thrown.
        if (arg == "--help") {
            options.help = true;
            return options;
        }
        if (arg == "--gsm") {
            options.gsm = true;
            continue;
        }
        // Every remaining option takes a value, so one given last with nothing after it throws.
        if (i + 1 >= argc)
            throw std::invalid_argument("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--pty") {
            options.ptyLink = value;
        } else if (arg == "--tcp") {
            options.tcpPort = int(parseNumber(value, 0, 65535, "port"));
        } else if (arg == "--address") {
            // Clears the default first, so the given list replaces it; a repeated --address keeps
            // only the last list.
            options.addresses.clear();
            for (const auto& item : splitList(value))
                options.addresses.insert(std::uint8_t(parseNumber(item, 0, 255, "address")));
        } else if (arg == "--values") {
            // Not cleared, so a repeated --values appends to the list. Negative values wrap into
            // 16 bits, so -1 is stored as 65535 and -32768 as 32768.
            for (const auto& item : splitList(value))
                options.values.push_back(std::uint16_t(parseNumber(item, -32768, 65535, "register value")));
        } else if (arg == "--fault") {
            auto fault = parseFault(value);
            // Mode names are checked by parseFault; an unknown name is rejected here, before any
            // serving starts.
            if (!fault)
                throw std::invalid_argument("unknown fault mode: " + value);
            options.fault = *fault;
        } else if (arg == "--delay") {
            options.delayMs = unsigned(parseNumber(value, 0, 60000, "delay"));
        } else if (arg == "--write-max") {
            options.writeMax = std::int16_t(parseNumber(value, INT16_MIN, INT16_MAX, "write maximum"));
        } else if (arg == "--busy-writes") {
            options.busyWrites = unsigned(parseNumber(value, 0, 1000, "busy writes"));
        } else if (arg == "--swing") {
            // Percent may be 0, which means no swing; the period must be at least one second.
            std::tie(options.swingPercent, options.swingPeriodS) = parsePair(value, 0, 100, 1, 86400, "swing");
        } else if (arg == "--raw") {
            options.rawPath = value;
        } else if (arg == "--silent-cycle") {
            // The answering span must be at least one second; a silent span of 0 is allowed.
            std::tie(options.answerS, options.silentS) = parsePair(value, 1, 86400, 0, 86400, "silent cycle");
        } else {
            throw std::invalid_argument("unknown option: " + arg);
        }
    }
    // Throws unless exactly one of a pty link and a TCP port has been given.
    if (options.ptyLink.empty() == !options.tcpPort)
        throw std::invalid_argument("give one of --pty LINK and --tcp PORT");
    // The GSM module only reads from a pseudo-terminal, so pairing it with TCP is refused.
    if (options.gsm && options.tcpPort)
        throw std::invalid_argument("a GSM module serves on --pty only");
    if (!options.rawPath.empty() && !options.gsm)
        throw std::invalid_argument("--raw goes with --gsm");
    // Reached, for example, when --address is given an empty list, since clear() has already
    // removed the default.
    if (options.addresses.empty())
        throw std::invalid_argument("no slave address");
    return options;
}
