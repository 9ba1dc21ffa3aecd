/*
 * Follows the stream one byte at a time, tracking bracket depth and whether it is inside a string,
 * and emits a piece when the depth returns to zero. All of this state lives in members, so an
 * object may be spread over any number of feed() calls. The bytes of a multi-byte UTF-8 character
 * never equal a quote, backslash or bracket, so they pass through untouched.
 */
#include "JsonObjectSplitter.h"

#include <utility>

JsonObjectSplitter::JsonObjectSplitter(std::size_t maxObjectBytes) : _maxObjectBytes(maxObjectBytes) {}

std::vector<JsonObjectSplitter::Piece> JsonObjectSplitter::feed(std::string_view bytes)
{
    std::vector<Piece> pieces;
    for (const char c : bytes) {
        if (_depth == 0) {
            if (c == '{') {
                _depth = 1;
                _size = 1;
                _current.assign(1, c);
            } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                ++_skipped;
            }
            continue;
        }

        // Counts on even when the bytes are no longer kept, so an oversized piece reports its full
        // length.
        ++_size;
        if (!_oversized) {
            if (_size > _maxObjectBytes) {
                // Keep following the brackets without keeping the bytes, so the next object is found.
                _oversized = true;
                // Swapping with an empty string gives the memory back, which clear() would not
                // have to do.
                std::string().swap(_current);
            } else {
                _current.push_back(c);
            }
        }

        // Brackets in a string do not count. After a backslash the next byte is passed over, so an
        // escaped quote does not end the string.
        if (_inString) {
            if (_escaped)
                _escaped = false;
            else if (c == '\\')
                _escaped = true;
            else if (c == '"')
                _inString = false;
            continue;
        }
        if (c == '"') {
            _inString = true;
        } else if (c == '{' || c == '[') {
            ++_depth;
        } else if (c == '}' || c == ']') {
            // Both kinds of bracket share one depth, and a mismatched pair is left for the parser
            // to refuse.
            if (--_depth == 0) {
                if (_oversized)
                    pieces.push_back({Piece::Kind::oversized, {}, _size});
                else
                    pieces.push_back({Piece::Kind::object, std::exchange(_current, {}), _size});
                reset();
            }
        }
    }
    return pieces;
}

void JsonObjectSplitter::reset()
{
    _current.clear();
    _size = 0;
    _depth = 0;
    _inString = false;
    _escaped = false;
    _oversized = false;
}
