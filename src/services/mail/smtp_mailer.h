#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "services/mail/mail_sender.h"

namespace zentrox::services {

/// How to reach the mail server. The credentials never come from the command line.
struct SmtpSettings {
    /// smtp://HOST:PORT, which must offer STARTTLS, or smtps://HOST:PORT for TLS from the start.
    std::string url;
    std::string from;  ///< the sender's address
    std::string user;  ///< empty for a server that takes mail without a login
    std::string password;
    std::string caFile;  ///< certificates to trust besides the system's; empty for the system's alone
    int timeoutSeconds = 30;
    size_t queueLimit = 256;
};

/// Reads the credentials: the first line of `file` is the user and the second the password, or without a file the
/// environment's ZENTROX_SMTP_USER and ZENTROX_SMTP_PASSWORD. Throws `std::runtime_error` for a file it cannot read.
void ReadSmtpCredentials(const std::string& file, SmtpSettings& settings);

/// Sends mails over SMTP with TLS, one after the other, on a thread of its own. A mail that fails is dropped, and
/// the failure is written to the standard error without the mail's text; so are the mails queued when it stops.
class SmtpMailer : public MailSender {
public:
    /// Throws `std::invalid_argument` for a URL or sender it cannot use.
    explicit SmtpMailer(SmtpSettings settings);
    ~SmtpMailer() override;
    SmtpMailer(const SmtpMailer&) = delete;
    SmtpMailer& operator=(const SmtpMailer&) = delete;

    bool Post(MailMessage message) override;

    /// The whole mail as it goes on the wire: headers, then the text in base64. `messageId` is unique to it.
    static std::string Compose(const std::string& from, const MailMessage& message, const std::string& messageId);

private:
    void Run();
    void Send(const MailMessage& message);

    SmtpSettings _settings;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<MailMessage> _queue;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace zentrox::services
