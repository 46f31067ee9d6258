#pragma once

#include <string>

namespace zentrox::services {

/// One plain-text mail to one address, all of it UTF-8.
struct MailMessage {
    std::string to;
    std::string subject;
    std::string text;
};

/// Where the service hands the mails it sends. Thread-safe.
class MailSender {
public:
    virtual ~MailSender() = default;
    /// Takes the mail to send later, off the caller's thread, and never waits for the mail server. False when it
    /// was refused: a full queue, or an address that cannot be written into a mail's envelope.
    virtual bool Post(MailMessage message) = 0;
};

/// Whether an address can go into a mail's envelope and headers as it stands: one '@', and nothing that would end
/// or quote a field.
bool IsMailableAddress(const std::string& address);

}  // namespace zentrox::services
