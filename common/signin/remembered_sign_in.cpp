#include "signin/remembered_sign_in.h"

#include "platform/secret_store.h"
#include "settings/settings_file.h"
#include "text/encoding.h"

namespace {

const std::string& tick() {
    static const std::string mark = "√"_gbk;
    return mark;
}

const std::string& cross() {
    static const std::string mark = "×"_gbk;
    return mark;
}

}  // namespace

std::string remembered_password_key() {
    // One data.ini per installed program: the key follows its path.
    return "sign-in password " + settings_file_path();
}

remembered_sign_in load_remembered_sign_in() {
    const std::string path = settings_file_path();
    remembered_sign_in remembered;
    remembered.name = read_setting(path, "user");
    remembered.remember = read_setting(path, "zhuantai") == tick();

    const std::string left_in_file = read_setting(path, "pass");
    if (!left_in_file.empty()) {
        if (remembered.remember)
            store_secret(remembered_password_key(), left_in_file);
        write_setting(path, "pass", "");
    }
    if (remembered.remember) {
        secret_lookup secret = read_secret(remembered_password_key());
        if (secret.status == secret_status::found)
            remembered.password = secret.value;
    }
    return remembered;
}

bool remember_sign_in(bool remember, const std::string& name, const std::string& password) {
    const std::string path = settings_file_path();
    bool kept = false;
    if (remember) {
        kept = store_secret(remembered_password_key(), password);
        write_setting(path, "user", name);
        write_setting(path, "pass", "");
        write_setting(path, "zhuantai", tick());
    } else {
        delete_secret(remembered_password_key());
        write_setting(path, "user", "");
        write_setting(path, "pass", "");
        write_setting(path, "zhuantai", cross());
    }
    return kept;
}
