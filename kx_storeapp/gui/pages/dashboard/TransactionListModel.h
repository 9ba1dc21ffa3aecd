#pragma once

#include "entities/transaction/Transaction.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QString>

#include <memory>

#include <string>
#include <unordered_map>
#include <vector>

class AppLocalizations;

// One of the dashboard's transaction lists, newest first. Each row offers the texts its delegate paints,
// made when asked, so only rows that are shown cost anything. A new list is merged in by transactionId:
// rows that changed report dataChanged, new ones are inserted, gone ones removed; the model is never reset,
// so a view keeps its scroll position and selection. A change of one transaction is taken in on its own,
// found by id, without looking at the others.
class TransactionListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        // "Zahlung", "Erstattung", "Wiederholung"…
        KindRole = Qt::UserRole + 1,
        // The kind, followed by ": " and the message of a failed result that has one.
        TitleRole,
        AmountRole,
        // "Transaction-ID: …"
        Line1Role,
        // Order, device and receipt number.
        Line2Role,
        DateRole,
        // An IconKind.
        IconRole,
        TransactionIdRole,
    };
    enum IconKind
    {
        pendingIcon,
        successIcon,
        errorIcon
    };

    explicit TransactionListModel(const AppLocalizations& texts, QObject* parent = nullptr);

    // The locale's number and date formats with the till's currency symbol ("€", "CHF", "zł"). A change
    // repaints every row.
    void setFormat(QLocale locale, QString currencySymbol);
    using SharedTransaction = std::shared_ptr<const Transaction>;

    // The lists as the transaction service gives them, newest first. The rows share the service's
    // transactions, which are never changed in place.
    void setTransactions(std::vector<SharedTransaction> transactions);
    void setTransactions(const std::vector<Transaction>& transactions);

    // Takes in the new state of one listed transaction; false when it is not in this list.
    bool updateTransaction(SharedTransaction transaction);
    bool updateTransaction(const Transaction& transaction);

    // -1 when the list has no such transaction.
    int rowOf(const std::string& transactionId) const;
    // Rows without a final result.
    bool isPending(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString _kind(const Transaction& transaction) const;
    QString _title(const Transaction& transaction) const;
    QString _amount(const Transaction& transaction) const;
    QString _line2(const Transaction& transaction) const;
    QString _date(const Transaction& transaction) const;
    static IconKind _icon(const Transaction& transaction);
    // Whether two states of one transaction look the same in a row.
    static bool _sameShown(const Transaction& a, const Transaction& b);

    const AppLocalizations& _texts;
    QLocale _locale;
    QString _currencySymbol = QStringLiteral("€");
    std::vector<SharedTransaction> _rows;
    // Rows by transactionId, made again on the first lookup after rows were inserted, removed or moved.
    mutable std::unordered_map<std::string, int> _rowById;
    mutable bool _rowIndexStale = true;
};
