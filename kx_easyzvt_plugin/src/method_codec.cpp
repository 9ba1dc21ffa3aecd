/*
 * Turns method calls and their answers into bytes and back. A value is a tag byte followed by its
 * payload; a call is the name as text and then one value; an answer is an envelope byte and its
 * fields, or no bytes at all for "not implemented". The put functions append to a buffer, while
 * Reader walks received bytes and reports failure as an empty optional. A message must be used up
 * exactly to be accepted, so encoder and decoder have to change together.
 */
#include "kx_plugin/method_codec.h"

namespace kx::plugin {

namespace {

enum Tag : std::uint8_t
{
    tagNull = 0,
    tagTrue = 1,
    tagFalse = 2,
    tagInteger = 3,
    tagText = 4,
};

enum Envelope : std::uint8_t
{
    envelopeSuccess = 0,
    envelopeError = 1,
};

// Low byte first whatever the machine's byte order: 258 in four bytes becomes 2, 1, 0, 0.
void putUnsigned(Bytes& out, std::uint64_t number, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
}

// The length counts bytes and no terminator follows, so text may hold NUL: "abc" becomes 4, 3, 0,
// 0, 0, 'a', 'b', 'c'.
void putText(Bytes& out, const std::string& text)
{
    out.push_back(tagText);
    putUnsigned(out, text.size(), 4);
    out.insert(out.end(), text.begin(), text.end());
}

void putValue(Bytes& out, const MethodValue& value)
{
    if (std::holds_alternative<std::monostate>(value)) {
        out.push_back(tagNull);
    } else if (const bool* flag = std::get_if<bool>(&value)) {
        out.push_back(*flag ? tagTrue : tagFalse);
    } else if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
        out.push_back(tagInteger);
        // The cast keeps the bit pattern, so -1 goes out as eight bytes of 0xFF and the reader's
        // cast back restores it.
        putUnsigned(out, static_cast<std::uint64_t>(*number), 8);
    } else {
        putText(out, std::get<std::string>(value));
    }
}

// Does not own the bytes, which must outlive it. `_pos` never passes the size, and the
// subtractions from the size below rely on that. After a failed read the position may lie inside a
// value, so callers give up at the first failure.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool atEnd() const { return _pos == _bytes.size(); }

    std::optional<std::uint64_t> readUnsigned(std::size_t size)
    {
        if (_bytes.size() - _pos < size)
            return std::nullopt;
        std::uint64_t number = 0;
        for (std::size_t i = 0; i < size; ++i)
            number |= std::uint64_t{_bytes[_pos + i]} << (8 * i);
        _pos += size;
        return number;
    }

    // An empty optional means the bytes are bad; a null value comes back as an optional that holds
    // a default MethodValue.
    std::optional<MethodValue> readValue()
    {
        const auto tag = readUnsigned(1);
        if (!tag)
            return std::nullopt;
        switch (*tag) {
        case tagNull:
            return MethodValue{};
        case tagTrue:
            return MethodValue{true};
        case tagFalse:
            return MethodValue{false};
        case tagInteger: {
            const auto number = readUnsigned(8);
            if (!number)
                return std::nullopt;
            return MethodValue{static_cast<std::int64_t>(*number)};
        }
        case tagText: {
            const auto length = readUnsigned(4);
            // The claimed length is checked against what is left before the string is made, so a
            // length of 0xFFFFFFFF in a short message neither allocates nor reads.
            if (!length || _bytes.size() - _pos < *length)
                return std::nullopt;
            std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), static_cast<std::size_t>(*length));
            _pos += static_cast<std::size_t>(*length);
            return MethodValue{std::move(text)};
        }
        default:
            return std::nullopt;
        }
    }

    std::optional<std::string> readText()
    {
        std::optional<MethodValue> value = readValue();
        if (!value || !std::holds_alternative<std::string>(*value))
            return std::nullopt;
        return std::get<std::string>(std::move(*value));
    }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
};

} // namespace

MethodResponse MethodResponse::success(MethodValue value)
{
    MethodResponse response;
    response.kind = Kind::success;
    response.value = std::move(value);
    return response;
}

MethodResponse MethodResponse::error(std::string code, std::string message, MethodValue details)
{
    MethodResponse response;
    response.kind = Kind::error;
    response.errorCode = std::move(code);
    response.errorMessage = std::move(message);
    response.errorDetails = std::move(details);
    return response;
}

MethodResponse MethodResponse::notImplemented()
{
    // Relies on a default-made response having this kind.
    return {};
}

Bytes encodeMethodCall(const MethodCall& call)
{
    Bytes out;
    putText(out, call.method);
    putValue(out, call.arguments);
    return out;
}

std::optional<MethodCall> decodeMethodCall(std::span<const std::uint8_t> bytes)
{
    Reader reader(bytes);
    std::optional<std::string> method = reader.readText();
    if (!method)
        return std::nullopt;
    std::optional<MethodValue> arguments = reader.readValue();
    if (!arguments || !reader.atEnd())
        return std::nullopt;
    return MethodCall{std::move(*method), std::move(*arguments)};
}

Bytes encodeMethodResponse(const MethodResponse& response)
{
    Bytes out;
    switch (response.kind) {
    case MethodResponse::Kind::success:
        out.push_back(envelopeSuccess);
        putValue(out, response.value);
        break;
    case MethodResponse::Kind::error:
        out.push_back(envelopeError);
        putText(out, response.errorCode);
        putText(out, response.errorMessage);
        putValue(out, response.errorDetails);
        break;
    case MethodResponse::Kind::notImplemented:
        break;
    }
    return out;
}

MethodResponse decodeMethodResponse(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return MethodResponse::notImplemented();
    const MethodResponse malformed =
        MethodResponse::error("malformed-response", "The answer is not a method codec envelope");
    Reader reader(bytes);
    const auto envelope = reader.readUnsigned(1);
    // The message is not empty here, so reading one byte cannot fail.
    if (*envelope == envelopeSuccess) {
        std::optional<MethodValue> value = reader.readValue();
        if (!value || !reader.atEnd())
            return malformed;
        return MethodResponse::success(std::move(*value));
    }
    if (*envelope == envelopeError) {
        std::optional<std::string> code = reader.readText();
        // Each read runs only if the one before it succeeded, which leaves `details` as the one to
        // test for all three.
        std::optional<std::string> message = code ? reader.readText() : std::nullopt;
        std::optional<MethodValue> details = message ? reader.readValue() : std::nullopt;
        if (!details || !reader.atEnd())
            return malformed;
        return MethodResponse::error(std::move(*code), std::move(*message), std::move(*details));
    }
    return malformed;
}

} // namespace kx::plugin
