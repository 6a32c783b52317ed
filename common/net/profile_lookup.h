#pragma once
// Looking a YY number up at the profile service: the nickname alone, or the public
// profile with its head picture. Plain blocking functions, safe on any thread, meant for
// a worker: a worker that is asked to stop (or a `should_stop` that turns true) ends the
// request at once, with the outcome of an unreachable service. Nothing is shown and the
// database is not touched; putting the values into boxes is the caller's matter.

#include "net/profile_reply.h"
#include "net/profile_service.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string>

// What the profile boxes receive. Texts are GBK, taken as they stand in the reply.
struct yy_profile {
    // Empty when the reply holds none, or none that is UTF-8 text: converted, such bytes
    // would become "?" and be stored with the record. The other texts are only shown;
    // bytes of theirs that are not UTF-8 show as "?".
    std::string nick;
    std::string sign;
    std::string intro;
    std::string head_url;
    // "女" or "男"; nothing when the reply gives another value or none: the sex box
    // then keeps what it shows.
    std::optional<std::string> sex;
    std::string birthday;
    std::string age;
    std::string city;
    std::string province;
    // The head picture as fetched (empty when there is no headUrl or the fetch failed)
    // and decoded; a null image (JPEG and PNG only) means: show no picture.
    std::string head_picture;
    QImage head_image;
};

// The nickname of a reply, as the service sent it.
struct service_nickname {
    // UTF-8, characters that GBK lacks included; empty when the reply holds none (also when
    // the service cannot be reached) or when its bytes are not UTF-8 text.
    std::string utf8;
    // The reply held a nickname whose bytes are not UTF-8 text: it counts as none.
    bool not_text = false;
};

service_nickname nickname_from_service(const std::string& yy_number,
                                       const profile_service_settings& service = active_profile_service_settings(),
                                       const std::function<bool()>& should_stop = {});

// "查询失败" when the reply holds no nickname, or one that is not UTF-8 text (also when the
// service cannot be reached).
std::string look_up_nickname(const std::string& yy_number,
                             const profile_service_settings& service = active_profile_service_settings(),
                             const std::function<bool()>& should_stop = {});

// The profile of a YY number; a failed look-up gives empty fields, no sex and no picture.
yy_profile look_up_profile(const std::string& yy_number,
                           const profile_service_settings& service = active_profile_service_settings(),
                           const std::function<bool()>& should_stop = {});

// The picture of JPEG or PNG bytes; a null image for anything else.
QImage decode_head_picture(const std::string& bytes);
