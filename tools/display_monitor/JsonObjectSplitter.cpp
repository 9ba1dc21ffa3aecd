#include "JsonObjectSplitter.h"

#include <utility>

JsonObjectSplitter::JsonObjectSplitter(std::size_t maxObjectBytes) : m_maxObjectBytes(maxObjectBytes) {}

std::vector<JsonObjectSplitter::Piece> JsonObjectSplitter::feed(std::string_view bytes)
{
    std::vector<Piece> pieces;
    for (const char c : bytes) {
        if (m_depth == 0) {
            if (c == '{') {
                m_depth = 1;
                m_size = 1;
                m_current.assign(1, c);
            } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                ++m_skipped;
            }
            continue;
        }

        ++m_size;
        if (!m_oversized) {
            if (m_size > m_maxObjectBytes) {
                // Keep following the brackets without keeping the bytes, so the next object is found.
                m_oversized = true;
                std::string().swap(m_current);
            } else {
                m_current.push_back(c);
            }
        }

        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
            continue;
        }
        if (c == '"') {
            m_inString = true;
        } else if (c == '{' || c == '[') {
            ++m_depth;
        } else if (c == '}' || c == ']') {
            if (--m_depth == 0) {
                if (m_oversized)
                    pieces.push_back({Piece::Kind::oversized, {}, m_size});
                else
                    pieces.push_back({Piece::Kind::object, std::exchange(m_current, {}), m_size});
                reset();
            }
        }
    }
    return pieces;
}

void JsonObjectSplitter::reset()
{
    m_current.clear();
    m_size = 0;
    m_depth = 0;
    m_inString = false;
    m_escaped = false;
    m_oversized = false;
}
