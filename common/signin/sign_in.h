#pragma once
// Signing an account of userer in: the work behind the sign-in window's "登录" button,
// shared by every program that signs in.

#include "signin/signed_in_account.h"

#include <string>

struct db_connection;

enum class sign_in_outcome { signed_in, wrong_credentials, frozen };

struct sign_in_result {
    sign_in_outcome outcome = sign_in_outcome::wrong_credentials;
    signed_in_account account;  // set when signed in
};

// Finds the one account that matches the GBK name (user name, else YY number) and
// password, refuses it when frozen, re-hashes a legacy plain password and marks that
// account (only it) "在线". Writes nothing unless it signs the account in.
sign_in_result sign_in(db_connection* connection, const std::string& name, const std::string& password);

// The message shown for an outcome (GBK); empty for a sign-in.
std::string sign_in_message(sign_in_outcome outcome);
