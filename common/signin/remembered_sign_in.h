#pragma once
// The remembered sign-in: the name and the tick in data.ini (user, zhuantai), the password
// in the desktop's secret store. data.ini's pass stays empty; where no secret store runs,
// only the name is remembered.

#include <string>

struct remembered_sign_in {
    std::string name;      // GBK
    std::string password;  // GBK; empty when none is remembered
    bool remember = false; // zhuantai is "√"
};

// What the sign-in boxes start with. A password that an older version left in data.ini is
// moved into the secret store (or dropped when there is none) and blanked in the file.
remembered_sign_in load_remembered_sign_in();

// After a successful sign-in: remembers the name and password, or forgets both. True when
// the password is now kept in the secret store.
bool remember_sign_in(bool remember, const std::string& name, const std::string& password);

// The secret store's key for the password remembered beside this program's data.ini.
std::string remembered_password_key();
