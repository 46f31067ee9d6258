#pragma once

// What the listener and its connections share. Only the listener's own sources include this: it brings in the
// networking headers.

#include <atomic>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include "services/http/client_address.h"
#include "services/http/connection_quota.h"
#include "services/http/http_listener.h"

namespace zentrox::services {

/// One of a listener's reading threads: the context that it runs, and how many requests of its connections other
/// threads are answering now.
struct ReadingThread {
    boost::asio::io_context& context;
    std::atomic<int> answeredElsewhere{0};
};

}  // namespace zentrox::services

namespace zentrox::services::http_detail {

/// The settings of a listener, which its connections keep alive for as long as any of them is open.
struct ListenerShared {
    ListenerShared(HttpListenerOptions options, HttpService service, HttpRefusal refusal, TrustedProxies proxies)
        : options(std::move(options)),
          service(std::move(service)),
          refusal(std::move(refusal)),
          proxies(std::move(proxies)) {}

    HttpListenerOptions options;
    HttpService service;
    HttpRefusal refusal;
    TrustedProxies proxies;
    std::atomic<bool> stopping = false;  ///< once set, answers close their connections
    /// The bytes of the bodies that the connections read or wait to answer, held to `options.bodyBytesInAll`.
    mutable std::atomic<size_t> bodyBytesHeld = 0;
};

/// Serves one accepted connection until it closes: its address in canonical form, and its place in the quota.
void ServePlain(boost::asio::ip::tcp::socket socket, std::shared_ptr<const ListenerShared> shared,
                std::unique_ptr<ConnectionQuota::Ticket> ticket, std::string address);
/// The same over TLS, after a handshake within the idle time.
void ServeSecure(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls,
                 std::shared_ptr<const ListenerShared> shared, std::unique_ptr<ConnectionQuota::Ticket> ticket,
                 std::string address);

}  // namespace zentrox::services::http_detail
