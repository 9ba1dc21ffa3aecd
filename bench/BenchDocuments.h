#pragma once
// The documents folder of the benchmarks: "ec_terminals.json" with terminal T1 and "transactions.json"
// with finished card payments on it, written through the application's own records.

#include <QString>

#include <string>

// The POS's id of payment `index`; payment 0 is the oldest.
std::string benchPosId(int index);

// Writes both files into `folder` with `count` payments, one a minute, each with its receipts.
bool writeBenchDocuments(const QString& folder, int count);
