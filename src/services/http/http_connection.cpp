#include "services/http/http_connection.h"

#include <sys/socket.h>

#include <chrono>
#include <optional>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "services/http/answer_wire.h"

namespace zentrox::services::http_detail {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using ErrorCode = beast::error_code;

/// What one read asks for while waiting for the first byte of a request.
constexpr size_t kFirstReadBytes = 4096;
/// How long a refused request may go on arriving before its connection closes.
constexpr auto kLingerTime = std::chrono::seconds(1);

std::chrono::steady_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

/// The status with which a failed read is answered before the connection closes, or 0 to close it without a word:
/// a client that went away or ran out of time is told nothing.
int StatusOfFailedRead(const ErrorCode& error) {
    if (error == http::error::body_limit) {
        return 413;
    }
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        return 431;
    }
    if (error == http::error::end_of_stream || error == http::error::partial_message ||
        error.category() != ErrorCode(http::error::bad_method).category()) {
        return 0;
    }
    return 400;
}

/// One connection: it waits for a request's first byte within the idle time, reads the rest of it within the
/// request's deadline, hands it to the service, and writes the answer within a deadline of its own. Everything runs
/// on the thread of the connection's context; while the service works, nothing of the connection is pending.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    template <class... StreamArguments>
    Connection(std::shared_ptr<const ListenerShared> shared, std::unique_ptr<ConnectionQuota::Ticket> ticket,
               std::string address, StreamArguments&&... streamArguments)
        : _stream(std::forward<StreamArguments>(streamArguments)...),
          _shared(std::move(shared)),
          _ticket(std::move(ticket)),
          _address(std::move(address)),
          _idle(_stream.get_executor()) {}

    ~Connection() { ReleaseBody(); }

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            // Its first read after each wait takes what has come, or nothing, without blocking the thread.
            ErrorCode ignored;
            Lowest().socket().non_blocking(true, ignored);
            WaitForRequest();
        } else {
            Lowest().expires_after(Seconds(_shared->options.idleSeconds));
            _stream.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](const ErrorCode& error) {
                                        if (error) {
                                            return self->Close();
                                        }
                                        self->WaitForRequest();
                                    });
        }
    }

private:
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(_stream); }

    void WaitForRequest() {
        if (_buffer.size() > 0) {
            return ReadHeader();  // the client sent its next request with the last
        }
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            AwaitRequest();
        } else {
            Lowest().expires_after(Seconds(_shared->options.idleSeconds));
            _stream.async_read_some(_buffer.prepare(kFirstReadBytes),
                                    [self = this->shared_from_this()](const ErrorCode& error, size_t bytes) {
                                        if (error) {
                                            return self->Close();
                                        }
                                        self->_buffer.commit(bytes);
                                        self->ReadHeader();
                                    });
        }
    }

    /// Over plain TCP the connection waits until its next request's first bytes have come, and only then reads:
    /// a client sends it once it has its answer, so that the read that starting one at once makes found nothing
    /// each time, a system call a request (5% of the sign-ins a second with 16 clients on 4 cores). The idle time has
    /// a timer of the connection's own, as the wait is the socket's and not the stream's.
    void AwaitRequest() {
        _idle.expires_after(Seconds(_shared->options.idleSeconds));
        _idle.async_wait([self = this->shared_from_this()](const ErrorCode& error) {
            // When the request came as the time ran out, its wait has moved the expiry on: the connection stays.
            if (!error && self->_idle.expiry() <= std::chrono::steady_clock::now()) {
                self->Close();
            }
        });
        AwaitFirstBytes();
    }

    void AwaitFirstBytes() {
        Lowest().socket().async_wait(
            asio::socket_base::wait_read, [self = this->shared_from_this()](const ErrorCode& error) {
                ErrorCode readError = error;
                size_t bytes = 0;
                if (!error) {
                    bytes = self->Lowest().socket().read_some(self->_buffer.prepare(kFirstReadBytes), readError);
                    if (readError == asio::error::would_block) {
                        return self->AwaitFirstBytes();  // within the same idle time
                    }
                }
                // Cancelled, so that a closed connection is not held, nor its place, until the time runs out.
                self->_idle.expires_at(std::chrono::steady_clock::time_point::max());
                if (readError) {
                    return self->Close();
                }
                self->_buffer.commit(bytes);
                self->ReadHeader();
            });
    }

    void ReadHeader() {
        // The deadline runs from here to the last byte of the body: a request sent a byte at a time still ends.
        Lowest().expires_after(Seconds(_shared->options.requestSeconds));
        _parser.emplace();
        _parser->header_limit(static_cast<uint32_t>(_shared->options.headerBytes));
        _parser->body_limit(_shared->options.bodyBytes);
        http::async_read_header(_stream, _buffer, *_parser,
                                [self = this->shared_from_this()](const ErrorCode& error, size_t) {
                                    if (error) {
                                        return self->Fail(error);
                                    }
                                    self->ContinueBody();
                                });
    }

    /// Once the body has its place among all that the listener holds, a client that asks whether to send it is told
    /// to, since a body over the limit was refused already.
    void ContinueBody() {
        const auto length = _parser->content_length();
        if (!ReserveBody(length ? static_cast<size_t>(*length) : _parser->chunked() ? _shared->options.bodyBytes : 0)) {
            _keepAlive = false;
            return Write(_shared->refusal(503), true);
        }
        if (!beast::iequals(_parser->get()[http::field::expect], "100-continue")) {
            return ReadBody();
        }
        _continue.emplace(http::status::continue_, _parser->get().version());
        http::async_write(_stream, *_continue, [self = this->shared_from_this()](const ErrorCode& error, size_t) {
            if (error) {
                return self->Close();
            }
            self->ReadBody();
        });
    }

    void ReadBody() {
        http::async_read(_stream, _buffer, *_parser, [self = this->shared_from_this()](const ErrorCode& error, size_t) {
            if (error) {
                return self->Fail(error);
            }
            self->Dispatch();
        });
    }

    void Dispatch() {
        Lowest().expires_never();
        http::request<http::string_body> request = _parser->release();
        _parser.reset();
        _keepAlive = request.keep_alive();
        HttpExchange exchange;
        exchange.method = std::string(request.method_string());
        const std::string_view target = request.target();
        const size_t question = target.find('?');
        exchange.path = std::string(target.substr(0, question));
        exchange.query = question == std::string_view::npos ? "" : std::string(target.substr(question + 1));
        exchange.contentType = std::string(request[http::field::content_type]);
        exchange.authorization = std::string(request[http::field::authorization]);
        exchange.body = std::move(request.body());
        std::string forwardedFor;
        const auto [first, last] = request.equal_range("X-Forwarded-For");
        for (auto header = first; header != last; ++header) {
            forwardedFor.append(forwardedFor.empty() ? "" : ",").append(header->value());
        }
        exchange.peer = _shared->proxies.ClientOf(_address, forwardedFor);
        // Counted while another thread answers it, which has this thread poll for the answer rather than sleep.
        ReadingThread* const reader = HttpListener::CurrentThread();
        if (reader != nullptr) {
            reader->answeredElsewhere.fetch_add(1, std::memory_order_relaxed);
        }
        _shared->service(std::move(exchange), [self = this->shared_from_this(), reader](HttpAnswer answer) {
            self->Write(std::move(answer), false);
            if (reader != nullptr) {
                reader->answeredElsewhere.fetch_sub(1, std::memory_order_relaxed);
            }
        });
    }

    bool ReserveBody(size_t bytes) {
        ReleaseBody();
        if (_shared->bodyBytesHeld.fetch_add(bytes) + bytes > _shared->options.bodyBytesInAll) {
            _shared->bodyBytesHeld -= bytes;
            return false;
        }
        _reserved = bytes;
        return true;
    }

    void ReleaseBody() {
        _shared->bodyBytesHeld -= _reserved;
        _reserved = 0;
    }

    void Fail(const ErrorCode& error) {
        const int status = StatusOfFailedRead(error);
        if (status == 0) {
            return Close();
        }
        _keepAlive = false;
        Write(_shared->refusal(status), true);
    }

    /// On any thread, while nothing of the connection is pending, so that no other thread touches it: whoever has the
    /// answer sends what the socket takes at once, and when that is all of it, starts waiting for the next request
    /// from there too. The client thus never waits for this connection's thread to wake, which on a busy host costs
    /// more than a small request does; that thread writes whatever the socket did not take.
    void Write(HttpAnswer answer, bool close) {
        const bool keepAlive = _keepAlive && !close && !_shared->stopping;
        // Into the buffer of the last answer, which keeps its size.
        _wire.clear();
        WriteAnswer(answer, keepAlive, _wire);
        size_t sent = 0;
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            const ssize_t taken =
                ::send(Lowest().socket().native_handle(), _wire.data(), _wire.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            sent = taken > 0 ? static_cast<size_t>(taken) : 0;
        }
        if (sent == _wire.size() && keepAlive) {
            return Written({}, keepAlive, close);
        }
        asio::post(_stream.get_executor(), [self = this->shared_from_this(), sent, keepAlive, close] {
            self->WriteRest(sent, keepAlive, close);
        });
    }

    void WriteRest(size_t sent, bool keepAlive, bool close) {
        if (sent == _wire.size()) {
            return Written({}, keepAlive, close);
        }
        // A client that does not read its answer is dropped like one that does not send its request.
        Lowest().expires_after(Seconds(_shared->options.requestSeconds));
        asio::async_write(_stream, asio::buffer(_wire.data() + sent, _wire.size() - sent),
                          [self = this->shared_from_this(), keepAlive, close](const ErrorCode& error, size_t) {
                              self->Written(error, keepAlive, close);
                          });
    }

    void Written(const ErrorCode& error, bool keepAlive, bool close) {
        _wire.clear();
        ReleaseBody();
        if (error || !keepAlive) {
            return close && !error ? Linger() : Close();
        }
        WaitForRequest();
    }

    /// A refused request may still be on its way: closing with it unread would reset the connection, and the client
    /// could lose the refusal. So the sending side closes first, and what still comes is read and dropped for a
    /// moment.
    void Linger() {
        ErrorCode ignored;
        Lowest().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        Lowest().expires_after(kLingerTime);
        DropUntilClosed();
    }

    void DropUntilClosed() {
        _buffer.clear();
        _stream.async_read_some(_buffer.prepare(kFirstReadBytes),
                                [self = this->shared_from_this()](const ErrorCode& error, size_t) {
                                    if (error) {
                                        return self->Close();
                                    }
                                    self->DropUntilClosed();
                                });
    }

    void Close() {
        ErrorCode ignored;
        Lowest().socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    Stream _stream;
    std::shared_ptr<const ListenerShared> _shared;
    std::unique_ptr<ConnectionQuota::Ticket> _ticket;
    std::string _address;
    asio::steady_timer _idle;  ///< while a plain connection waits for a request
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::optional<http::response<http::empty_body>> _continue;
    std::string _wire;  ///< the answer being sent
    bool _keepAlive = false;
    size_t _reserved = 0;  ///< of `ListenerShared::bodyBytesHeld`, for the request being read or answered
};

}  // namespace

void ServePlain(asio::ip::tcp::socket socket, std::shared_ptr<const ListenerShared> shared,
                std::unique_ptr<ConnectionQuota::Ticket> ticket, std::string address) {
    std::make_shared<Connection<beast::tcp_stream>>(std::move(shared), std::move(ticket), std::move(address),
                                                    std::move(socket))
        ->Start();
}

void ServeSecure(asio::ip::tcp::socket socket, asio::ssl::context& tls, std::shared_ptr<const ListenerShared> shared,
                 std::unique_ptr<ConnectionQuota::Ticket> ticket, std::string address) {
    std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(std::move(shared), std::move(ticket),
                                                                       std::move(address), std::move(socket), tls)
        ->Start();
}

}  // namespace zentrox::services::http_detail
