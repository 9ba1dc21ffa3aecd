#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One request as the router sees it. At header time the body is still empty.
struct HttpRequest
{
    std::string method;
    std::string target;
    std::optional<std::uint64_t> contentLength;
    bool chunked = false;
    std::string body;
    // The "Origin" header a browser sends with a cross-origin call; empty without one.
    std::string origin;
};

struct HttpResponse
{
    int status = 200;
    std::string body;
};
