#include "signin/remembered_sign_in.h"

#include "platform/logging.h"
#include "platform/secret_store.h"
#include "settings/settings_file.h"
#include "text/encoding.h"

#include <utility>

namespace {

const std::string& tick() {
    static const std::string mark = "√"_gbk;
    return mark;
}

const std::string& cross() {
    static const std::string mark = "×"_gbk;
    return mark;
}

// Blanks a password that an older version left in data.ini; the settings layer logs why a
// write failed, this what it leaves behind.
void blank_password_in_file(const std::string& path) {
    if (!write_setting(path, "pass", ""))
        qCWarning(log_signin, "a password that an older version remembered is still in data.ini");
}

// The password that the secret store holds, to `then` (empty when none).
void read_remembered_password(QObject* context, std::function<void(std::string)> then) {
    read_secret(remembered_password_key(), context, [then = std::move(then)](const secret_lookup& secret) {
        then(secret.status == secret_status::found ? secret.value : std::string());
    });
}

}  // namespace

std::string remembered_password_key() {
    // One data.ini per installed program: the key follows its path.
    return "sign-in password " + settings_file_path();
}

remembered_sign_in load_remembered_sign_in(QObject* context, std::function<void(std::string password)> password_then) {
    const std::string path = settings_file_path();
    remembered_sign_in remembered;
    remembered.name = read_setting(path, "user");
    remembered.remember = read_setting(path, "zhuantai") == tick();

    const std::string left_in_file = read_setting(path, "pass");
    if (!remembered.remember) {
        if (!left_in_file.empty())
            blank_password_in_file(path);
        password_then({});
    } else if (left_in_file.empty()) {
        read_remembered_password(context, std::move(password_then));
    } else {
        // Into the secret store first, out of the file then; what the store holds afterwards
        // is what the box shows.
        store_secret(remembered_password_key(), left_in_file, context,
                     [path, context, then = std::move(password_then)](bool) mutable {
                         blank_password_in_file(path);
                         read_remembered_password(context, std::move(then));
                     });
    }
    return remembered;
}

void remember_sign_in(bool remember, const std::string& name, const std::string& password, QObject* context,
                      std::function<void(bool kept)> then) {
    const std::string path = settings_file_path();
    bool written = write_setting(path, "user", remember ? name : std::string());
    written = write_setting(path, "pass", "") && written;
    written = write_setting(path, "zhuantai", remember ? tick() : cross()) && written;
    if (!written)
        qCWarning(log_signin, "the sign-in was not %s in data.ini: the next start may show what it held before",
                  remember ? "remembered" : "forgotten");
    if (remember) {
        store_secret(remembered_password_key(), password, context, std::move(then));
        return;
    }
    delete_secret(remembered_password_key(), context, [then = std::move(then)](bool) { then(false); });
}
