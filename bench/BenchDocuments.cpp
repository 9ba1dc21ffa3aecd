/*
 * Builds a reproducible documents folder: one terminal and `count` finished payments, encoded by
 * the entity classes themselves and stored as the array "all" of each file's JSON object.
 * writeBenchDocuments() derives the id, amount, number and time of a payment from its index alone,
 * so a benchmark can name a stored payment through benchPosId() without reading the files. The
 * helpers in the unnamed namespace supply identifiers, amounts as text, receipts and the file
 * write. Both files are written only after every payment has been built and found valid.
 */
#include "BenchDocuments.h"

#include "entities/terminal/EcTerminal.h"
#include "entities/transaction/Transaction.h"
#include "entities/transaction/TransactionStatusRequest.h"
#include "entities/transaction/TransactionStatusResponse.h"

#include "kx_json/kx_json.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <string>

namespace {
using kx::json::Json;

// A version 1 identifier shape; only uniqueness matters here.
std::string transactionId(int index)
{
    // The text is 36 characters plus the terminator. Index 0 gives "01000000-…" and index 1998
    // gives "010007ce-…".
    char text[40];
    std::snprintf(text, sizeof text, "%08x-5f2e-11ef-8a3c-0242ac120002", 0x1000000 + index);
    return text;
}

std::string euros(std::int64_t cents)
{
    // Expects a non-negative amount. The extra "0" keeps two decimals: 1205 cents become "12,05
    // EUR", not "12,5 EUR".
    return std::to_string(cents / 100) + "," + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100) + " EUR";
}

// Receipts of the length a ZVT terminal prints, with CR LF line ends.
std::string receipt(const char* heading, std::int64_t cents, std::int64_t number)
{
    const std::string lines[] = {heading,
                                 "",
                                 "Musterladen GmbH",
                                 "Hauptstrasse 1",
                                 "12345 Musterstadt",
                                 "",
                                 "Kartenzahlung",
                                 "girocard",
                                 "Datum: 14.03.2025  Uhrzeit: 09:05:07",
                                 "Terminal-ID: 52500001",
                                 "TA-Nr.: " + std::to_string(100000 + number) +
                                     "  Beleg-Nr.: " + std::to_string(number),
                                 "Kartennr.: ############1234",
                                 "Folge-Nr.: 0001",
                                 "Genehmigungs-Nr.: 654321",
                                 "AID: A0000000043060",
                                 "Betrag: " + euros(cents),
                                 "",
                                 "Zahlung erfolgt",
                                 "Bitte Beleg aufbewahren"};
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

bool writeFile(const QString& path, const std::string& content)
{
    // QSaveFile writes to a temporary file and puts it in place only in commit(). A failed write()
    // makes commit() return false, so its own result needs no check.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content.data(), static_cast<qint64>(content.size()));
    return file.commit();
}
} // namespace

std::string benchPosId(int index)
{
    // Five digits are the minimum width: 0 gives "POS-00000", 1998 gives "POS-01998".
    char text[32];
    std::snprintf(text, sizeof text, "POS-%05d", index);
    return text;
}

bool writeBenchDocuments(const QString& folder, int count)
{
    // An existing folder is fine for mkpath(). A count below 1 is refused, which also catches the
    // 0 that atoi() yields for an argument that is no number.
    if (count < 1 || !QDir().mkpath(folder))
        return false;
    const EcTerminal terminal = EcTerminal::fromJson(
        Json{{"terminalId", "T1"}, {"name", "Counter"}, {"ip", "192.0.2.10"}, {"kasseNr", 1}, {"kasseDruck", true}});
    Json terminals = Json::array();
    terminals.push_back(terminal.toFileJson());

    // One payment a minute; the file keeps the application's newest-first order.
    const QDateTime newest = QDateTime::fromString(QStringLiteral("2025-03-14T18:00:00.000"), Qt::ISODateWithMs);
    Json transactions = Json::array();
    // Counts down so that the newest payment is appended first. With 1999 payments, index 1998 is
    // at 18:00 and index 0 is 1998 minutes earlier, at 08:42 the day before.
    for (int index = count - 1; index >= 0; --index) {
        // Amounts run from 250 to 9249 cents and wrap: index 243 gives 9241, index 244 gives 278.
        const std::int64_t cents = 250 + (index * 37) % 9000;
        const std::int64_t number = 1 + index;
        const TransactionStartRequest start(benchPosId(index), "T1", cents, TransactionType::payment, 1);
        // Already queried once, as finished payments usually are: the result answers the POS's id.
        TransactionStatusResponse result = TransactionStatusResponse::success(
            TransactionStatusRequest(benchPosId(index), "T1", TransactionType::payment), number);
        result.kasseDruck = true;
        result.drucktext = receipt("Kundenbeleg", cents, number);
        result.haendlerbeleg = receipt("Haendlerbeleg", cents, number);
        const Transaction transaction(transactionId(index), newest.addSecs(-60LL * (count - 1 - index)), terminal,
                                      std::nullopt, start, result);
        if (!transaction.valid())
            return false;
        transactions.push_back(transaction.toJson());
    }
    const QDir dir(folder);
    // The second file is not attempted when the first fails; a false result can therefore leave a
    // new terminal file beside an old or absent transaction file.
    return writeFile(dir.filePath(QStringLiteral("ec_terminals.json")), Json{{"all", terminals}}.dump()) &&
           writeFile(dir.filePath(QStringLiteral("transactions.json")), Json{{"all", transactions}}.dump());
}
