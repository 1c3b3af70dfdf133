/*
 * Converts text between QString and GBK bytes through iconv, with one converter per direction kept
 * per thread. When iconv meets a sequence it cannot convert, the converter skips a length chosen
 * for the source encoding and writes a fixed replacement in its place. The remaining functions cut
 * GBK bytes on character boundaries and move text into and out of fixed NUL-terminated byte
 * fields.
 */
#include "platform/Gbk.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

using SkipLength = std::size_t (*)(unsigned char first);

// Measures a UTF-8 sequence by its first byte; a continuation byte (0x80 to 0xBF) counts as 1, so
// a stray one is skipped alone. For example, 0xE4 gives 3.
std::size_t utf8CharacterLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Skips a single byte on the GBK side, so the byte after a bad lead byte is tried again as a new
// start.
std::size_t oneByte(unsigned char)
{
    return 1;
}

// One conversion descriptor per direction and thread: an iconv_t cannot be
// shared between threads, and opening one per call is slow.
class Converter {
public:
    Converter(const char* to, const char* from, SkipLength skip, const char* replacement)
        : cd_(iconv_open(to, from)), skip_(skip), replacement_(replacement)
    {
    }
    ~Converter()
    {
        if (usable())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; a sequence that cannot be converted is dropped
    // and the replacement written in its place.
    QByteArray convert(const QByteArray& in)
    {
        // A descriptor that failed to open turns every input into an empty result.
        if (!usable() || in.isEmpty())
            return {};
        // Resets the descriptor's shift state, so nothing left over from an earlier call affects
        // this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Starts with room for three output bytes per input byte, plus 16; E2BIG doubles the
        // buffer.
        out_.resize(in.size() * 3 + 16);
        used_ = 0;
        char* src = const_cast<char*>(in.constData());
        std::size_t srcLeft = std::size_t(in.size());
        while (srcLeft > 0) {
            // Recomputed on each pass because a resize may move the buffer.
            char* dst = out_.data() + used_;
            std::size_t dstLeft = std::size_t(out_.size() - used_);
            const std::size_t result = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used_ = dst - out_.data();
            if (result != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                out_.resize(out_.size() * 2);
                continue;
            }
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            std::size_t n = skip_(static_cast<unsigned char>(*src));
            // Clamps the skip to the input left, so a cut-off sequence at the end cannot run past
            // it. For example, lead byte 0xE4 with one byte left gives n = 1.
            n = n < srcLeft ? n : srcLeft;
            src += n;
            srcLeft -= n;
            append(replacement_);
        }
        // out_ is reused as scratch across calls, so only the first used_ bytes belong to this
        // result.
        return out_.left(used_);
    }

private:
    bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    void append(const char* bytes)
    {
        const qsizetype n = qsizetype(std::strlen(bytes));
        if (out_.size() - used_ < n)
            out_.resize(out_.size() * 2 + n);
        std::memcpy(out_.data() + used_, bytes, std::size_t(n));
        used_ += n;
    }

    iconv_t cd_;
    SkipLength skip_;
    const char* replacement_;
    QByteArray out_;
    qsizetype used_ = 0;
};

}  // namespace

QByteArray toGbk(const QString& text)
{
    // Opened on the first call in each thread and closed when that thread ends.
    thread_local Converter converter("GBK", "UTF-8", utf8CharacterLength, "?");
    return converter.convert(text.toUtf8());
}

QString fromGbk(const QByteArray& gbk)
{
    thread_local Converter converter("UTF-8", "GBK", oneByte, "\xEF\xBF\xBD");
    return QString::fromUtf8(converter.convert(gbk));
}

QString fromGbkField(const char* field, std::size_t size)
{
    // The search stays within size bytes; a field with no NUL is taken whole.
    const void* nul = std::memchr(field, 0, size);
    const std::size_t length = nul ? std::size_t(static_cast<const char*>(nul) - field) : size;
    return fromGbk(QByteArray(field, qsizetype(length)));
}

QByteArray gbkCut(const QByteArray& gbk, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < std::size_t(gbk.size())) {
        // A lead byte counts as two bytes even when it is the last byte, so a lone lead byte at
        // the end is dropped. For example, with maxBytes 3 and the bytes 'A', lead, trail, lead,
        // trail, end goes 1, then 3, and the next step to 5 stops there.
        const std::size_t next = end + (isGbkLeadByte(static_cast<unsigned char>(gbk[qsizetype(end)])) ? 2 : 1);
        if (next > maxBytes)
            break;
        end = next;
    }
    return gbk.left(qsizetype(end));
}

void copyToField(char* field, std::size_t size, const QString& text)
{
    // A zero-size field has no room even for the NUL.
    if (size == 0)
        return;
    const QByteArray bytes = gbkCut(toGbk(text), size - 1);
    std::memcpy(field, bytes.constData(), std::size_t(bytes.size()));
    // bytes.size() is at most size-1, so the NUL stays inside the field.
    field[bytes.size()] = '\0';
}
