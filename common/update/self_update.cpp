/*
 * Fetches the new executable, checks it, stores it beside the running one and then removes the
 * running one. The target path is worked out before anything is downloaded, so a version that
 * makes no file name costs no transfer. The download is bounded by the plan's byte limit, total
 * timeout and `should_stop`, and its bytes must pass `is_program_for_this_machine` before they are
 * written. Every failure logs its reason and goes through `fail`, which tells the user and returns
 * `failed`. Only a stored file leads to the success message and the unlink.
 */
#include "update/self_update.h"

#include "net/whole_file_read.h"
#include "office/replaced_file.h"
#include "platform/logging.h"
#include "text/encoding.h"
#include "update/program_image.h"
#include "update/update_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

namespace {

// The running executable's permissions, and at least read, write and run for its owner.
mode_t executable_mode(const std::string& executable_path) {
    // When `stat` fails the mode falls back to 0755. Masking with 0777 drops the file type and the
    // setuid, setgid and sticky bits.
    struct stat status {};
    mode_t mode = ::stat(executable_path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0755;
    // Forcing owner read, write and run means 0644 becomes 0744, so the owner can always start the
    // new file.
    return mode | S_IRWXU;
}

// Returns false so that each failing step can log and leave in one `return`.
bool not_stored(const std::string& path, const std::string& reason) {
    qCWarning(log_update, "update failed: the new executable %s could not be stored: %s", path.c_str(), reason.c_str());
    return false;
}

// Reads `errno`, so it must be called straight after the failing call, before anything else can
// change `errno`.
std::string system_reason() {
    return std::generic_category().message(errno);
}

}  // namespace

// The steps run in a fixed order: open, write, `fchmod`, commit. Any early return skips `commit`.
bool store_update_file(const std::string& path, const std::string& bytes, const std::string& executable_path) {
    replaced_file file(path);
    if (office_result opened = file.open(); !opened)
        return not_stored(path, opened.error);
    // A short count from `fwrite` counts as a failure, so a partly written file is never
    // committed.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.file()) != bytes.size())
        return not_stored(path, system_reason());
    // Executable before it gets its name, so the name never shows a half-made program.
    if (::fchmod(::fileno(file.file()), executable_mode(executable_path)) != 0)
        return not_stored(path, system_reason());
    // `commit` is the step that gives the written file its name at `path`.
    if (office_result committed = file.commit(); !committed)
        return not_stored(path, committed.error);
    return true;
}

bool delete_own_executable(const std::string& executable_path) {
    if (::unlink(executable_path.c_str()) == 0)
        return true;
    // The caller ignores the result, so a failed unlink only leaves this warning.
    qCWarning(log_update, "the old executable %s stays: %s", executable_path.c_str(), system_reason().c_str());
    return false;
}

update_outcome download_update(const self_update_plan& plan, const update_notice& tell) {
    // An empty address gets its own message and title and returns `no_address` rather than
    // `failed`.
    if (plan.download_url.empty()) {
        tell("下载地址获取空了！"_gbk, "系统消息！"_gbk);
        return update_outcome::no_address;
    }
    // The empty title lets the message boxes use their own.
    auto fail = [&] {
        tell("更新失败！"_gbk, {});
        return update_outcome::failed;
    };
    std::optional<std::string> target = update_file_path(plan.executable_path, plan.remote_version);
    if (!target) {
        qCWarning(log_update, "update failed: the new version's name makes no file name beside %s",
                  plan.executable_path.c_str());
        return fail();
    }

    whole_file_options download;
    // The version row's address is GBK; the reader is given it as UTF-8.
    download.url = gbk_to_utf8(plan.download_url);
    download.max_bytes = plan.max_bytes;
    download.total_timeout_ms = plan.total_timeout_ms;
    download.should_stop = plan.should_stop;
    // Empty when the download did not arrive whole, including when it hit `max_bytes`, the timeout
    // or `should_stop`.
    std::optional<std::string> bytes = read_whole_file(download);
    if (!bytes) {
        qCWarning(log_update, "update failed: the download did not arrive whole");
        return fail();
    }
    // An error page sent with a success status, or a program for another machine, would
    // leave the user with nothing that runs.
    if (!is_program_for_this_machine(*bytes)) {
        qCWarning(log_update, "update failed: the download is not a program of this machine");
        return fail();
    }
    // `store_update_file` has already logged its own reason.
    if (!store_update_file(*target, *bytes, plan.executable_path))
        return fail();

    // Success is told before the old executable is removed. The result is `updated` even when the
    // unlink fails.
    tell("更新成功！"_gbk, {});
    delete_own_executable(plan.executable_path);
    return update_outcome::updated;
}
