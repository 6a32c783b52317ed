#pragma once
// An HTTPS server with a self-signed certificate made for this run: openssl's s_server on
// 127.0.0.1 at a free port, ended when the object goes. The certificate names 127.0.0.1,
// so the only thing wrong with it is that nobody vouches for it.

#include <string>

class tls_test_server {
public:
    tls_test_server();
    ~tls_test_server();
    tls_test_server(const tls_test_server&) = delete;
    tls_test_server& operator=(const tls_test_server&) = delete;

    // False, with the reason, when openssl is missing or the server did not come up.
    bool running(std::string& why_not) const;
    std::string url(const std::string& path = "/") const;

private:
    std::string folder_;
    int port_ = 0;
    int pid_ = -1;
    std::string failure_;
};
