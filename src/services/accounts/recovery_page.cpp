/*
 * Answers the page that sets a new password: a GET shows the form for a live token, and a POST
 * carries the reset through. A POST passes its checks in a fixed order: the token, the two
 * passwords against each other, the password's length, the hashing, and last the store's own
 * verdict. Every reply is built by `Form` or `Notice`, and both end in `Html`, which adds the page
 * frame and the headers. The store is asked only by the token's SHA-256, never by the token
 * itself.
 */
#include <algorithm>

#include "services/accounts/account_handler_checks.h"
#include "services/accounts/recovery_mail.h"

// The page that a recovery mail's link opens: a plain form, which works without scripts. The token in it is what
// makes a forged submission from another site useless, since only the mail's reader has it.
namespace zentrox::services {
namespace {

constexpr size_t kTokenLength = 64;  ///< hexadecimal digits of a 256-bit token

// Works byte by byte, so the bytes of a UTF-8 character pass unchanged. Both kinds of quote are
// replaced because the result also goes into attribute values. Escape a text once only: a second
// pass turns the "&" of an entity into "&amp;", and the reader sees the entity's letters.
std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Upper-case digits are refused, as the digest is taken over the text itself and would differ for
// another case. An empty or missing token fails on its length.
bool IsToken(const std::string& token) {
    return token.size() == kTokenLength &&
           std::ranges::all_of(token, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

constexpr std::string_view kStyle =
    "body{font-family:sans-serif;max-width:28em;margin:3em auto;padding:0 1em;color:#222;background:#f6f4ef}"
    "h1{font-size:1.4em}label{display:block;margin:1em 0 .3em}"
    "input[type=password]{width:100%;box-sizing:border-box;padding:.5em;font-size:1em}"
    "button{margin-top:1.2em;padding:.6em 1.2em;font-size:1em;color:#fff;background:#2f6b4f;border:0;"
    "border-radius:4px}.problem{color:#a0201c;font-weight:bold}";

}  // namespace

// The language of the token's account wins over the one the address asks for, which counts only
// when the token names no account or the account's language is not a known one. The result is a
// member of `kLanguages` or "en".
std::string PasswordRecovery::TokenLanguage(const std::string& tokenHash, const std::string& asked) {
    if (const auto account = _store.RecoveryTokenAccount(tokenHash, Now())) {
        if (const auto row = _store.AccountById(*account); row && handler::kLanguages.contains(row->language)) {
            return row->language;
        }
    }
    return handler::kLanguages.contains(asked) ? asked : "en";
}

// `content` goes into the body as it is, so the caller must have escaped every text in it. The
// title is looked up and escaped here.
PageReply PasswordRecovery::Html(const std::string& language, std::string_view titleKey, const std::string& content,
                                 int status) const {
    const std::string title = Escape(_texts.Text(titleKey, language));
    PageReply reply{.status = status};
    reply.body = "<!DOCTYPE html>\n<html lang=\"" + Escape(language) +
                 "\">\n<head>\n<meta charset=\"utf-8\">\n"
                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                 title + "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>" + title +
                 "</h1>\n" + content + "</body>\n</html>\n";
    // The address holds the token: it is kept by no cache and sent to no other site.
    reply.headers = {{"Cache-Control", "no-store"},
                     {"Referrer-Policy", "no-referrer"},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Content-Security-Policy",
                      "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'; "
                      "base-uri 'none'"}};
    return reply;
}

// The token returns in a hidden field, so a refused attempt can be sent again. The form names no
// action, so the browser posts to the address it is on, and `Page` finds "lang" in the query of
// the POST too.
PageReply PasswordRecovery::Form(const std::string& token, const std::string& language, const std::string& problem,
                                 int status) {
    std::string content;
    if (!problem.empty()) {
        content += "<p class=\"problem\" id=\"problem\">" + Escape(problem) + "</p>\n";
    }
    content += "<p>" + Escape(_texts.Text("PAGE_INTRO", language)) + "</p>\n";
    content += "<form method=\"post\">\n<input type=\"hidden\" name=\"token\" value=\"" + Escape(token) + "\">\n";
    content += "<label for=\"password\">" + Escape(_texts.Text("NEW_PASSWORD", language)) + "</label>\n";
    // The lengths here only guide the browser; `CheckPassword` decides on the server.
    content +=
        "<input type=\"password\" id=\"password\" name=\"password\" autocomplete=\"new-password\" minlength=\"6\" "
        "maxlength=\"100\" required>\n";
    content += "<label for=\"repeat\">" + Escape(_texts.Text("REPEAT_PASSWORD", language)) + "</label>\n";
    content +=
        "<input type=\"password\" id=\"repeat\" name=\"repeat\" autocomplete=\"new-password\" minlength=\"6\" "
        "maxlength=\"100\" required>\n";
    content += "<button type=\"submit\" id=\"submit\">" + Escape(_texts.Text("SUBMIT", language)) + "</button>\n";
    content += "</form>\n";
    return Html(language, "PAGE_TITLE", content, status);
}

// One key gives both texts: "DONE" is the paragraph and "DONE_TITLE" the heading.
PageReply PasswordRecovery::Notice(const std::string& language, std::string_view key, int status) {
    return Html(language, std::string(key) + "_TITLE",
                "<p id=\"notice\">" + Escape(_texts.Text(key, language)) + "</p>\n", status);
}

PageReply PasswordRecovery::Page(const PageRequest& request) {
    const auto query = DecodeForm(request.query);
    const auto asked = query.find("lang");
    const std::string queryLanguage = asked == query.end() ? "" : asked->second;
    // Every method other than POST is answered as a GET.
    if (request.method != "POST") {
        const auto found = query.find("token");
        const std::string token = found == query.end() ? "" : found->second;
        // The form of the token is tested first, so a malformed one costs no query. Malformed,
        // unknown and expired tokens all get the same answer.
        if (!IsToken(token) || !_store.RecoveryTokenAccount(Sha256Hex(token), Now())) {
            return Notice(handler::kLanguages.contains(queryLanguage) ? queryLanguage : "en", "EXPIRED", 410);
        }
        return Form(token, TokenLanguage(Sha256Hex(token), queryLanguage), "", 200);
    }

    // The prefix test also accepts a type with parameters, such as "; charset=UTF-8". Any other
    // type leaves the form without fields, so the request ends at the token check.
    const auto form = request.contentType.starts_with("application/x-www-form-urlencoded")
                          ? DecodeForm(request.body)
                          : std::map<std::string, std::string>{};
    const auto field = [&form](const std::string& name) {
        const auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    const std::string token = field("token");
    // An empty hash marks a malformed token, which is refused below without asking the store.
    const std::string tokenHash = IsToken(token) ? Sha256Hex(token) : "";
    const std::string language = tokenHash.empty() ? "en" : TokenLanguage(tokenHash, queryLanguage);
    // The token is checked before a password is hashed, so that a stranger's posts cost no hashing.
    if (tokenHash.empty() || !_store.RecoveryTokenAccount(tokenHash, Now())) {
        return Notice(handler::kLanguages.contains(queryLanguage) ? queryLanguage : language, "EXPIRED", 410);
    }
    const std::string password = field("password");
    // A missing field reads as empty, so two missing ones match here and are left to the length
    // check.
    if (password != field("repeat")) {
        return Form(token, language, _texts.Text("MISMATCH", language), 400);
    }
    if (handler::CheckPassword(password)) {
        return Form(token, language, _texts.Text("BAD_LENGTH", language), 400);
    }
    // Waits for a hashing thread. No value means that the queue is full or the hasher is stopping;
    // the store has not been changed yet, so the form comes back with the same token for another
    // try.
    const auto hash = _hasher.Hash(password);
    if (!hash) {
        return Form(token, language, _texts.Text("BUSY", language), 503);
    }
    // Hashing takes time, in which the token may expire or another POST may use it. The clock is
    // therefore read again, and the store's outcome decides rather than the earlier check.
    if (_store.ResetPassword(tokenHash, Now(), *hash, SessionTimeDigits()) != StoreOutcome::Ok) {
        return Notice(language, "EXPIRED", 410);
    }
    return Notice(language, "DONE", 200);
}

}  // namespace zentrox::services
