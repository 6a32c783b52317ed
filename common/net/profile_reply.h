#pragma once
// Reading the profile service's reply. It is not parsed as JSON: each value is cut out
// between fixed markers that rely on the reply's key order, and JSON escapes stay as they
// stand. Texts are GBK.

#include <optional>
#include <string>

// The start marker of key k: k":" ; the end marker before key n: ","n .
std::string profile_start_marker(const std::string& key);
std::string profile_end_marker(const std::string& next_key);

// The fields cut out of one reply; a missing marker gives an empty field.
struct profile_fields {
    std::string nick;      // ends before headUrl
    std::string sign;      // ends before intro
    std::string intro;     // ends before sex
    std::string head_url;  // headUrl, ends before logoIndex
    std::string sex;       // "0" female, "1" male; ends before birthday
    std::string birthday;  // ends before jifen
    std::string age;       // the bare number after followed":false,"age": up to "}"
    std::string city;      // ends before province
    std::string province;  // ends before sign
};

profile_fields cut_profile_fields(const std::string& reply);
// The nickname alone, cut as above.
std::string cut_nickname(const std::string& reply);

// "女" for "0", "男" for "1"; nothing for any other value, so that a shown sex stays.
std::optional<std::string> sex_text(const std::string& sex);
