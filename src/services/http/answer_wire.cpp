#include "services/http/answer_wire.h"

#include <charconv>

#include <boost/beast/http.hpp>

namespace zentrox::services {
namespace {

namespace http = boost::beast::http;

template <class Number>
void AppendNumber(std::string& wire, Number number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    wire.append(digits, end);
}

/// Whether HTTP lets the answer carry a length: not one of 1xx, 204 and 304, which have no body.
bool HasLength(int status) { return status / 100 != 1 && status != 204 && status != 304; }

/// Through the HTTP library's own fields, for the answers whose headers it may merge or refuse.
void WriteThroughFields(const HttpAnswer& answer, bool keepAlive, std::string& wire) {
    const auto response = LibraryAnswer(answer, keepAlive);
    wire.append("HTTP/1.1 ");
    AppendNumber(wire, answer.status);
    wire.append(" ").append(response.reason()).append("\r\n");
    for (const auto& field : response.base()) {
        wire.append(field.name_string()).append(": ").append(field.value()).append("\r\n");
    }
    wire.append("\r\n").append(response.body());
}

}  // namespace

http::response<http::string_body> LibraryAnswer(const HttpAnswer& answer, bool keepAlive) {
    http::response<http::string_body> response(static_cast<http::status>(answer.status), 11);
    response.set(http::field::content_type, answer.contentType);
    for (const auto& [name, value] : answer.headers) {
        response.set(name, value);
    }
    response.body() = answer.body;
    response.keep_alive(keepAlive);
    response.prepare_payload();
    return response;
}

void WriteAnswer(const HttpAnswer& answer, bool keepAlive, std::string& wire) {
    // An answer with headers of its own, or without a body, is rare (a page's redirect, say): the library's fields
    // put it as they always did. Every other one, each account request's, is written straight out, byte for byte
    // what those fields write, as building them cost two allocations and a look-up of each name.
    if (!answer.headers.empty() || !HasLength(answer.status)) {
        return WriteThroughFields(answer, keepAlive, wire);
    }
    wire.append("HTTP/1.1 ");
    AppendNumber(wire, answer.status);
    const auto reason = http::obsolete_reason(static_cast<http::status>(answer.status));
    wire.append(" ").append(reason.data(), reason.size()).append("\r\nContent-Type: ").append(answer.contentType);
    wire.append(keepAlive ? "\r\n" : "\r\nConnection: close\r\n").append("Content-Length: ");
    AppendNumber(wire, answer.body.size());
    wire.append("\r\n\r\n").append(answer.body);
}

}  // namespace zentrox::services
