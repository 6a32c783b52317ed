#pragma once
// The remembered sign-in: the name and the tick in data.ini (user, zhuantai), the password
// in the desktop's secret store. data.ini's pass stays empty; where no secret store runs,
// only the name is remembered.
//
// The secret store answers through the GUI thread's event loop: both calls return at once
// and hand their outcome to `then` there, only while `context` lives. Call them on the GUI
// thread.

#include <functional>
#include <string>

class QObject;

struct remembered_sign_in {
    std::string name;       // GBK
    bool remember = false;  // zhuantai is "√"
};

// What the sign-in boxes start with: the name and the tick at once, the password (empty
// when none is remembered) later, to `password_then`. A password that an older version
// left in data.ini is moved into the secret store (or dropped when there is none) and
// blanked in the file.
remembered_sign_in load_remembered_sign_in(QObject* context, std::function<void(std::string password)> password_then);

// After a successful sign-in: remembers the name and password, or forgets both; `then(true)`
// when the password is now kept in the secret store. data.ini is written before the call
// returns.
void remember_sign_in(bool remember, const std::string& name, const std::string& password, QObject* context,
                      std::function<void(bool kept)> then);

// The secret store's key for the password remembered beside this program's data.ini.
std::string remembered_password_key();
