#include "net/transfer.h"
#include "net/web_fetch.h"
#include "net/web_request.h"
#include "tls_test_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

// Certificates are always checked: a server whose certificate nobody vouches for is
// refused by the request and by the fetch, whatever the caller asks.
TEST(Certificates, ASelfSignedServerIsRefused) {
    tls_test_server server;
    std::string why_not;
    ASSERT_TRUE(server.running(why_not)) << why_not;

    // The refusal is the certificate's: the handshake got as far as checking it.
    transfer_request direct;
    direct.url = server.url();
    transfer_result result = run_transfer(direct);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.error, CURLE_PEER_FAILED_VERIFICATION);

    web_request_options request;
    request.url = server.url();
    request.timeout_seconds = 5;
    EXPECT_EQ(web_request(request), "");
    EXPECT_EQ(request.status, 0);
    EXPECT_EQ(request.response_headers, "");

    // A caller's object cannot be told to ignore it either.
    http_request object;
    EXPECT_FALSE(object.set_option(request_option::ssl_error_ignore_flags, 0x3300));
    web_request_options with_object;
    with_object.url = server.url();
    with_object.request_object = &object;
    EXPECT_EQ(web_request(with_object), "");

    web_fetch_options fetch;
    fetch.url = server.url("/head.jpg");
    fetch.method = 1;
    EXPECT_EQ(web_fetch(fetch), "");
    EXPECT_EQ(fetch.response_headers, "");
}

}  // namespace
