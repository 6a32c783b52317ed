#pragma once
// The self-update's download: fetch the new executable, store it beside the running one
// and remove the running one. The running executable goes only once the new one arrived
// whole (its length known and met), is a program of this machine and is stored whole under
// its new name; every failure keeps it and tells the user "更新失败！".
//
// Blocking: run it in a worker. It knows no windows: what the user is to read goes through
// `tell`, which may block until the user has read it.

#include <cstddef>
#include <functional>
#include <string>

// The largest executable that the download accepts.
inline constexpr std::size_t max_update_bytes = std::size_t(256) << 20;

// The longest the whole download may take: ample for an executable of tens of megabytes
// over a slow line, yet a server that sends a byte now and then (which no stall limit
// catches) cannot hold the update window for ever.
inline constexpr int max_update_download_ms = 10 * 60 * 1000;

struct self_update_plan {
    std::string download_url;     // GBK, from the version row
    std::string remote_version;   // GBK, names the new file
    std::string executable_path;  // the running executable (UTF-8); replaced by the update
    std::size_t max_bytes = max_update_bytes;
    int total_timeout_ms = max_update_download_ms;
    std::function<bool()> should_stop;  // ends the download as a failure
};

enum class update_outcome {
    updated,     // the new executable is in place; the running one was removed
    no_address,  // the version row gave no download address
    failed,      // nothing changed: the running executable stays
};

// A message for the user: text and title (GBK; an empty title: the boxes' own).
using update_notice = std::function<void(const std::string& text, const std::string& title)>;

update_outcome download_update(const self_update_plan& plan, const update_notice& tell);

// Writes the bytes whole to `path` through a temporary file in its folder, executable like
// `executable_path`; false, and no file at `path` changed, when any step fails.
bool store_update_file(const std::string& path, const std::string& bytes, const std::string& executable_path);

// Removes the running executable with the system call (a running program's file may be
// unlinked; the program goes on until it ends). True when it is gone.
bool delete_own_executable(const std::string& executable_path);
