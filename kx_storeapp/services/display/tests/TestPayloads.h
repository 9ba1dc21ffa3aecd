#pragma once
// Payloads and expected texts shared by the customer display tests.

#include "kx_json/kx_json.h"
#include "kxstore_common/config/AppLanguage.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"

#include <QByteArray>
#include <QFile>

#include <string>

namespace display_test {

// The realistic sample order of the shared records (eleven lines, menu slots, "€" texts).
inline UpdateBasketPayload sampleOrder()
{
    QFile file(QStringLiteral(KX_SAMPLE_ORDER_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const kx::json::Json body = kx::json::Json::parse(text.constData(), text.constData() + text.size());
    return UpdateBasketPayload::fromJson(body.at("payload")).value_or(UpdateBasketPayload{});
}

// A payload whose JSON text is a little over `bytes` long.
inline UpdateBasketPayload payloadOfSize(qsizetype bytes)
{
    UpdateBasketPayload payload;
    payload.store.name = std::string(static_cast<std::size_t>(bytes), 'x');
    return payload;
}

inline QByteArray jsonText(const CustomerDisplayMessage& message)
{
    return QByteArray::fromStdString(message.toJson().dump());
}

} // namespace display_test
