#include "gui/pages/dashboard/TransactionListModel.h"

#include "kx_json/kx_json_qt.h"
#include "l10n/AppLocalizations.h"

#include <algorithm>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;
using kx::json::toQString;

namespace {
// Two missing results are equal, a missing and a present one are not. Status decides the icon,
// message the title and transactionId the second line, so these three are compared.
bool sameResult(const std::optional<TransactionStatusResponse>& a, const std::optional<TransactionStatusResponse>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->status == b->status && a->transactionId == b->transactionId && a->message == b->message);
}

std::string deviceName(const Transaction& transaction)
{
    if (transaction.terminal)
        return transaction.terminal->name;
    if (transaction.cashGuardDevice)
        return transaction.cashGuardDevice->name;
    return {};
}
} // namespace

// Only a reference to the texts is kept, so they must outlive the model.
TransactionListModel::TransactionListModel(const AppLocalizations& texts, QObject* parent)
    : QAbstractListModel(parent), _texts(texts)
{
}

void TransactionListModel::setFormat(QLocale locale, QString currencySymbol)
{
    if (locale == _locale && currencySymbol == _currencySymbol)
        return;
    _locale = std::move(locale);
    _currencySymbol = std::move(currencySymbol);
    // An empty model has no first or last row to name in the signal.
    if (!_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

void TransactionListModel::setTransactions(const std::vector<Transaction>& transactions)
{
    std::vector<SharedTransaction> shared;
    shared.reserve(transactions.size());
    for (const Transaction& transaction : transactions)
        shared.push_back(std::make_shared<const Transaction>(transaction));
    setTransactions(std::move(shared));
}

void TransactionListModel::setTransactions(std::vector<SharedTransaction> transactions)
{
    // Cheaper to make again on the next lookup than to keep up to date through every step below.
    _rowIndexStale = true;
    if (_rows.empty()) {
        if (transactions.empty())
            return;
        // The last row is inclusive: three transactions insert rows 0 to 2. An empty list has
        // returned above, since 0 to -1 is no valid insertion.
        beginInsertRows(QModelIndex(), 0, static_cast<int>(transactions.size()) - 1);
        _rows = std::move(transactions);
        endInsertRows();
        return;
    }

    // An empty new list leaves this set empty, so the loop below removes every row and the merge
    // after it has nothing to do.
    std::unordered_set<std::string> wanted;
    for (const SharedTransaction& transaction : transactions)
        wanted.insert(transaction->transactionId);
    // Gone ones first, from the end, so the rows still to look at keep their numbers.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (wanted.count(_rows[static_cast<std::size_t>(row)]->transactionId) > 0)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        _rows.erase(_rows.begin() + row);
        endRemoveRows();
    }

    std::unordered_set<std::string> present;
    for (const SharedTransaction& transaction : _rows)
        present.insert(transaction->transactionId);
    std::size_t at = 0;
    // Rows before this position already match the new list. Each pass confirms the row here,
    // inserts a run of new ones or brings a known one up; as gone rows were removed first, none is
    // left over at the end.
    while (at < transactions.size()) {
        const std::string id = transactions[at]->transactionId;
        if (at < _rows.size() && _rows[at]->transactionId == id) {
            // Compared before the assignment, which lets go of the old state. The new pointer is
            // stored even when nothing visible changed, so later reads see the latest transaction.
            const bool looksDifferent = !_sameShown(*_rows[at], *transactions[at]);
            _rows[at] = std::move(transactions[at]);
            if (looksDifferent)
                emit dataChanged(index(static_cast<int>(at)), index(static_cast<int>(at)));
            ++at;
            continue;
        }
        if (present.count(id) == 0) {
            // A run of new ones goes in at once: the first load and a burst of starts are one insertion.
            std::size_t end = at + 1;
            while (end < transactions.size() && present.count(transactions[end]->transactionId) == 0)
                ++end;
            // With rows B, C and a new list N, M, B, C the run ends at 2: rows 0 and 1 are
            // inserted and the merge goes on at B.
            beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(end) - 1);
            _rows.insert(_rows.begin() + static_cast<std::ptrdiff_t>(at),
                         transactions.begin() + static_cast<std::ptrdiff_t>(at),
                         transactions.begin() + static_cast<std::ptrdiff_t>(end));
            endInsertRows();
            for (std::size_t i = at; i < end; ++i)
                present.insert(_rows[i]->transactionId);
            at = end;
            continue;
        }
        // Known but further down: the order changed (a reload with other times), so it moves up.
        const auto from = std::find_if(_rows.begin() + static_cast<std::ptrdiff_t>(at), _rows.end(),
                                       [&id](const SharedTransaction& row) { return row->transactionId == id; });
        // The row lies below this position, whose own row has another id, so this is a real move
        // upwards. From A, B, C to C, A, B, row 2 moves before row 0.
        const int fromRow = static_cast<int>(from - _rows.begin());
        beginMoveRows(QModelIndex(), fromRow, fromRow, QModelIndex(), static_cast<int>(at));
        SharedTransaction moved = std::move(*from);
        _rows.erase(from);
        _rows.insert(_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(moved));
        endMoveRows();
        // Compared and counted on the next pass through the same position.
    }
}

bool TransactionListModel::updateTransaction(const Transaction& transaction)
{
    return updateTransaction(std::make_shared<const Transaction>(transaction));
}

bool TransactionListModel::updateTransaction(SharedTransaction transaction)
{
    // A null pointer is treated like an unknown id.
    const int row = transaction ? rowOf(transaction->transactionId) : -1;
    if (row < 0)
        return false;
    SharedTransaction& shown = _rows[static_cast<std::size_t>(row)];
    const bool looksDifferent = !_sameShown(*shown, *transaction);
    // Id and position stay the same, so _rowById needs no rebuild here.
    shown = std::move(transaction);
    if (looksDifferent)
        emit dataChanged(index(row), index(row));
    return true;
}

int TransactionListModel::rowOf(const std::string& transactionId) const
{
    // The map is mutable so that this const lookup can rebuild it. One rebuild walks all rows;
    // later lookups use the map alone until the list is set again.
    if (_rowIndexStale) {
        _rowById.clear();
        _rowById.reserve(_rows.size());
        for (std::size_t row = 0; row < _rows.size(); ++row)
            _rowById.emplace(_rows[row]->transactionId, static_cast<int>(row));
        _rowIndexStale = false;
    }
    const auto found = _rowById.find(transactionId);
    return found == _rowById.end() ? -1 : found->second;
}

bool TransactionListModel::isPending(int row) const
{
    // Row numbers outside the list, such as the -1 of rowOf(), count as not pending.
    return row >= 0 && row < rowCount() && _rows[static_cast<std::size_t>(row)]->pending();
}

int TransactionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant TransactionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Transaction& transaction = *_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case KindRole:
        return _kind(transaction);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case TitleRole:
        return _title(transaction);
    case AmountRole:
        return _amount(transaction);
    case Line1Role:
        return u"Transaction-ID: "_s + toQString(transaction.transactionId);
    case Line2Role:
        return _line2(transaction);
    case DateRole:
        return _date(transaction);
    case IconRole:
        return static_cast<int>(_icon(transaction));
    case TransactionIdRole:
        return toQString(transaction.transactionId);
    default:
        return {};
    }
}

QHash<int, QByteArray> TransactionListModel::roleNames() const
{
    return {{KindRole, "kind"},   {TitleRole, "title"}, {AmountRole, "amount"}, {Line1Role, "line1"},
            {Line2Role, "line2"}, {DateRole, "date"},   {IconRole, "icon"},     {TransactionIdRole, "transactionId"}};
}

QString TransactionListModel::_kind(const Transaction& transaction) const
{
    switch (transaction.startRequest.type) {
    case TransactionType::refund:
        return _texts.transactionTypeRefund();
    case TransactionType::reprint:
        return _texts.transactionTypeReprint();
    case TransactionType::payment:
    case TransactionType::unknown:
        // Unknown types are worded as payments.
        break;
    }
    return _texts.transactionTypePayment();
}

QString TransactionListModel::_title(const Transaction& transaction) const
{
    const QString kind = _kind(transaction);
    const auto& result = transaction.finalStatusResponse;
    if (result && result->status != TransactionStatus::success && !result->message.empty())
        return kind + u": "_s + toQString(result->message);
    return kind;
}

QString TransactionListModel::_amount(const Transaction& transaction) const
{
    // The price is in hundredths: 1250 is shown as 12.50, in the locale's notation.
    return _locale.toCurrencyString(static_cast<double>(transaction.startRequest.price) / 100.0, _currencySymbol, 2);
}

QString TransactionListModel::_line2(const Transaction& transaction) const
{
    const QString device = toQString(deviceName(transaction));
    if (transaction.startRequest.type == TransactionType::reprint)
        return device;
    QString line = _texts.transactionOrder() + u' ' + toQString(transaction.startRequest.id) + u" | "_s + device;
    if (transaction.terminal && transaction.finalStatusResponse)
        line +=
            u" | "_s + _texts.transactionId() + u' ' + QString::number(transaction.finalStatusResponse->transactionId);
    return line;
}

QString TransactionListModel::_date(const Transaction& transaction) const
{
    // The date follows the locale, the time is fixed to 24 hours with seconds.
    return _locale.toString(transaction.timeCreated.date(), QLocale::ShortFormat) + u' ' +
           transaction.timeCreated.time().toString(u"HH:mm:ss"_s);
}

TransactionListModel::IconKind TransactionListModel::_icon(const Transaction& transaction)
{
    if (!transaction.finalStatusResponse)
        return pendingIcon;
    return transaction.finalStatusResponse->status == TransactionStatus::success ? successIcon : errorIcon;
}

// Must cover each field the row's texts and icon are made from; one shown but not compared would
// leave an old text on screen. Ids are left out because callers pair the states by id. Whether a
// terminal is set counts separately, as _line2() depends on it.
bool TransactionListModel::_sameShown(const Transaction& a, const Transaction& b)
{
    const TransactionStartRequest& ra = a.startRequest;
    const TransactionStartRequest& rb = b.startRequest;
    return a.timeCreated == b.timeCreated && deviceName(a) == deviceName(b) &&
           a.terminal.has_value() == b.terminal.has_value() && ra.id == rb.id && ra.type == rb.type &&
           ra.price == rb.price && sameResult(a.finalStatusResponse, b.finalStatusResponse);
}
