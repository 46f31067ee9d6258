/*
 * Mails are taken in on any thread and sent on one. `Post` checks the address and queues the mail
 * under `_mutex`; the worker started by the constructor takes the mails out in order, builds each
 * one's full text with `Compose` and gives it to libcurl, which pulls the bytes through
 * `ReadUpload`. `_mutex` guards the queue and the stop flag and is released while a mail is sent,
 * so posting does not wait for the network. The settings are read without the lock, since nothing
 * changes them once the thread runs.
 */
#include "services/mail/smtp_mailer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include <curl/curl.h>
#include <openssl/evp.h>

#include "services/accounts/secrets.h"

namespace zentrox::services {
namespace {

// A multiple of three, so no line but the last of a text can end in '=' padding: 57 / 3 * 4 = 76.
constexpr size_t kLineBytes = 57;     ///< of text in one base64 line, which then holds 76 characters
// 45 bytes become 60 characters, and "=?UTF-8?B?" with "?=" adds 12, which makes 72.
constexpr size_t kSubjectBytes = 45;  ///< of the subject in one encoded word, which then stays within 75 characters

// Three bytes become four characters, the last group padded: 1 byte gives 4, 45 give 60, none
// gives an empty string.
std::string Base64(std::string_view bytes) {
    std::string encoded(4 * ((bytes.size() + 2) / 3), '\0');
    // `EVP_EncodeBlock` also writes a closing NUL, which lands on the string's own terminator, and
    // leaves it out of the length it returns.
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<size_t>(length));
    return encoded;
}

/// The subject as encoded words, split between characters, so that any language survives any mail server.
std::string EncodeSubject(std::string_view subject) {
    // An empty subject skips the loop and leaves the header's value empty.
    std::string encoded;
    while (!subject.empty()) {
        size_t take = std::min(subject.size(), kSubjectBytes);
        // A byte of the form 10xxxxxx continues a character, so a cut before it would split one.
        // With 44 ASCII bytes and then a two-byte character, `take` starts at 45, finds the second
        // half there and goes back to 44; the character opens the next word.
        while (take < subject.size() && (static_cast<unsigned char>(subject[take]) & 0xC0) == 0x80) {
            --take;
        }
        // Each further word goes on a line of its own that starts with a space, which marks it as
        // a continuation of the header. Mail readers drop the break between neighbouring encoded
        // words, so the subject joins up again without a gap.
        encoded += (encoded.empty() ? "" : "\r\n ") + ("=?UTF-8?B?" + Base64(subject.substr(0, take)) + "?=");
        subject.remove_prefix(take);
    }
    return encoded;
}

// The date in the form mail headers use, in UTC, hence the fixed "+0000". The names come from
// tables because they must be English whatever the process's locale is.
std::string MailDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // `gmtime_r` fills the caller's own struct, where `gmtime` would share one between threads.
    gmtime_r(&now, &utc);
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// What is left to send of a mail. It only views the text, so the string behind it must outlive the
// transfer.
struct Upload {
    std::string_view rest;
};

// libcurl's read callback: it hands out the next piece and moves the view past it. With 70 bytes
// left and room for 50 it gives 50, then 20, then 0, and the 0 tells libcurl that the mail is
// complete.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto& upload = *static_cast<Upload*>(user);
    const size_t taken = std::min(size * count, upload.rest.size());
    upload.rest.copy(buffer, taken);
    upload.rest.remove_prefix(taken);
    return taken;
}

}  // namespace

bool IsMailableAddress(const std::string& address) {
    const auto at = address.find('@');
    // The shortest address that passes is of the form "a@b". The test for `npos` comes before `at`
    // is used in sums, and the last search finds a second '@'.
    if (address.size() < 3 || address.size() > 254 || at == std::string::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string::npos) {
        return false;
    }
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // The cast matters where `char` is signed, as bytes from 0x80 would be negative there.
        // Refusing everything up to the space keeps out CR and LF, which would start a new header
        // in `Compose`; from 0x7F on, all non-ASCII addresses are refused too.
        if (byte <= ' ' || byte >= 0x7F || std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// A named file decides alone: the environment is then not looked at, even if the file is empty.
void ReadSmtpCredentials(const std::string& file, SmtpSettings& settings) {
    if (!file.empty()) {
        std::ifstream in(file);
        if (!in) {
            throw std::runtime_error("cannot read the mail server's credentials from " + file);
        }
        // Each line is taken as it stands up to the newline, with spaces or a carriage return
        // kept.
        std::getline(in, settings.user);
        std::getline(in, settings.password);
        return;
    }
    const char* user = std::getenv("ZENTROX_SMTP_USER");
    const char* password = std::getenv("ZENTROX_SMTP_PASSWORD");
    // An unset variable gives null, which a string cannot be made from. It becomes empty, and with
    // an empty user `Send` does not log in.
    settings.user = user ? user : "";
    settings.password = password ? password : "";
}

// Both checks run before the thread starts, so a throw leaves no thread to join. The URL's scheme
// is matched in lower case only, and the sender's check also gives `Compose` the '@' it relies on.
SmtpMailer::SmtpMailer(SmtpSettings settings) : _settings(std::move(settings)) {
    if (!_settings.url.starts_with("smtp://") && !_settings.url.starts_with("smtps://")) {
        throw std::invalid_argument("--smtp takes smtp://HOST:PORT or smtps://HOST:PORT, not " + _settings.url);
    }
    if (!IsMailableAddress(_settings.from)) {
        throw std::invalid_argument("the mail's sender must be a plain address, not " + _settings.from);
    }
    // libcurl's global setup comes before the thread that uses it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _thread = std::thread([this] { Run(); });
}

// Waits for a mail that is being sent, which `timeoutSeconds` bounds, but not for those still
// queued.
SmtpMailer::~SmtpMailer() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

bool SmtpMailer::Post(MailMessage message) {
    if (!IsMailableAddress(message.to)) {
        return false;
    }
    {
        const std::scoped_lock lock(_mutex);
        // The mail being sent has already left the queue, so the limit counts waiting mails only.
        if (_queue.size() >= _settings.queueLimit) {
            return false;
        }
        _queue.push_back(std::move(message));
    }
    _wake.notify_one();
    return true;
}

// Holds the lock except while sending; `wait` gives it up while asleep and has it again on return.
void SmtpMailer::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
        // What is still queued when the server stops is dropped, so that a slow mail server cannot hold up the stop;
        // its players ask again.
        if (_stopping) {
            return;
        }
        // The mail is moved out and its slot removed before the lock goes, so no reference into
        // the queue is held while `Post` changes it.
        const MailMessage message = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        Send(message);
        lock.lock();
    }
}

// `from` must hold an '@', or `substr` throws. Neither address is checked or escaped here; the
// callers have done that.
std::string SmtpMailer::Compose(const std::string& from, const MailMessage& message, const std::string& messageId) {
    std::string mail = "Date: " + MailDate() + "\r\n";
    mail += "From: <" + from + ">\r\n";
    mail += "To: <" + message.to + ">\r\n";
    mail += "Message-ID: <" + messageId + from.substr(from.find('@')) + ">\r\n";
    mail += "Subject: " + EncodeSubject(message.subject) + "\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/plain; charset=utf-8\r\n";
    // The second CRLF is the empty line that ends the headers.
    mail += "Content-Transfer-Encoding: base64\r\n\r\n";
    std::string text;
    for (size_t i = 0; i < message.text.size(); ++i) {
        // Every line ends in CRLF on the wire.
        if (message.text[i] == '\n' && (i == 0 || message.text[i - 1] != '\r')) {
            text += '\r';
        }
        text += message.text[i];
    }
    // 100 bytes give one line of 76 characters and one of 60. A line may end inside a character,
    // as the reader decodes the lines as one stream.
    for (size_t at = 0; at < text.size(); at += kLineBytes) {
        mail += Base64(std::string_view(text).substr(at, kLineBytes)) + "\r\n";
    }
    return mail;
}

// Uses a fresh handle for each mail, so no option or login carries over. There is no retry.
void SmtpMailer::Send(const MailMessage& message) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fprintf(stderr, "mail: cannot start a transfer\n");
        return;
    }
    // `payload` must stay unchanged until the transfer ends, since `upload` views it.
    const std::string payload = Compose(_settings.from, message, RandomHex(16));
    Upload upload{payload};
    const std::string sender = "<" + _settings.from + ">";
    // libcurl copies its text options but not this list, which therefore lives until after the
    // transfer.
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, _settings.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // STARTTLS or nothing: a mail that holds a way into an account never crosses the network in the clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!_settings.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, _settings.caFile.c_str());
    }
    if (!_settings.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, _settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, _settings.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // Makes libcurl send a mail whose data it asks `ReadUpload` for.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for its timeouts, which is unsound in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_settings.timeoutSeconds));
    // Bounds the whole transfer, connecting included. To libcurl 0 would mean no limit here, and
    // the destructor could then wait without end.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(_settings.timeoutSeconds));
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        // Neither the address nor the text: the text holds a way into the account.
        std::fprintf(stderr, "mail: a mail could not be sent: %s\n", curl_easy_strerror(result));
    }
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
}

}  // namespace zentrox::services
