#include "update/update_file.h"

#include "text/encoding.h"

namespace {

// Checked on the UTF-8 form: there no byte of a longer character looks like "/" or "\",
// while in GBK "\" can be the second byte of a character.
bool may_join_a_file_name(std::string_view version_utf8) {
    if (version_utf8.empty())
        return false;
    for (unsigned char c : version_utf8)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

}  // namespace

std::optional<std::string> update_file_name(std::string_view executable_name, std::string_view remote_version) {
    const std::string version = gbk_to_utf8(remote_version);
    if (executable_name.empty() || !may_join_a_file_name(version))
        return std::nullopt;
    std::string name(executable_name.substr(0, executable_name.find('.')));
    name += version;
    if (name == executable_name || name == "." || name == "..")
        return std::nullopt;
    return name;
}

std::optional<std::string> update_file_path(const std::string& executable_path, std::string_view remote_version) {
    const std::size_t slash = executable_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : executable_path.substr(0, slash);
    const std::string own_name = slash == std::string::npos ? executable_path : executable_path.substr(slash + 1);
    std::optional<std::string> name = update_file_name(own_name, remote_version);
    if (!name)
        return std::nullopt;
    return folder + "/" + *name;
}
