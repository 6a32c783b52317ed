/*
 * Cuts each profile field out of the reply by plain text search. The key's `key":"` start marker
 * is paired with the following key's `","next` end marker, so every value depends on the keys that
 * follow it in the reply's order.
 */
#include "net/profile_reply.h"

#include "net/marker_text.h"
#include "text/encoding.h"

namespace {

std::string cut(const std::string& reply, const char* key, const char* next_key) {
    // Uses the default start position 1 and exact case, so only the first occurrence of each key
    // counts.
    return text_between_markers(reply, profile_start_marker(key), profile_end_marker(next_key));
}

}  // namespace

std::string profile_start_marker(const std::string& key) {
    return key + "\":\"";
}

std::string profile_end_marker(const std::string& next_key) {
    return "\",\"" + next_key;
}

profile_fields cut_profile_fields(const std::string& reply) {
    profile_fields fields;
    fields.nick = cut(reply, "nick", "headUrl");
    fields.sign = cut(reply, "sign", "intro");
    fields.intro = cut(reply, "intro", "sex");
    fields.head_url = cut(reply, "headUrl", "logoIndex");
    fields.sex = cut(reply, "sex", "birthday");
    fields.birthday = cut(reply, "birthday", "jifen");
    // Age is an unquoted number, so it needs its own markers: the value runs from after `"age":`
    // up to the next closing brace.
    fields.age = text_between_markers(reply, "followed\":false,\"age\":", "}");
    fields.city = cut(reply, "city", "province");
    fields.province = cut(reply, "province", "sign");
    return fields;
}

std::string cut_nickname(const std::string& reply) {
    return cut(reply, "nick", "headUrl");
}

std::optional<std::string> sex_text(const std::string& sex) {
    if (sex == "0")
        return "女"_gbk;
    if (sex == "1")
        return "男"_gbk;
    return std::nullopt;
}
