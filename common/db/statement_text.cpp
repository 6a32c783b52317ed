#include "db/statement_text.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace {

struct token {
    enum class type { word, name, other } what;  // a bare word, a `quoted` name, anything else
    std::string text;
};

bool is_word_byte(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// The statement's words, back-quoted names and other marks; a quoted string becomes one
// "other" token whose text is left empty, so nothing after this ever sees a value.
std::vector<token> tokens_of(std::string_view statement) {
    std::vector<token> tokens;
    std::size_t i = 0;
    while (i < statement.size()) {
        const unsigned char c = static_cast<unsigned char>(statement[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '\'' || c == '"') {
            ++i;
            while (i < statement.size() && statement[i] != static_cast<char>(c))
                i += statement[i] == '\\' ? 2 : 1;
            ++i;
            tokens.push_back({token::type::other, {}});
        } else if (c == '`') {
            std::string name;
            for (++i; i < statement.size(); ++i) {
                if (statement[i] == '`') {
                    if (i + 1 < statement.size() && statement[i + 1] == '`') {
                        name += '`';
                        ++i;
                        continue;
                    }
                    break;
                }
                name += statement[i];
            }
            ++i;
            tokens.push_back({token::type::name, std::move(name)});
        } else if (is_word_byte(c)) {
            const std::size_t start = i;
            while (i < statement.size() && is_word_byte(static_cast<unsigned char>(statement[i])))
                ++i;
            tokens.push_back({token::type::word, std::string(statement.substr(start, i - start))});
        } else {
            tokens.push_back({token::type::other, std::string(1, static_cast<char>(c))});
            ++i;
        }
    }
    return tokens;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool is_keyword(const token& t, std::string_view keyword) {
    return t.what == token::type::word && upper(t.text) == keyword;
}

bool is_name(const token& t) {
    return t.what == token::type::name ||
           (t.what == token::type::word && !std::isdigit(static_cast<unsigned char>(t.text[0])));
}

// The table named right after the first FROM, INTO or TABLE, or after the UPDATE that starts
// the statement ("IF [NOT] EXISTS" skipped), with its database when the statement names one.
std::optional<std::string> acted_on_table(const std::vector<token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!(is_keyword(tokens[i], "FROM") || is_keyword(tokens[i], "INTO") || is_keyword(tokens[i], "TABLE") ||
              (i == 0 && is_keyword(tokens[i], "UPDATE"))))
            continue;
        std::size_t at = i + 1;
        while (at < tokens.size() &&
               (is_keyword(tokens[at], "IF") || is_keyword(tokens[at], "NOT") || is_keyword(tokens[at], "EXISTS")))
            ++at;
        if (at >= tokens.size() || !is_name(tokens[at]))
            return std::nullopt;
        std::string table = tokens[at].text;
        for (; at + 2 < tokens.size() && tokens[at + 1].text == "." && is_name(tokens[at + 2]); at += 2)
            table += "." + tokens[at + 2].text;
        return table;
    }
    return std::nullopt;
}

}  // namespace

std::string statement_kind(std::string_view statement) {
    const std::vector<token> tokens = tokens_of(statement);
    if (tokens.empty() || tokens[0].what != token::type::word)
        return "statement";
    const std::string first = upper(tokens[0].text);
    if (std::optional<std::string> table = acted_on_table(tokens))
        return first + " " + *table;
    // No table: up to three leading words, as long as they are words and no numbers.
    std::string kind = first;
    for (std::size_t i = 1; i < std::min<std::size_t>(tokens.size(), 3); ++i) {
        if (tokens[i].what != token::type::word || !is_name(tokens[i]))
            break;
        kind += " " + tokens[i].text;
    }
    return kind;
}

std::string server_error_without_values(unsigned code, std::string_view text) {
    // Messages whose quotes hold only names: a column, a table, a database, a user.
    static constexpr std::array names_only = {
        ER_DATA_TOO_LONG,         ER_BAD_FIELD_ERROR,          ER_NO_SUCH_TABLE,
        ER_BAD_NULL_ERROR,        ER_WARN_DATA_OUT_OF_RANGE,   WARN_DATA_TRUNCATED,
        ER_NO_DEFAULT_FOR_FIELD,  ER_TABLE_EXISTS_ERROR,       ER_BAD_TABLE_ERROR,
        ER_NON_UNIQ_ERROR,        ER_TABLEACCESS_DENIED_ERROR, ER_COLUMNACCESS_DENIED_ERROR,
        ER_DBACCESS_DENIED_ERROR, ER_ACCESS_DENIED_ERROR,      ER_BAD_DB_ERROR,
    };
    // The client library's own texts name at most a host or a socket.
    const bool client_text = code >= CR_MIN_ERROR && code <= CR_MAX_ERROR;
    if (client_text || std::find(names_only.begin(), names_only.end(), static_cast<int>(code)) != names_only.end())
        return std::string(text);
    const std::size_t first = text.find('\'');
    if (first == std::string_view::npos)
        return std::string(text);
    const std::size_t last = text.rfind('\'');
    std::string kept(text.substr(0, first));
    kept += "'...'";
    if (last > first)
        kept += text.substr(last + 1);
    return kept;
}
