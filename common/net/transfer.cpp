/*
 * Runs one HTTP exchange with libcurl for a transfer_request and fills a transfer_result with the
 * last response's status line, header lines and body. run_transfer configures an easy handle:
 * protocols, redirects, timeouts, size limits, proxy, headers and method. perform then drives it
 * on a multi handle while the header, body and progress callbacks fill a shared receiving record
 * and watch for a stop. The outcome is logged through a per-host record that turns repeated
 * identical failures into debug messages. A failure, a limit overrun or a stop returns a fresh
 * result with only the error set.
 */
#include "net/transfer.h"

#include "net/url_parts.h"
#include "platform/logging.h"
#include "platform/workers.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>

namespace {

void initialise_curl_once() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so it runs once for the whole process before the first
    // easy handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct easy_deleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct multi_deleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct list_deleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using list_ptr = std::unique_ptr<curl_slist, list_deleter>;

// If an append fails, the list built so far is kept and the remaining lines are dropped. An empty
// input gives a null list, which libcurl takes as no extra lines.
list_ptr make_list(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (!longer)
            break;
        list = longer;
    }
    return list_ptr(list);
}

// What the callbacks fill while the exchange runs.
struct receiving {
    // Both pointers refer to locals of run_transfer and are valid only while it runs.
    const transfer_request* request = nullptr;
    transfer_result* result = nullptr;
    std::size_t header_bytes = 0;
    // Set by either callback when a limit is hit. The callback then returns 0, and libcurl aborts
    // with a write error.
    bool over_limit = false;
};

bool should_stop(const transfer_request& request) {
    // A stop comes either from the workers' shared request or from the request's own callback,
    // which may be empty.
    return stop_requested() || (request.should_stop && request.should_stop());
}

std::string without_line_end(const char* data, std::size_t length) {
    // Trailing CR and LF are stripped, so "Server: x\r\n" becomes "Server: x", and the blank line
    // ending a header block becomes empty and is skipped.
    while (length > 0 && (data[length - 1] == '\n' || data[length - 1] == '\r'))
        --length;
    return std::string(data, length);
}

size_t on_header(char* data, size_t size, size_t count, void* context) {
    auto* state = static_cast<receiving*>(context);
    std::size_t length = size * count;
    state->header_bytes += length;
    // The count covers every response of the exchange, redirects included, because header_bytes is
    // never reset.
    if (state->header_bytes > state->request->max_header_bytes) {
        state->over_limit = true;
        return 0;
    }
    std::string line = without_line_end(data, length);
    // Every response (a redirect, a proxy's tunnel, an interim 1xx) starts afresh: the
    // caller sees the headers of the last one.
    if (line.rfind("HTTP/", 0) == 0) {
        state->result->status_line = line;
        state->result->header_lines.clear();
    } else if (!line.empty()) {
        state->result->header_lines.push_back(std::move(line));
    }
    return length;
}

size_t on_body(char* data, size_t size, size_t count, void* context) {
    auto* state = static_cast<receiving*>(context);
    std::size_t length = size * count;
    std::string& body = state->result->body;
    // Checked before appending, so the body never grows past max_body_bytes. With a limit of 100
    // and 90 bytes held, a 20-byte chunk aborts the exchange.
    if (body.size() + length > state->request->max_body_bytes) {
        state->over_limit = true;
        return 0;
    }
    body.append(data, length);
    return length;
}

int on_progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<receiving*>(context);
    // A non-zero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
    return should_stop(*state->request) ? 1 : 0;
}

long clamp_ms(long long ms) {
    // Keeps timeouts between 1 ms and INT_MAX. A 0, which libcurl reads as its default or no
    // limit, never reaches it, nor does a negative value, and the result fits a 32-bit long.
    return static_cast<long>(std::clamp<long long>(ms, 1, INT_MAX));
}

void set_method(CURL* easy, const transfer_request& request) {
    const std::string& verb = request.verb;
    bool with_body = !request.body.empty();
    // HEAD sends no body even when one is given, and never gets a custom verb.
    if (verb == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    // A body turns any verb into a POST underneath. The size is set explicitly, so zero bytes
    // inside the body are sent too; a PUT with a body then gets its own word back just below.
    if (verb == "POST" || with_body) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // Other verbs, and a GET that carries a body, keep their own word on the request line.
    if (verb != "POST" && (verb != "GET" || with_body))
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb.c_str());
}

// Runs the exchange on a multi handle, so that a stop is noticed within a tenth of a
// second even while nothing arrives.
CURLcode perform(CURL* easy, const transfer_request& request) {
    // A fresh multi handle holds this one easy handle for the length of the exchange.
    std::unique_ptr<CURLM, multi_deleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    // If the loop ends on a stop, or with nothing running and no completion message, the exchange
    // counts as aborted by callback, the same code on_progress produces.
    CURLcode outcome = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            outcome = CURLE_RECV_ERROR;
            break;
        }
        int queued = 0;
        // Only one handle is attached, so a DONE message is always this exchange's.
        if (CURLMsg* message = curl_multi_info_read(multi.get(), &queued); message && message->msg == CURLMSG_DONE) {
            outcome = message->data.result;
            break;
        }
        // Checked between polls, so a stop ends the loop after at most one 100 ms poll even when
        // the progress callback is not reached.
        if (running == 0 || should_stop(request))
            break;
        curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
    // The easy handle leaves the multi handle before the multi handle is cleaned up at the end of
    // this function; the easy handle itself lives on in run_transfer.
    curl_multi_remove_handle(multi.get(), easy);
    return outcome;
}

// What each host's last exchange said, so that a service that fails the same way for every
// member of a list is logged once (the repeats as debug messages), until it answers again or
// fails another way.
class exchange_log {
public:
    void failed(const std::string& verb, const std::string& host, const std::string& why) {
        bool repeated = false;
        {
            std::lock_guard lock(mutex_);
            // Once more than 64 hosts are held, the record is dropped whole; this bounds its size
            // at the cost of a known failure warning once more.
            if (last_failure_.size() > 64)
                last_failure_.clear();
            std::string& said = last_failure_[host];
            // Only the same reason for the same host counts as a repeat; a different reason warns
            // again and becomes the one remembered.
            repeated = said == why;
            said = why;
        }
        // Logging happens after the lock is released.
        if (repeated)
            qCDebug(log_net, "%s %s failed again: %s", verb.c_str(), host.c_str(), why.c_str());
        else
            qCWarning(log_net, "%s %s failed: %s", verb.c_str(), host.c_str(), why.c_str());
    }
    void answered(const std::string& verb, const std::string& host, int status) {
        {
            std::lock_guard lock(mutex_);
            // An answer clears the host's record, so its next failure warns again even with the
            // earlier reason.
            last_failure_.erase(host);
        }
        qCDebug(log_net, "%s %s: status %d", verb.c_str(), host.c_str(), status);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> last_failure_;
};

exchange_log& exchanges() {
    static exchange_log* log = new exchange_log;  // never destroyed: workers may log at exit
    return *log;
}

// Logs how the exchange ended: libcurl's reason, a limit or the status, with the host alone.
void log_outcome(const transfer_request& request, CURLcode outcome, bool over_limit, long status) {
    const std::string host = url_host_for_log(request.url);
    // An abort while a stop is requested is not a failure: it is logged at debug level and leaves
    // the host's failure record untouched.
    if (outcome == CURLE_ABORTED_BY_CALLBACK && should_stop(request)) {
        qCDebug(log_net, "%s %s stopped", request.verb.c_str(), host.c_str());
    } else if (over_limit) {
        exchanges().failed(request.verb, host, "the answer is over its size limit");
    } else if (outcome != CURLE_OK) {
        exchanges().failed(request.verb, host,
                           std::string(curl_easy_strerror(outcome)) + " (curl error " + std::to_string(outcome) + ")");
    } else if (status >= 400) {
        exchanges().failed(request.verb, host, "the server answered with status " + std::to_string(status));
    } else {
        exchanges().answered(request.verb, host, static_cast<int>(status));
    }
}

bool is_token_character(unsigned char c) {
    if (c >= '0' && c <= '9')
        return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// A sendable line is a token name followed either by ':' and any value, or by ';' and nothing
// more, with no CR, LF or zero byte anywhere. "X-A: 1", "X-A;" and "Accept:" pass; "X-A; 1" and ":
// 1" do not.
bool is_sendable_header_line(const std::string& line) {
    std::size_t end_of_name = line.find_first_of(":;");
    if (end_of_name == std::string::npos || end_of_name == 0)
        return false;
    for (std::size_t i = 0; i < end_of_name; ++i)
        if (!is_token_character(static_cast<unsigned char>(line[i])))
            return false;
    if (line[end_of_name] == ';' && end_of_name + 1 != line.size())
        return false;
    // The string_view has length 3 so that the zero byte is among the characters searched for.
    return line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

transfer_result run_transfer(const transfer_request& request) {
    transfer_result result;
    // A request without a web URL or a verb returns the default result without any network
    // activity.
    if (!is_web_url(request.url) || request.verb.empty())
        return result;
    initialise_curl_once();
    std::unique_ptr<CURL, easy_deleter> easy(curl_easy_init());
    if (!easy)
        return result;
    CURL* e = easy.get();
    // The callbacks write into `result` through this record; it outlives the transfer, since
    // perform returns before this function does.
    receiving state{&request, &result};

    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for timeouts, which matters because transfers run on worker
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // From https a redirect may only go on to https.
    bool secure = is_web_url(request.url) && (request.url[4] | 0x20) == 's';
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, max_redirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);

    const transfer_timeouts& t = request.timeouts;
    // Resolving and connecting share one limit, their sum: 2000 ms to resolve plus 3000 ms to
    // connect gives 5000 ms.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, clamp_ms(static_cast<long long>(t.resolve_ms) + t.connect_ms));
    // Send and receive stalls map onto libcurl's low-speed check: less than 1 byte per second for
    // the longer of the two, rounded up to whole seconds, ends the exchange. For example, 1500 ms
    // becomes 2 s.
    long stall_ms = clamp_ms(std::max(t.send_ms, t.receive_ms));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, (stall_ms + 999) / 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, clamp_ms(t.total_ms));

    // A body whose announced length is over the limit is refused early; on_body enforces the limit
    // as the bytes arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &state);
    // Progress reporting must be on, or the stop callback is never called.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &state);

    // An empty proxy also keeps libcurl from taking one from the environment.
    std::string proxy = request.proxy.empty() || request.proxy.find("://") != std::string::npos
                            ? request.proxy
                            : "http://" + request.proxy;
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(e, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    // Keeps the request's headers off the CONNECT sent to the proxy, which receives only
    // proxy_headers.
    curl_easy_setopt(e, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
    // An agent that would break its header line is not announced.
    if (!request.agent.empty() && request.agent.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos)
        curl_easy_setopt(e, CURLOPT_USERAGENT, request.agent.c_str());

    // libcurl would add an Accept, a form Content-Type and an Expect line of its own; the
    // empty lines at the end switch those off (a line of the caller's still goes out).
    std::vector<std::string> lines;
    // Lines that fail the check are dropped silently; the request still goes out.
    for (const std::string& line : request.headers)
        if (is_sendable_header_line(line))
            lines.push_back(line);
    for (const char* off : {"Accept:", "Content-Type:", "Expect:"})
        lines.emplace_back(off);
    // Both lists must outlive perform, because libcurl keeps only the pointers; they are freed
    // when run_transfer returns.
    list_ptr headers = make_list(lines);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    std::vector<std::string> proxy_lines;
    for (const std::string& line : request.proxy_headers)
        if (is_sendable_header_line(line))
            proxy_lines.push_back(line);
    list_ptr proxy_headers = make_list(proxy_lines);
    curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxy_headers.get());

    set_method(e, request);

    CURLcode outcome = perform(e, request);
    long status = 0;
    // The status is read only for a finished exchange within its limits; otherwise it stays 0 for
    // the log.
    if (outcome == CURLE_OK && !state.over_limit)
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    log_outcome(request, outcome, state.over_limit, status);
    // Any failure returns a fresh result, so headers and a partial body already received are not
    // passed on.
    if (outcome != CURLE_OK || state.over_limit) {
        transfer_result failed;
        // A limit overrun that libcurl still reported as success gets a write error, so a failed
        // result never carries CURLE_OK.
        failed.error = outcome == CURLE_OK ? CURLE_WRITE_ERROR : outcome;
        return failed;
    }
    result.status = static_cast<int>(status);
    // Any status, 4xx and 5xx included, counts as completed here; judging the status is the
    // caller's matter.
    result.completed = true;
    return result;
}
