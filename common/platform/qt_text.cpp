/*
 * Converts between GBK bytes and QString through UTF-16, using the text layer's code-page
 * conversions in both directions.
 */
#include "platform/qt_text.h"

#include "text/encoding.h"

QString to_qstring(const std::string& gbk) {
    std::u16string wide = multibyte_to_wide(gbk, code_page_gbk);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string from_qstring(const QString& text) {
    std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    return wide_to_multibyte(wide, code_page_gbk);
}
