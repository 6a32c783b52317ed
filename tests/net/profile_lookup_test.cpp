/*
 * Tests the profile look-up against a fake profile service on loopback. They cover how the look-up
 * address is built and read from connection.ini, and how reply fields are cut between their
 * markers. They also check what look_up_nickname, look_up_profile and nickname_from_service return
 * on success, failure, hostile numbers, nicknames that are not UTF-8 text, head pictures, stopped
 * workers and concurrent calls. Every ProfileLookup test gets its own service and settings
 * pointing at it, while the plain TESTs need no service. Returned texts are GBK, so expectations
 * build theirs with _gbk or utf8_to_gbk.
 */
#include "net/profile_lookup.h"

#include "log_capture.h"
#include "net/reply_text.h"
#include "net/transfer.h"
#include "net_test_support.h"
#include "platform/workers.h"
#include "settings/ini_file.h"
#include "text/encoding.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

// Draws a solid picture of the given size and encodes it in memory in the given Qt format, so the
// head picture cases get real JPEG, PNG and BMP bytes.
std::string encoded_picture(const char* format, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes.toStdString();
}

// A fresh fake service for each test. settings is declared after service because members are
// initialised in declaration order, and it reads the service's address.
class ProfileLookup : public ::testing::Test {
protected:
    fake_profile_service service;
    profile_service_settings settings = service.settings();
};

TEST(ProfileUrl, TheYyNumberCannotChangeTheQuery) {
    // Host and number are given directly, so this test needs neither an ini file nor a service.
    const profile_service_settings service{"127.0.0.1:8080", "1234567"};
    const std::string base = "http://127.0.0.1:8080/friend/name/1234567/0?callback=nickCallback&name=";
    // Each YY number must land percent-encoded as the name value, so '&', '=', '#', blanks, CR/LF
    // and quotes cannot add parameters or headers. The GBK bytes of 张三 come out in the UTF-8
    // percent form.
    const std::pair<std::string, std::string> cases[] = {
        {"909090", "909090"},
        {"", ""},
        {"1&name=2", "1%26name%3D2"},
        {"12#frag", "12%23frag"},
        {"12 34", "12%2034"},
        {"1\r\nX: y", "1%0D%0AX%3A%20y"},
        {"张三"_gbk, "%E5%BC%A0%E4%B8%89"},
        {"x' WHERE 1=1 -- ", "x%27%20WHERE%201%3D1%20--%20"},
    };
    for (const auto& [yy, encoded] : cases)
        EXPECT_EQ(profile_lookup_url(yy, service), base + encoded) << yy;
}

TEST(ProfileSettings, ReadFromConnectionIniWithNeutralDefaults) {
    // A folder of its own under the temp directory, so the test writes its own connection.ini and
    // removes it all at the end.
    const std::string folder = std::filesystem::temp_directory_path() / "profile_settings_test";
    std::filesystem::create_directories(folder);
    const std::string ini = folder + "/connection.ini";
    // Removing the file first means the first load sees no file at all, which must give the
    // neutral defaults.
    std::filesystem::remove(ini);

    profile_service_settings missing = load_profile_service_settings(ini);
    EXPECT_EQ(missing.host, "yy-profile.invalid");
    EXPECT_EQ(missing.number, "0000000");

    struct settings_case {
        const char* host;
        const char* number;
        const char* host_read;
        const char* number_read;
    };
    // Values are trimmed. Each bad row pairs a host that could change the address with an unusable
    // number, and both read back as the defaults.
    const settings_case cases[] = {
        {"127.0.0.1:8080", "7654321", "127.0.0.1:8080", "7654321"},
        {"profile.example.org", "1000001", "profile.example.org", "1000001"},
        {" padded.example ", " 1234567 ", "padded.example", "1234567"},
        // what would change the address falls back to the default
        {"evil.example/x?", "123456", "yy-profile.invalid", "0000000"},
        {"a@b.example", "12345678", "yy-profile.invalid", "0000000"},
        {"host:99999", "12a4567", "yy-profile.invalid", "0000000"},
        {"host:", "", "yy-profile.invalid", "0000000"},
    };
    for (const settings_case& c : cases) {
        SCOPED_TRACE(c.host);
        // Each row overwrites the same keys in the same file, so no row reads a value left by the
        // row before it.
        ASSERT_TRUE(write_profile_string(ini, "profile", "host", c.host));
        ASSERT_TRUE(write_profile_string(ini, "profile", "number", c.number));
        // the database's section is another matter
        ASSERT_TRUE(write_profile_string(ini, "mysql", "host", "db.example"));
        profile_service_settings read = load_profile_service_settings(ini);
        EXPECT_EQ(read.host, c.host_read);
        EXPECT_EQ(read.number, c.number_read);
    }
    std::filesystem::remove_all(folder);
}

TEST(ProfileReply, FieldsCutBetweenTheirMarkers) {
    fake_profile p;
    p.nick = "小\\\"明\\\"";  // escapes stay as they stand
    p.head_url = "http://img.example/h.png";
    // cut_profile_fields works on GBK bytes, so the UTF-8 reply that profile_jsonp builds is
    // converted first.
    std::string reply = utf8_bytes_to_gbk(profile_jsonp(p));
    profile_fields fields = cut_profile_fields(reply);
    EXPECT_EQ(fields.nick, "小\\\"明\\\""_gbk);
    EXPECT_EQ(fields.head_url, "http://img.example/h.png");
    // Fields the test does not set keep fake_profile's defaults, which these expectations name.
    EXPECT_EQ(fields.city, "广州"_gbk);
    EXPECT_EQ(fields.province, "广东"_gbk);
    EXPECT_EQ(fields.sign, "签名"_gbk);
    EXPECT_EQ(fields.intro, "自我介绍"_gbk);
    EXPECT_EQ(fields.sex, "1");
    EXPECT_EQ(fields.birthday, "1990-01-02");
    EXPECT_EQ(fields.age, "34");
    // cut_nickname must agree with the nickname cut_profile_fields gives from the same reply.
    EXPECT_EQ(cut_nickname(reply), fields.nick);
}

TEST(ProfileReply, AMissingMarkerEmptiesOnlyItsField) {
    struct reply_case {
        const char* what;
        std::string reply;
        std::string nick;
        std::string age;
        std::string city;
    };
    // A missing or moved marker empties only the field it bounds. With no headUrl after the
    // nickname, the nick is empty while age and city are still cut. Age is cut only right after
    // followed:false and before a closing brace.
    const reply_case cases[] = {
        {"no headUrl after nick: the end marker is missing",
         R"(cb({"nick":"N","logoIndex":3,"city":"C","province":"P","followed":false,"age":7}))", "", "7", "C"},
        {"a bare quote does not end a nickname", R"(cb({"nick":"a"b","headUrl":"",)", "a\"b", "", ""},
        {"age not after followed:false", R"(cb({"nick":"N","headUrl":"u","followed":true,"age":7}))", "N", "", ""},
        {"age without a closing brace", R"(cb({"followed":false,"age":7)", "", "", ""},
        {"nothing of it", "nickCallback({\"code\":1,\"data\":null});", "", "", ""},
        {"empty", "", "", "", ""},
    };
    for (const reply_case& c : cases) {
        SCOPED_TRACE(c.what);
        profile_fields fields = cut_profile_fields(c.reply);
        EXPECT_EQ(fields.nick, c.nick);
        EXPECT_EQ(fields.age, c.age);
        EXPECT_EQ(fields.city, c.city);
    }
}

TEST(ProfileReply, SexTexts) {
    // Only the exact strings 0 and 1 map to a text. Padding, other digits and other text all give
    // nullopt.
    EXPECT_EQ(sex_text("0"), std::optional<std::string>("女"_gbk));
    EXPECT_EQ(sex_text("1"), std::optional<std::string>("男"_gbk));
    for (const char* other : {"", "2", "01", " 1", "男"})
        EXPECT_EQ(sex_text(other), std::nullopt) << other;
}

TEST_F(ProfileLookup, Nickname) {
    fake_profile p;
    p.nick = "主播小明";
    service.set_profile("909090", profile_jsonp(p));
    EXPECT_EQ(look_up_nickname("909090", settings), "主播小明"_gbk);
    // Exactly one look-up of 909090 reached the service, so nothing was repeated.
    EXPECT_EQ(service.lookups_of("909090"), 1);
    logged_request request = service.last_request();
    // The path carries the settings' number 7654321, and the YY number appears only as the name
    // value.
    EXPECT_EQ(request.request_line, "GET /friend/name/7654321/0?callback=nickCallback&name=909090 HTTP/1.1");

    // a number the service does not know, and a service that cannot be reached
    EXPECT_EQ(look_up_nickname("111", settings), "查询失败"_gbk);
    EXPECT_EQ(look_up_nickname("909090", {"127.0.0.1:" + std::to_string(closed_port()), "7654321"}), "查询失败"_gbk);
    // the default settings name no service at all
    EXPECT_EQ(look_up_nickname("909090", profile_service_settings{}), "查询失败"_gbk);
    // The closed port and the default settings never reach this service, so the count for 909090
    // is still 1.
    EXPECT_EQ(service.lookups_of("909090"), 1);
}

TEST_F(ProfileLookup, HostileYyNumbersStayInsideTheirQueryValue) {
    // yy is UTF-8 here and the look-up is given its GBK form, while the fake service is keyed and
    // counted by the UTF-8 form.
    for (const std::string yy : {"1&name=2", "12#frag", "12 34", "1/../../x", "张三"}) {
        SCOPED_TRACE(yy);
        fake_profile p;
        p.nick = "for " + yy;
        service.set_profile(yy, profile_jsonp(p));
        EXPECT_EQ(look_up_nickname(utf8_to_gbk(yy), settings), utf8_to_gbk("for " + yy));
        EXPECT_EQ(service.lookups_of(yy), 1);
        logged_request request = service.last_request();
        EXPECT_EQ(request.path, service.profile_path());
        EXPECT_EQ(request.query.rfind("callback=nickCallback&name=", 0), 0u) << request.query;
        // "callback=nickCallback&" is 22 bytes, so searching from 22 starts just past the only
        // allowed '&'. Any later '&' would mean the number split the query.
        EXPECT_EQ(request.query.find('&', 22), std::string::npos) << request.query;
    }
}

// Text that looks like SQL passes through untouched, and an emoji that GBK lacks comes back as the
// bytes _gbk gives for it.
TEST_F(ProfileLookup, SqlAndCharactersOutsideGbkAreJustText) {
    fake_profile p;
    p.nick = "x' WHERE 1=1 -- ";
    p.sign = "a😀b";
    p.city = "'; DROP TABLE userer; --";
    service.set_profile("5", profile_jsonp(p));
    EXPECT_EQ(look_up_nickname("5", settings), "x' WHERE 1=1 -- ");
    yy_profile profile = look_up_profile("5", settings);
    EXPECT_EQ(profile.nick, "x' WHERE 1=1 -- ");
    EXPECT_EQ(profile.sign, "a😀b"_gbk);
    EXPECT_EQ(profile.city, "'; DROP TABLE userer; --");
}

// A nickname whose bytes are not UTF-8 text counts as no nickname: the name look-up says
// "查询失败" and the profile's nickname is empty (converted, such bytes would become "?" and
// be stored), while the profile's other fields still show; each such look-up is logged.
// Bytes that are not UTF-8 in another field leave a nickname that is text as it is.
TEST_F(ProfileLookup, ANicknameThatIsNotTextCountsAsNone) {
    struct not_text_case {
        const char* title;
        std::string nick;  // as the reply holds it
        std::string sign;
        bool text;
    };
    // The first five nicknames each break UTF-8 in a different way and must count as not text. The
    // last two are text: one sits beside a broken sign and one holds a four-byte character.
    const not_text_case cases[] = {
        {"bytes of no character",
         "\xFF\xFE\x80"
         "abc\xC3(",
         "签名", false},
        {"a sequence cut short", "小明\xE6\x98", "签名", false},
        {"an overlong form",
         "a\xC0\xAF"
         "b",
         "签名", false},
        {"a surrogate",
         "a\xED\xA0\x80"
         "b",
         "签名", false},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80", "签名", false},
        {"text beside a sign that is not", "小明", "坏\xFF签名", true},
        {"a character that GBK lacks", "星\xF0\x9F\x98\x80", "签名", true},
    };
    for (const not_text_case& c : cases) {
        SCOPED_TRACE(c.title);
        fake_profile p;
        p.nick = c.nick;
        p.sign = c.sign;
        service.set_profile("6", profile_jsonp(p));
        log_capture log;
        EXPECT_EQ(look_up_nickname("6", settings), c.text ? utf8_to_gbk(c.nick) : "查询失败"_gbk);
        const yy_profile profile = look_up_profile("6", settings);
        EXPECT_EQ(profile.nick, c.text ? utf8_to_gbk(c.nick) : std::string());
        EXPECT_EQ(profile.city, "广州"_gbk);
        EXPECT_EQ(profile.sex, std::optional<std::string>("男"_gbk));
        // nickname_from_service reports the UTF-8 bytes and a not_text flag without converting to
        // GBK.
        const service_nickname sent = nickname_from_service("6", settings);
        EXPECT_EQ(sent.not_text, !c.text);
        EXPECT_EQ(sent.utf8, c.text ? c.nick : std::string());
        // Across the three calls a nickname that is not text leaves exactly two staff.net lines,
        // and a text nickname leaves none.
        EXPECT_EQ(log.texts("staff.net").size(), c.text ? 0u : 2u) << log.all();
    }
}

TEST_F(ProfileLookup, FieldsAndSex) {
    struct sex_case {
        std::string sex;
        std::optional<std::string> shown;
    };
    // Every other field keeps fake_profile's defaults, so sex is the only thing that changes
    // across the rows.
    const sex_case cases[] = {{"0", "女"_gbk}, {"1", "男"_gbk}, {"2", std::nullopt}, {"", std::nullopt}};
    for (const sex_case& c : cases) {
        SCOPED_TRACE(c.sex);
        fake_profile p;
        p.sex = c.sex;
        service.set_profile("42", profile_jsonp(p));
        yy_profile profile = look_up_profile("42", settings);
        EXPECT_EQ(profile.nick, "小明"_gbk);
        EXPECT_EQ(profile.sign, "签名"_gbk);
        EXPECT_EQ(profile.intro, "自我介绍"_gbk);
        EXPECT_EQ(profile.birthday, "1990-01-02");
        EXPECT_EQ(profile.age, "34");
        EXPECT_EQ(profile.city, "广州"_gbk);
        EXPECT_EQ(profile.province, "广东"_gbk);
        EXPECT_EQ(profile.sex, c.shown);
    }
}

TEST_F(ProfileLookup, HeadPictureDecodedOrCleared) {
    struct picture_case {
        const char* what;
        fake_reply reply;
        bool decoded;
        bool bytes_kept;
    };
    // A reply with the given body and status, 200 unless one is given.
    auto body = [](std::string bytes, int status = 200) {
        fake_reply reply;
        reply.status = status;
        reply.body = std::move(bytes);
        return reply;
    };
    const std::string jpeg = encoded_picture("JPEG", 40, 30);
    const std::string png = encoded_picture("PNG", 40, 30);
    // Only a complete JPEG or PNG decodes. Other bodies, even a 404 page, are still kept as bytes,
    // unless the body is empty or one byte over default_max_body_bytes, where nothing is kept.
    const picture_case cases[] = {
        {"JPEG", body(jpeg), true, true},
        {"PNG", body(png), true, true},
        {"garbage", body("this is not a picture"), false, true},
        {"a BMP is not a head picture", body(encoded_picture("BMP", 40, 30)), false, true},
        {"a truncated PNG", body(png.substr(0, 40)), false, true},
        {"404 with a page", body("<html>404</html>", 404), false, true},
        {"empty", body(""), false, false},
        {"over the size cap", body(std::string(default_max_body_bytes + 1, 'x')), false, false},
    };
    for (const picture_case& c : cases) {
        SCOPED_TRACE(c.what);
        service.set_reply("/head.img", c.reply);
        fake_profile p;
        p.head_url = service.url("/head.img");
        service.set_profile("77", profile_jsonp(p));
        // Clearing the log leaves just this row's profile request and picture request, which is
        // why exactly two are expected.
        service.clear_log();
        yy_profile profile = look_up_profile("77", settings);
        EXPECT_EQ(profile.head_url, p.head_url);
        EXPECT_EQ(!profile.head_image.isNull(), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(profile.head_image.size(), QSize(40, 30));
        }
        EXPECT_EQ(!profile.head_picture.empty(), c.bytes_kept);
        // the picture is fetched with a POST of no body, as a form
        std::vector<logged_request> requests = service.requests();
        ASSERT_EQ(requests.size(), 2u);
        // requests[0] is the profile look-up and requests[1] the picture fetch.
        EXPECT_EQ(requests[1].request_line, "POST /head.img HTTP/1.1");
        EXPECT_EQ(requests[1].header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(requests[1].body, "");
    }
}

TEST_F(ProfileLookup, NoFetchWithoutAHeadAddress) {
    fake_profile p;
    p.head_url = "";
    service.set_profile("8", profile_jsonp(p));
    yy_profile profile = look_up_profile("8", settings);
    EXPECT_EQ(profile.nick, "小明"_gbk);
    EXPECT_TRUE(profile.head_picture.empty());
    EXPECT_TRUE(profile.head_image.isNull());
    // Only the profile request reached the service, so an empty head address leads to no fetch.
    EXPECT_EQ(service.request_count(), 1u);
}

TEST_F(ProfileLookup, AHeadAddressOfAnotherSchemeIsNotFetched) {
    fake_profile p;
    p.head_url = "file:///etc/passwd";
    service.set_profile("9", profile_jsonp(p));
    yy_profile profile = look_up_profile("9", settings);
    EXPECT_TRUE(profile.head_picture.empty());
    // A file address is never fetched, and the service saw only the profile request.
    EXPECT_EQ(service.request_count(), 1u);
}

TEST_F(ProfileLookup, AFailedLookUpGivesAnEmptyProfile) {
    fake_reply error;
    error.status = 500;
    error.body = "<html>error</html>";
    service.set_profile_reply("3", error);
    const profile_service_settings unreachable{"127.0.0.1:" + std::to_string(closed_port()), "7654321"};
    for (const yy_profile& profile :
         {look_up_profile("3", settings), look_up_profile("3", unreachable), look_up_profile("unknown", settings)}) {
        EXPECT_EQ(profile.nick, "");
        EXPECT_EQ(profile.sign, "");
        EXPECT_EQ(profile.intro, "");
        EXPECT_EQ(profile.birthday, "");
        EXPECT_EQ(profile.age, "");
        EXPECT_EQ(profile.city, "");
        EXPECT_EQ(profile.province, "");
        EXPECT_EQ(profile.sex, std::nullopt);
        EXPECT_TRUE(profile.head_image.isNull());
    }
}

TEST_F(ProfileLookup, AStoppedWorkerGivesUpTheLookUp) {
    fake_reply silent;
    silent.mode = reply_mode::silent;
    // A silent reply never answers, so the look-up blocks until the worker is stopped.
    service.set_profile_reply("6", silent);
    std::string nick;
    std::atomic<bool> returned{false};
    worker_ptr w = start_worker([&] {
        nick = look_up_nickname("6", settings);
        returned = true;
    });
    // Waiting until the service has the request makes the stop hit the look-up mid-exchange rather
    // than before it starts.
    while (service.lookups_of("6") == 0)
        std::this_thread::sleep_for(10ms);
    auto start = std::chrono::steady_clock::now();
    // stop_worker may wait up to 10 s, but the look-up has to give up well within 5 s, return, and
    // leave the failure text.
    EXPECT_TRUE(stop_worker(w, 10s));
    EXPECT_LT(seconds_since(start), 5.0);
    EXPECT_TRUE(returned);
    EXPECT_EQ(nick, "查询失败"_gbk);
}

TEST_F(ProfileLookup, ConcurrentLookUpsDoNotMix) {
    for (int i = 0; i < 8; ++i) {
        fake_profile p;
        p.nick = "nick" + std::to_string(i);
        service.set_profile(std::to_string(i), profile_jsonp(p));
    }
    std::vector<std::string> nicks(8);
    // Eight threads each look up their own number three times. Each thread writes only nicks[i],
    // so the vector needs no lock.
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round)
                nicks[i] += look_up_nickname(std::to_string(i), settings) + ";";
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 8; ++i) {
        std::string one = "nick" + std::to_string(i) + ";";
        // Each thread must see only its own nickname, three times over, and the service must count
        // three look-ups per number.
        EXPECT_EQ(nicks[i], one + one + one);
        EXPECT_EQ(service.lookups_of(std::to_string(i)), 3);
    }
}

TEST_F(ProfileLookup, ActiveSettingsAreUsedByDefault) {
    // Installs the fixture's settings as the active ones so the one-argument calls use them. The
    // defaults are put back at the end so later tests see no active service.
    set_active_profile_service_settings(settings);
    fake_profile p;
    p.nick = "默认";
    service.set_profile("1", profile_jsonp(p));
    EXPECT_EQ(look_up_nickname("1"), "默认"_gbk);
    // Without settings, the address is built from the active settings: the service's profile path
    // plus the callback and the name.
    EXPECT_EQ(profile_lookup_url("1"), service.url(service.profile_path()) + "?callback=nickCallback&name=1");
    // The expectations above do not return early, so a failed one still reaches this reset.
    set_active_profile_service_settings(profile_service_settings{});
}

}  // namespace
