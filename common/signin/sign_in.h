#pragma once
// Signing an account of userer in: the work behind the sign-in window's "登录" button,
// shared by every program that signs in.

#include "signin/session.h"

#include <string>

struct db_connection;

enum class sign_in_outcome {
    signed_in,
    wrong_credentials,
    frozen,
    // The server did not answer the account look-up, or the account matched but the
    // sign-in could not be completed: it could not be marked "在线" (the server stopped
    // answering, say).
    failed,
};

struct sign_in_result {
    sign_in_outcome outcome = sign_in_outcome::wrong_credentials;
    // When signed in: complete, with the account's own staff table (empty when the
    // account names none).
    session signed_in;
};

// Finds the one account that matches the GBK name (user name, else YY number) and
// password, refuses it when frozen, re-hashes a legacy plain password and marks that
// account (only it) "在线". Signed in only once the account is marked; writes nothing to
// an account that it refuses. An account that names no staff table signs in (session.h).
sign_in_result sign_in(db_connection* connection, const std::string& name, const std::string& password);

// The message shown for an outcome (GBK); empty for a sign-in.
std::string sign_in_message(sign_in_outcome outcome);
