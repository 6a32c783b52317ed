/*
 * Converts reply bytes from UTF-8 to GBK up to the first zero byte, and checks whether bytes are
 * valid UTF-8 using Qt's decoder.
 */
#include "net/reply_text.h"

#include "text/encoding.h"

#include <QStringDecoder>

std::string utf8_bytes_to_gbk(const std::string& bytes) {
    std::string_view text(bytes);
    if (std::size_t zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    return text.empty() ? std::string() : utf8_to_gbk(text);
}

bool is_utf8_text(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is discarded; only the decoder's error flag matters.
    const QString ignored = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}
