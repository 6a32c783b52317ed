// The self-update's download against a local server, on a copy of a dummy program: what
// is stored, what is removed and what the user is told, for every way it can go.

#include "net/web_request.h"
#include "net_test_support.h"
#include "text/encoding.h"
#include "update/self_update.h"
#include "update_sandbox.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <utility>

namespace {

using names = std::vector<std::string>;
using notice = std::pair<std::string, std::string>;  // text and title, GBK

// The notice expected from every failed update once the plan is accepted. It is a text with an
// empty title, unlike the no-address notice, which carries its own title.
const notice failed_notice{"更新失败！"_gbk, ""};

// Each test gets three things: a fake service serving the dummy program at /console.bin, a sandbox
// folder holding a copy of it named "console", and the notices the update gave, in order.
class self_update : public ::testing::Test {
protected:
    // The program is served with an octet-stream type under its own path. Cases that need other
    // replies register them on other paths, so they never disturb this one.
    void SetUp() override {
        fake_reply program;
        program.headers = {"Content-Type: application/octet-stream"};
        program.body = dummy_program_bytes();
        service.set_reply("/console.bin", program);
    }

    // Builds the plan on the fixture's own sandbox, so that expect_unchanged and the sandbox
    // checks look at the folder the update wrote to.
    update_outcome update(const std::string& url, const std::string& version) {
        self_update_plan plan;
        plan.download_url = url;
        plan.remote_version = version;
        plan.executable_path = sandbox.executable_path();
        return update(plan);
    }
    // Every notice is kept as a (text, title) pair. Tests can then compare the whole sequence,
    // which also proves that exactly one notice was given.
    update_outcome update(const self_update_plan& plan) {
        return download_update(
            plan, [this](const std::string& text, const std::string& title) { told.emplace_back(text, title); });
    }

    // The old program is there as it was, and nothing else is.
    void expect_unchanged() {
        // files() lists the whole folder. A leftover partial or temporary download fails this
        // check just as a missing program would.
        EXPECT_EQ(sandbox.files(), names{"console"});
        EXPECT_EQ(sandbox.read("console"), dummy_program_bytes());
        // The mode is checked as well as the bytes. This catches a failed update that rewrote the
        // file in place or lost its executable bit.
        EXPECT_TRUE(sandbox.is_executable("console"));
    }

    // Members are built before SetUp runs, so the service already exists when SetUp registers
    // /console.bin on it.
    fake_profile_service service;
    update_sandbox sandbox;
    std::vector<notice> told;
};

TEST_F(self_update, a_whole_download_replaces_the_program_under_its_new_name) {
    // Running the copy first shows that the sandbox program works. A later run failure then points
    // at the update rather than at the fixture.
    ASSERT_EQ(sandbox.run("console"), "update dummy\n");

    EXPECT_EQ(update(service.url("/console.bin"), "v1.1"), update_outcome::updated);

    EXPECT_EQ(told, std::vector<notice>{notice("更新成功！"_gbk, "")});
    // Only the new name is left, and the old "console" is gone. The new name is the old one with
    // the remote version appended directly: "console" + "v1.1".
    EXPECT_EQ(sandbox.files(), names{"consolev1.1"});
    EXPECT_TRUE(sandbox.is_executable("consolev1.1"));
    EXPECT_EQ(sandbox.read("consolev1.1"), dummy_program_bytes());
    EXPECT_EQ(sandbox.run("consolev1.1"), "update dummy\n");
    // The update fetches exactly the given path, with a plain GET.
    EXPECT_EQ(service.last_request().request_line, "GET /console.bin HTTP/1.1");
}

// A stale file already at the target name must not block the update. It must also not survive with
// its old bytes or its non-executable mode.
TEST_F(self_update, a_file_of_the_new_name_is_replaced_whole) {
    {
        // Written inside its own block, so the handle is closed before the update runs.
        std::FILE* old = std::fopen(sandbox.path("consolev1.1").c_str(), "wb");
        ASSERT_NE(old, nullptr);
        std::fputs("an older download", old);
        std::fclose(old);
    }
    EXPECT_EQ(update(service.url("/console.bin"), "v1.1"), update_outcome::updated);
    EXPECT_EQ(sandbox.files(), names{"consolev1.1"});
    EXPECT_EQ(sandbox.read("consolev1.1"), dummy_program_bytes());
    EXPECT_TRUE(sandbox.is_executable("consolev1.1"));
}

TEST_F(self_update, an_empty_address_says_so_and_changes_nothing) {
    // An empty address has its own outcome and a titled notice. The request count below shows that
    // nothing was sent.
    EXPECT_EQ(update("", "v1.1"), update_outcome::no_address);
    EXPECT_EQ(told, std::vector<notice>{notice("下载地址获取空了！"_gbk, "系统消息！"_gbk)});
    expect_unchanged();
    EXPECT_EQ(service.request_count(), 0u);
}

// Builds a reply from a status and a body. The mode chooses how the fake server delivers it, by
// default a normal answer with no extra headers.
fake_reply reply_of(int status, std::string body, reply_mode mode = reply_mode::answer,
                    std::vector<std::string> headers = {}) {
    fake_reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.mode = mode;
    reply.headers = std::move(headers);
    return reply;
}

// The dummy program with its ELF header changed at `at`.
std::string program_patched(std::size_t at, std::initializer_list<unsigned char> bytes) {
    // For example, at 4 with {1} the class byte of e_ident becomes 1, and the copy claims to be
    // 32-bit. The caller must keep at + bytes.size() within the program's size.
    std::string program = dummy_program_bytes();
    for (unsigned char byte : bytes)
        program[at++] = static_cast<char>(byte);
    return program;
}

// One row of the server table: a label for SCOPED_TRACE, the reply, the outcome the update must
// return, and an optional address used instead of /update.
struct server_behaviour {
    const char* what;
    fake_reply reply;  // served at /update
    update_outcome expected;
    std::string url = {};  // when not the service's /update
};

// Whatever the server does, the old program goes only for a new one that arrived whole and
// runs here.
TEST_F(self_update, only_a_whole_program_of_this_machine_replaces_the_old_one) {
    const std::string program = dummy_program_bytes();
    // Sends the whole program with no Content-Length and then closes. With neither a length nor a
    // closing chunk, the update cannot know that every byte came, so the row below expects
    // failure.
    fake_reply no_length = reply_of(200, program);
    no_length.announce_length = false;
    // Announces half the size. A client that trusted the length would keep a truncated program,
    // and one that read past it would see a mismatch; either way the update must fail.
    fake_reply short_length = reply_of(200, program);
    short_length.announced_length = program.size() / 2;
    // e_machine (after e_ident and e_type) naming another processor; e_ident's class 32-bit.
    const unsigned char other_machine = program[18] == 62 ? 183 : 62;  // x86-64 or AArch64
    // Only the first two rows may update: a whole program with its length, and one sent in
    // complete chunks. Every other row must leave the old program in place, whether the transfer
    // was cut, mislabelled, the wrong binary or never connected.
    const std::vector<server_behaviour> cases = {
        {"a program with its length", reply_of(200, program), update_outcome::updated},
        {"a program in chunks", reply_of(200, program, reply_mode::chunked), update_outcome::updated},
        {"no length, cut halfway", reply_of(200, program, reply_mode::unannounced_cut), update_outcome::failed},
        {"no length, the whole program, then closed", no_length, update_outcome::failed},
        {"chunks cut before the closing chunk", reply_of(200, program, reply_mode::chunked_cut),
         update_outcome::failed},
        {"a length longer than what came", reply_of(200, program, reply_mode::close_mid_body), update_outcome::failed},
        {"a length shorter than the program", short_length, update_outcome::failed},
        {"an HTML page with 200",
         reply_of(200, "<html><body>404 Not Found</body></html>\r\n", reply_mode::answer, {"Content-Type: text/html"}),
         update_outcome::failed},
        {"a program for another processor", reply_of(200, program_patched(18, {other_machine, 0})),
         update_outcome::failed},
        {"a 32-bit program", reply_of(200, program_patched(4, {1})), update_outcome::failed},
        {"not found", reply_of(404, "no such page"), update_outcome::failed},
        {"server error with a body", reply_of(500, program), update_outcome::failed},
        {"empty body", reply_of(200, ""), update_outcome::failed},
        {"refused connection",
         {},
         update_outcome::failed,
         "http://127.0.0.1:" + std::to_string(closed_port()) + "/console.bin"},
        {"not http", {}, update_outcome::failed, "file://" + sandbox.executable_path()},
        {"redirect to a missing page", redirect_reply("/missing"), update_outcome::failed},
    };
    // Every case runs in a fresh sandbox, so files left by one case cannot change the result of
    // the next.
    for (const server_behaviour& c : cases) {
        SCOPED_TRACE(c.what);
        service.set_reply("/update", c.reply);
        update_sandbox fresh;
        self_update_plan plan;
        // An empty url in the row means the service's /update path, which this iteration has just
        // set.
        plan.download_url = c.url.empty() ? service.url("/update") : c.url;
        plan.remote_version = "v1.1";
        plan.executable_path = fresh.executable_path();
        std::vector<notice> said;
        EXPECT_EQ(download_update(
                      plan, [&](const std::string& text, const std::string& title) { said.emplace_back(text, title); }),
                  c.expected);
        // On success the stored file must equal the served bytes and run, and it must be the only
        // file left.
        if (c.expected == update_outcome::updated) {
            EXPECT_EQ(said, std::vector<notice>{notice("更新成功！"_gbk, "")});
            EXPECT_EQ(fresh.files(), names{"consolev1.1"});
            EXPECT_EQ(fresh.read("consolev1.1"), program);
            EXPECT_EQ(fresh.run("consolev1.1"), "update dummy\n");
        } else {
            EXPECT_EQ(said, std::vector<notice>{failed_notice});
            EXPECT_EQ(fresh.files(), names{"console"});
            EXPECT_EQ(fresh.read("console"), program);
            EXPECT_EQ(fresh.run("console"), "update dummy\n");
        }
    }
}

TEST_F(self_update, a_version_that_could_steer_the_path_is_refused_before_any_download) {
    // Each of these versions is empty or would put a separator, a parent step or a control
    // character into the new file name. All six must be refused before any request, as the count
    // after the loop shows.
    for (std::string version : {"", "../v1.1", "v1/1", "..\\v1", "v1.1\n", "v1\x01"}) {
        SCOPED_TRACE(version);
        // The fixture's notice list is shared across iterations, so it is cleared before each
        // case.
        told.clear();
        EXPECT_EQ(update(service.url("/console.bin"), version), update_outcome::failed);
        EXPECT_EQ(told, std::vector<notice>{failed_notice});
        expect_unchanged();
    }
    EXPECT_EQ(service.request_count(), 0u);

    // Nor may the new name be the running program's own.
    update_sandbox dotted("console.v1");
    // The sandbox program is named "console.v1" and the version is ".v1". The update must fail
    // without a request, and the single file must stay as it was.
    self_update_plan plan;
    plan.download_url = service.url("/console.bin");
    plan.remote_version = ".v1";
    plan.executable_path = dotted.executable_path();
    EXPECT_EQ(download_update(plan, [](const std::string&, const std::string&) {}), update_outcome::failed);
    EXPECT_EQ(dotted.files(), names{"console.v1"});
    EXPECT_EQ(service.request_count(), 0u);
}

// A trickle reply never finishes, so only should_stop can end this download. Once stopped, the
// update must fail and leave the sandbox untouched.
TEST_F(self_update, a_stopped_download_keeps_the_old_program) {
    fake_reply endless;
    endless.mode = reply_mode::trickle;
    service.set_reply("/endless", endless);
    self_update_plan plan;
    plan.download_url = service.url("/endless");
    plan.remote_version = "v1.1";
    plan.executable_path = sandbox.executable_path();
    // The start time is captured once, when the lambda is made. Every poll therefore measures from
    // plan creation and turns true after 200 ms.
    plan.should_stop = [start = std::chrono::steady_clock::now()] {
        return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200);
    };
    EXPECT_EQ(download_update(plan, [](const std::string&, const std::string&) {}), update_outcome::failed);
    expect_unchanged();
}

TEST_F(self_update, a_dripping_download_ends_at_its_own_time_limit) {
    // The download may take far longer than a look-up, yet not for ever.
    EXPECT_GT(self_update_plan{}.total_timeout_ms, web_request_options{}.total_timeout_ms);
    // A dripping reply keeps sending slowly, so no idle timeout fires. Only the plan's own total
    // limit can end it.
    service.set_reply("/drip", dripping_reply());
    self_update_plan plan;
    plan.download_url = service.url("/drip");
    plan.remote_version = "v1.1";
    plan.executable_path = sandbox.executable_path();
    // Lowered to 1500 ms so the test ends quickly. The 10-second bound below leaves room for slow
    // machines while still catching a download held by the drip.
    plan.total_timeout_ms = 1500;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(update(plan), update_outcome::failed);
    EXPECT_LT(seconds_since(start), 10.0) << "the drip held the download past its limit";
    EXPECT_EQ(told, std::vector<notice>{failed_notice});
    expect_unchanged();
}

// The update run in a child process that cannot store: as root, folder permissions stop
// nobody, so the child drops to the user nobody; `file_size_limit` makes writes fail as
// on a full disk. The child reports what it was told; the files are checked here.
struct child_update {
    // ran stays false whenever the pipe, fork, privilege drop, report write or wait fails, or the
    // child exits nonzero. outcome and told then hold their defaults, so callers must check ran
    // first.
    bool ran = false;
    update_outcome outcome = update_outcome::updated;
    std::vector<std::string> told;
};

// The child writes the outcome as an integer on the first line, then one line per notice text,
// without titles. The parent reads to end of file, waits for the child and parses the lines, so
// "<n>\n<text>\n" becomes outcome n and told {text}.
child_update update_in_child(const self_update_plan& plan, bool unprivileged, rlim_t file_size_limit) {
    int report[2];
    if (::pipe(report) != 0)
        return {};
    // Both ends of the pipe are inherited. Each side closes the end it does not use, so the
    // parent's read sees end of file once the child has exited.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // Only root drops to user 65534 ("nobody"); for other users the folder permissions already
        // apply. The group goes first, because after setuid the process may no longer change its
        // group. Exit code 2 marks a failed drop.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        // With SIGXFSZ ignored, a write past file_size_limit returns an error instead of killing
        // the child. The update then sees what a full disk would give it.
        if (file_size_limit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
            rlimit limit{file_size_limit, file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::string lines;
        update_outcome outcome =
            download_update(plan, [&](const std::string& text, const std::string&) { lines += text + "\n"; });
        // The outcome is known only after the run, so it is placed in front of the collected
        // notices.
        lines = std::to_string(static_cast<int>(outcome)) + "\n" + lines;
        // The whole report goes out in one write. A short write exits with 3, and the parent then
        // treats the run as not having happened.
        ssize_t written = ::write(report[1], lines.data(), lines.size());
        ::_exit(written == static_cast<ssize_t>(lines.size()) ? 0 : 3);
    }
    ::close(report[1]);
    // Reads until the child's end of the pipe closes, collecting the report in 256-byte pieces.
    std::string received;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    child_update result;
    // Any failure to fork, reap the child or get a clean exit 0 returns a result with ran false.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.ran = true;
    std::size_t end = received.find('\n');
    result.outcome = static_cast<update_outcome>(std::stoi(received.substr(0, end)));
    // Each pass takes the text up to the next newline. The report ends with a newline, so after
    // the last notice start reaches received.size() and the loop stops.
    for (std::size_t start = end + 1; start < received.size(); start = end + 1) {
        end = received.find('\n', start);
        result.told.push_back(received.substr(start, end - start));
    }
    return result;
}

// Storing fails in three ways here: a read-only folder, a file-size limit, and a directory at the
// target name. The last block then shows that the same child path succeeds once writing is
// possible.
TEST_F(self_update, a_store_that_fails_keeps_the_old_program_and_leaves_no_part) {
    self_update_plan plan;
    plan.download_url = service.url("/console.bin");
    plan.remote_version = "v1.1";
    plan.executable_path = sandbox.executable_path();

    {
        SCOPED_TRACE("read-only folder");
        // The folder's mode is restored right after the child returns, before any ASSERT can end
        // the test. This keeps the later blocks and the sandbox cleanup able to write.
        ASSERT_EQ(::chmod(sandbox.folder().c_str(), 0555), 0);
        // Run unprivileged, because root would otherwise write despite the 0555 mode.
        child_update child = update_in_child(plan, true, RLIM_INFINITY);
        ASSERT_EQ(::chmod(sandbox.folder().c_str(), 0755), 0);
        ASSERT_TRUE(child.ran);
        EXPECT_EQ(child.outcome, update_outcome::failed);
        EXPECT_EQ(child.told, names{"更新失败！"_gbk});
        expect_unchanged();
    }
    {
        SCOPED_TRACE("full disk");
        // The child may keep root here. Only the 4096-byte file-size limit stops the write, since
        // the dummy is larger, as the check further down shows.
        child_update child = update_in_child(plan, false, 4096);
        ASSERT_TRUE(child.ran);
        EXPECT_EQ(child.outcome, update_outcome::failed);
        EXPECT_EQ(child.told, names{"更新失败！"_gbk});
        expect_unchanged();
    }
    {
        SCOPED_TRACE("a folder of the new name");
        // A directory cannot be replaced by the new program. The update must fail and leave both
        // the program and the directory in place.
        ASSERT_EQ(::mkdir(sandbox.path("consolev1.1").c_str(), 0755), 0);
        EXPECT_EQ(update(plan.download_url, "v1.1"), update_outcome::failed);
        EXPECT_EQ(told, std::vector<notice>{failed_notice});
        // The inner parentheses are needed because the braced list contains a comma, which would
        // otherwise split the macro's arguments.
        EXPECT_EQ(sandbox.files(), (names{"console", "consolev1.1"}));
        EXPECT_EQ(sandbox.read("console"), dummy_program_bytes());
    }
    // The dummy is larger than the limit that stood for the full disk, and the same child
    // updates where it may write: the failures above came from the folder and the disk.
    EXPECT_GT(dummy_program_bytes().size(), 4096u);
    // Removing the directory and opening the folder to 0777 lets the "nobody" child write there.
    // The child can then complete the update under the same conditions as the failed cases, minus
    // the restriction.
    ASSERT_EQ(::rmdir(sandbox.path("consolev1.1").c_str()), 0);
    ASSERT_EQ(::chmod(sandbox.folder().c_str(), 0777), 0);
    child_update child = update_in_child(plan, true, RLIM_INFINITY);
    ASSERT_TRUE(child.ran);
    EXPECT_EQ(child.outcome, update_outcome::updated);
    EXPECT_EQ(sandbox.files(), names{"consolev1.1"});
}

}  // namespace
