#include "net/profile_lookup.h"

#include "net/profile_reply.h"
#include "net/reply_text.h"
#include "net/web_fetch.h"
#include "net/web_request.h"
#include "text/encoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

constexpr int post_method = 1;

// The reply body to one look-up: a plain GET with every other option at its default.
std::string profile_reply_bytes(const std::string& yy_number, const profile_service_settings& service,
                                const std::function<bool()>& should_stop) {
    web_request_options request;
    request.url = profile_lookup_url(yy_number, service);
    request.method = 0;
    request.should_stop = should_stop;
    return web_request(request);
}

// The reply to one look-up as GBK text.
std::string profile_reply(const std::string& yy_number, const profile_service_settings& service,
                          const std::function<bool()>& should_stop) {
    return utf8_bytes_to_gbk(profile_reply_bytes(yy_number, service, should_stop));
}

// The nickname cut out of the UTF-8 reply byte by byte (the markers are ASCII, which never
// occurs inside a UTF-8 sequence); empty when a marker is missing.
std::string utf8_nickname(const std::string& reply) {
    const std::string start = profile_start_marker("nick");
    const std::size_t from = reply.find(start);
    if (from == std::string::npos)
        return {};
    const std::size_t value = from + start.size();
    const std::size_t to = reply.find(profile_end_marker("headUrl"), value);
    return to == std::string::npos ? std::string() : reply.substr(value, to - value);
}

}  // namespace

std::string nickname_from_service(const std::string& yy_number, const profile_service_settings& service,
                                  const std::function<bool()>& should_stop) {
    std::string bytes = profile_reply_bytes(yy_number, service, should_stop);
    if (std::size_t zero = bytes.find('\0'); zero != std::string::npos)
        bytes.resize(zero);
    // Through UTF-16 and back: valid text stays as it is, bytes that are not UTF-8 become "?".
    return wide_to_multibyte(multibyte_to_wide(utf8_nickname(bytes), code_page_utf8), code_page_utf8);
}

std::string look_up_nickname(const std::string& yy_number, const profile_service_settings& service,
                             const std::function<bool()>& should_stop) {
    std::string nick = utf8_to_gbk(nickname_from_service(yy_number, service, should_stop));
    return nick.empty() ? "查询失败"_gbk : nick;
}

yy_profile look_up_profile(const std::string& yy_number, const profile_service_settings& service,
                           const std::function<bool()>& should_stop) {
    profile_fields fields = cut_profile_fields(profile_reply(yy_number, service, should_stop));
    yy_profile profile;
    profile.nick = fields.nick;
    profile.sign = fields.sign;
    profile.intro = fields.intro;
    profile.head_url = fields.head_url;
    profile.sex = sex_text(fields.sex);
    profile.birthday = fields.birthday;
    profile.age = fields.age;
    profile.city = fields.city;
    profile.province = fields.province;
    // Without an address there is nothing to fetch.
    if (!profile.head_url.empty()) {
        web_fetch_options fetch;
        fetch.url = profile.head_url;
        fetch.method = post_method;
        fetch.should_stop = should_stop;
        profile.head_picture = web_fetch(fetch);
        profile.head_image = decode_head_picture(profile.head_picture);
    }
    return profile;
}

QImage decode_head_picture(const std::string& bytes) {
    if (bytes.empty())
        return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png")
        return {};
    return reader.read();
}
