#pragma once
// The raw result of one request to the CashGuard server.

#include <QString>

struct CashGuardServerResponse
{
    // The HTTP status code; 0 when no answer came.
    int statusCode = 0;
    // The whole answer body decoded as UTF-8; empty when no answer came.
    QString body;
    // The server could not be reached, the exchange broke off or the answer was unreadable.
    bool offline = true;

    static CashGuardServerResponse offlineResult() { return {}; }
    bool isOk() const { return !offline && statusCode == 200; }
};
