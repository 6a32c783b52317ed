#include "net/profile_lookup.h"

#include "net/profile_reply.h"
#include "net/reply_text.h"
#include "net/web_fetch.h"
#include "net/web_request.h"
#include "platform/logging.h"
#include "text/encoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

constexpr int post_method = 1;

// The reply body to one look-up, a plain GET with every other option at its default, up
// to its first zero byte (as the text conversions read it).
std::string profile_reply_bytes(const std::string& yy_number, const profile_service_settings& service,
                                const std::function<bool()>& should_stop) {
    web_request_options request;
    request.url = profile_lookup_url(yy_number, service);
    request.method = 0;
    request.should_stop = should_stop;
    std::string bytes = web_request(request);
    if (std::size_t zero = bytes.find('\0'); zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

// The nickname cut out of the UTF-8 reply byte by byte (the markers are ASCII, which never
// occurs inside a UTF-8 sequence), and kept only when it is text.
service_nickname nickname_of_reply(const std::string& reply) {
    service_nickname nickname;
    const std::string start = profile_start_marker("nick");
    const std::size_t from = reply.find(start);
    if (from == std::string::npos)
        return nickname;
    const std::size_t value = from + start.size();
    const std::size_t to = reply.find(profile_end_marker("headUrl"), value);
    if (to == std::string::npos)
        return nickname;
    std::string cut = reply.substr(value, to - value);
    if (!is_utf8_text(cut)) {
        nickname.not_text = true;
        return nickname;
    }
    nickname.utf8 = std::move(cut);
    return nickname;
}

// A look-up the user asked for shows no nickname for such a reply; the log says why.
void log_not_text(const service_nickname& nickname) {
    if (nickname.not_text)
        qCWarning(log_net, "the profile service's nickname is not UTF-8 text: taken as no nickname");
}

}  // namespace

service_nickname nickname_from_service(const std::string& yy_number, const profile_service_settings& service,
                                       const std::function<bool()>& should_stop) {
    return nickname_of_reply(profile_reply_bytes(yy_number, service, should_stop));
}

std::string look_up_nickname(const std::string& yy_number, const profile_service_settings& service,
                             const std::function<bool()>& should_stop) {
    const service_nickname nickname = nickname_from_service(yy_number, service, should_stop);
    log_not_text(nickname);
    std::string nick = utf8_to_gbk(nickname.utf8);
    return nick.empty() ? "查询失败"_gbk : nick;
}

yy_profile look_up_profile(const std::string& yy_number, const profile_service_settings& service,
                           const std::function<bool()>& should_stop) {
    const std::string reply = profile_reply_bytes(yy_number, service, should_stop);
    profile_fields fields = cut_profile_fields(utf8_bytes_to_gbk(reply));
    const service_nickname nickname = nickname_of_reply(reply);
    log_not_text(nickname);
    yy_profile profile;
    profile.nick = utf8_to_gbk(nickname.utf8);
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
