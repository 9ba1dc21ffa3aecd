#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Cuts a byte stream of JSON objects written back to back (no separator, no length) into the texts
// of the single objects. It only follows strings and brackets; whether a cut text is valid JSON is
// for the caller to decide. Bytes between objects that are not white space are counted and skipped.
class JsonObjectSplitter
{
public:
    struct Piece
    {
        enum class Kind
        {
            object,
            oversized
        };
        Kind kind;
        std::string text;     // the object's text; empty for an oversized one
        std::size_t size = 0; // bytes of the object, also of an oversized one
    };

    // An object longer than maxObjectBytes is not kept: it is reported as oversized once it has ended.
    explicit JsonObjectSplitter(std::size_t maxObjectBytes = 64 * 1024 * 1024);

    // The objects that ended within these bytes, in stream order.
    std::vector<Piece> feed(std::string_view bytes);
    // Forgets a started object, e.g. when the connection that carried it has ended.
    void reset();

    // Bytes of an object that has begun but not yet ended.
    std::size_t pendingBytes() const { return _size; }
    // Bytes outside objects that were neither white space nor the start of an object.
    std::size_t skippedBytes() const { return _skipped; }

private:
    const std::size_t _maxObjectBytes;
    std::string _current;
    std::size_t _size = 0;
    std::size_t _depth = 0;
    bool _inString = false;
    bool _escaped = false;
    bool _oversized = false;
    std::size_t _skipped = 0;
};
