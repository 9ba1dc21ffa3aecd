#pragma once
// The queue's logging category "TransactionService", shared by its card and cash paths.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTransactions)
