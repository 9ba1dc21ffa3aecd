#include "gui/pages/dashboard/TransactionListModel.h"
#include "gui/pages/dashboard/DashboardWidget.h"
#include "kx_json/kx_json.h"
#include "l10n/AppLocalizations.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using kx::json::Json;

// Day above twelve and month, hour, minute and second below ten, so a swapped day and month or a
// missing leading zero shows in the expected dates.
const QDateTime created(QDate(2025, 3, 14), QTime(9, 5, 7));
const Json terminal{{"terminalId", "T1"}, {"name", "Counter"}, {"ip", "192.0.2.10"}};
// Has no "terminalId", and that absence is what makes transaction() store it as the cash device.
const Json cashDevice{{"id", "CG1"}, {"name", "Kasse"}, {"cId", "C1"}};

// A transaction as the list file holds it; `status` empty for one still pending.
Transaction transaction(const std::string& id, const Json& device, const std::string& type, std::int64_t price,
                        const std::string& status = {}, std::int64_t receipt = 0, const std::string& message = {},
                        const QDateTime& at = created)
{
    // Both device keys start as null and one is overwritten below, so a decoded transaction has
    // exactly one device. The order id is derived from the transaction id: "1" becomes "A-1", the
    // text expected in the second line.
    Json json{{"transactionId", id},
              {"timeCreated", Transaction::timeCreatedText(at)},
              {"terminal", nullptr},
              {"cashGuardDevice", nullptr},
              {"startRequest",
               {{"id", "A-" + id}, {"terminalId", "T1"}, {"price", price}, {"type", type}, {"cashPoint", 1}}}};
    json[device.contains("terminalId") ? "terminal" : "cashGuardDevice"] = device;
    // A pending transaction lacks the key altogether instead of holding an empty answer; `receipt`
    // and `message` are then ignored. The receipt number travels as the "transactionId" of the
    // answer, separate from the id at the top level.
    if (!status.empty())
        json["finalStatusResponse"] =
            Json{{"id", ""}, {"status", status}, {"transactionId", receipt}, {"message", message}};
    return Transaction::fromJson(json);
}

// A role without a value becomes an empty string here, so a missing text shows up as a failed
// comparison in the caller.
QString text(const TransactionListModel& model, int row, TransactionListModel::Role role)
{
    return model.data(model.index(row), role).toString();
}
} // namespace

// Lets the two types be stored in a QVariant, which the columns of the test table and QFETCH rely
// on.
Q_DECLARE_METATYPE(Transaction)
Q_DECLARE_METATYPE(AppLanguage)

// The rows the dashboard's lists paint, and how a new state of the lists is merged in.
class TransactionListModelTest : public QObject
{
    Q_OBJECT
private slots:
    void row_data();
    void row();
    void merge_changesOnlyWhatChanged();
    void newFormat_repaintsEveryRowWithoutReset();
};

// Qt Test pairs this with row() by the "_data" suffix and runs row() once for each line added
// here.
void TransactionListModelTest::row_data()
{
    // The values of each line below have to follow this column order and match these types; Qt
    // Test aborts on a mismatch.
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<Transaction>("transaction");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<QString>("date");

    // Plain int copies, because the "icon" column is declared as int and a line takes only values
    // of exactly that type.
    const int pending = TransactionListModel::pendingIcon;
    const int success = TransactionListModel::successIcon;
    const int error = TransactionListModel::errorIcon;
    const QString deDate = QStringLiteral("14.03.25 09:05:07");
    const QString enDate = QStringLiteral("14/03/2025 09:05:07");
    const AppLanguage de = AppLanguage::Deutsch;
    const AppLanguage en = AppLanguage::English;
    const QString euro = QStringLiteral("€");

    // Prices are in hundredths: 1250 reads as 12,50. The German format puts a no-break space
    // (00A0) before the currency, which an ordinary space in the expected text would not match.
    QTest::newRow("de pending card payment")
        << de << euro << transaction("1", terminal, "payment", 1250) << pending << "Zahlung"
        << "12,50\u00A0€"
        << "Bestellung A-1 | Counter" << deDate;
    // Once there is a final answer, the receipt number joins the second line.
    QTest::newRow("de paid, receipt 42") << de << euro << transaction("1", terminal, "payment", 1250, "success", 42)
                                         << success << "Zahlung"
                                         << "12,50\u00A0€"
                                         << "Bestellung A-1 | Counter | Beleg-Nr. 42" << deDate;
    // The message of the answer follows the title after a colon. The receipt number is shown even
    // when it is 0, since a final answer exists.
    QTest::newRow("de declined with message")
        << de << euro << transaction("1", terminal, "payment", 1250, "error", 0, "Karte abgelehnt") << error
        << "Zahlung: Karte abgelehnt"
        << "12,50\u00A0€"
        << "Bestellung A-1 | Counter | Beleg-Nr. 0" << deDate;
    // A cancelled payment shares the error icon, and an empty message leaves no dangling colon
    // after the title.
    QTest::newRow("de cancelled without message")
        << de << euro << transaction("1", terminal, "payment", 1250, "cancel") << error << "Zahlung"
        << "12,50\u00A0€"
        << "Bestellung A-1 | Counter | Beleg-Nr. 0" << deDate;
    // 99 hundredths give 0,99, with the leading zero kept.
    QTest::newRow("de refund") << de << euro << transaction("1", terminal, "refund", 99, "success", 7) << success
                               << "Storno"
                               << "0,99\u00A0€"
                               << "Bestellung A-1 | Counter | Beleg-Nr. 7" << deDate;
    // A reprint drops the order as well as the receipt number from the second line, even though
    // both are present in the data.
    QTest::newRow("de reprint: the terminal only")
        << de << euro << transaction("1", terminal, "reprint", 0, "success", 0) << success << "Reprint"
        << "0,00\u00A0€"
        << "Counter" << deDate;
    // The number 20250314090507 does not fit in 32 bits, so it also needs the 64-bit receipt
    // field. It must not appear in the second line, because the device is a cash device.
    QTest::newRow("de cash payment: no receipt number")
        << de << euro << transaction("1", cashDevice, "payment", 2000, "success", 20250314090507) << success
        << "Zahlung"
        << "20,00\u00A0€"
        << "Bestellung A-1 | Kasse" << deDate;
    QTest::newRow("de unknown type reads as payment")
        << de << euro << transaction("1", terminal, "", 1250) << pending << "Zahlung"
        << "12,50\u00A0€"
        << "Bestellung A-1 | Counter" << deDate;
    // Large enough to need a group separator: 123456 becomes €1,234.56, with the symbol in front
    // and no space.
    QTest::newRow("en paid in euro") << en << euro << transaction("1", terminal, "payment", 123456, "success", 42)
                                     << success << "Payment"
                                     << "€1,234.56"
                                     << "Order A-1 | Counter | Receipt Number 42" << enDate;
    QTest::newRow("en declined") << en << euro
                                 << transaction("1", terminal, "payment", 1250, "error", 3, "Card declined") << error
                                 << "Payment: Card declined"
                                 << "€12.50"
                                 << "Order A-1 | Counter | Receipt Number 3" << enDate;
    // German texts with a different number format: the decimal separator is a point, and the
    // currency still follows after a no-break space.
    QTest::newRow("Swiss German in francs") << AppLanguage(AppLanguage::Schweizerdeutsch) << QStringLiteral("CHF")
                                            << transaction("1", terminal, "payment", 1250) << pending << "Zahlung"
                                            << "12.50\u00A0CHF"
                                            << "Bestellung A-1 | Counter" << QStringLiteral("14.03.25 09:05:07");
}

// Feeds one table line through a fresh model and compares every role the table covers, plus the
// transaction id line, which reads the same in German and English.
void TransactionListModelTest::row()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, currency);
    QFETCH(Transaction, transaction);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, amount);
    QFETCH(QString, line2);
    QFETCH(QString, date);

    // Built from pointer and length, so the language code need not end in a null character.
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(
        QString::fromUtf8(language.languageCode().data(), qsizetype(language.languageCode().size())));
    // QVERIFY leaves the function on failure, so the dereference below is reached only with texts
    // present. Being declared before the model, the texts also outlive it.
    QVERIFY(texts);
    TransactionListModel model(*texts);
    // The locale comes from the dashboard's own function, so the expected dates and amounts also
    // pin down which locale it picks for each language.
    model.setFormat(DashboardWidget::windowLocale(*texts, language), currency);
    model.setTransactions({transaction});

    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0), TransactionListModel::IconRole).toInt(), icon);
    QCOMPARE(text(model, 0, TransactionListModel::TitleRole), title);
    QCOMPARE(text(model, 0, TransactionListModel::AmountRole), amount);
    QCOMPARE(text(model, 0, TransactionListModel::Line1Role), QStringLiteral("Transaction-ID: 1"));
    QCOMPARE(text(model, 0, TransactionListModel::Line2Role), line2);
    QCOMPARE(text(model, 0, TransactionListModel::DateRole), date);
    // The pending flag and the pending icon have to agree in every line, whatever the device or
    // type.
    QCOMPARE(model.isPending(0), icon == TransactionListModel::pendingIcon);
}

// Walks one model through a status change, an identical list, an insertion with a removal, and
// single updates, counting signals after each step.
void TransactionListModelTest::merge_changesOnlyWhatChanged()
{
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(u"de");
    TransactionListModel model(*texts);
    // The creation times fall from a to c, so the lists passed in are ordered newest first, and d,
    // one second later than a, belongs on top.
    const Transaction a = transaction("a", terminal, "payment", 100, "success", 1, {}, created.addSecs(3));
    const Transaction b = transaction("b", terminal, "payment", 200, {}, 0, {}, created.addSecs(2));
    const Transaction c = transaction("c", terminal, "payment", 300, "success", 3, {}, created.addSecs(1));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setTransactions({a, b, c});
    // Three rows arrive as one insertion, not as three.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.rowOf("b"), 1);

    // Created after the first fill, so the fill is not counted. The reset spy stays at zero to the
    // end: a model reset would make an attached view drop its selection and current row.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    inserted.clear();

    // b ends: only its row changes.
    const Transaction bPaid = transaction("b", terminal, "payment", 200, "success", 2, {}, created.addSecs(2));
    model.setTransactions({a, bPaid, c});
    QCOMPARE(changed.size(), 1);
    // dataChanged carries the first and last changed index as its first two arguments; both being
    // row 1 proves that a and c were left alone.
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1);
    QCOMPARE(model.data(model.index(1), TransactionListModel::IconRole).toInt(),
             int(TransactionListModel::successIcon));

    // The same state again changes nothing.
    changed.clear();
    // An equal transaction must compare as unchanged, or every refresh of the list would repaint
    // all rows.
    model.setTransactions({a, bPaid, c});
    QCOMPARE(changed.size(), 0);

    // A new one at the top is inserted there; a gone one is removed.
    const Transaction d = transaction("d", cashDevice, "payment", 400, {}, 0, {}, created.addSecs(4));
    // From a, b, c to d, a, b: c leaves and d enters, while a and b merely shift down by one.
    model.setTransactions({d, a, bPaid});
    QCOMPARE(inserted.size(), 1);
    // rowsInserted carries the parent, then the first and last row, so arguments 1 and 2 are the
    // range; both 0 means one row at the top.
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 0);
    QCOMPARE(removed.size(), 1);
    // Removed before the insertion, while c was still the third row.
    QCOMPARE(removed.at(0).at(1).toInt(), 2);
    // Shifted rows are not changed rows: a and b moved from 0 and 1 to 1 and 2 without a repaint
    // of their own.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(reset.size(), 0);

    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << text(model, row, TransactionListModel::TransactionIdRole);
    QCOMPARE(ids, QStringList({QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(model.rowOf("b"), 2);
    // An id that is no longer in the list gives -1, not its old row.
    QCOMPARE(model.rowOf("c"), -1);

    // One transaction taken in on its own finds its row after the rows moved, and only that row changes.
    const Transaction aRefused =
        transaction("a", terminal, "payment", 100, "error", 1, "Karte abgelehnt", created.addSecs(3));
    // The id alone decides the row: a now sits in row 1, behind d. The count is exactly 1 because
    // nothing has changed since the spy was last cleared.
    QVERIFY(model.updateTransaction(aRefused));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1);
    QCOMPARE(text(model, 1, TransactionListModel::TitleRole), QStringLiteral("Zahlung: Karte abgelehnt"));
    // The return value says whether the id was found, not whether anything changed: the repeat
    // returns true, yet the count stays at 1.
    QVERIFY(model.updateTransaction(aRefused));
    QCOMPARE(changed.size(), 1);
    // An unknown transaction is refused and not added, so the list keeps its three rows.
    QVERIFY(!model.updateTransaction(c));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(reset.size(), 0);
}

// Amounts are formatted from the model's locale and currency, so a new currency makes the text of
// every row stale though no transaction changed.
void TransactionListModelTest::newFormat_repaintsEveryRowWithoutReset()
{
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(u"en");
    TransactionListModel model(*texts);
    model.setFormat(QLocale(QStringLiteral("en_GB")), QStringLiteral("€"));
    model.setTransactions({transaction("a", terminal, "payment", 100, {}, 0, {}, created.addSecs(1)),
                           transaction("b", terminal, "payment", 250)});
    QCOMPARE(text(model, 1, TransactionListModel::AmountRole), QStringLiteral("€2.50"));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Same locale with another currency, so the currency on its own has to trigger the repaint.
    model.setFormat(QLocale(QStringLiteral("en_GB")), QStringLiteral("zł"));
    // One signal spans rows 0 to 1 instead of one signal per row.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(text(model, 1, TransactionListModel::AmountRole), QStringLiteral("zł2.50"));
}

// Supplies main(). The .moc file has to be included below because the Q_OBJECT class is declared
// in this source file and not in a header.
QTEST_MAIN(TransactionListModelTest)
#include "TransactionListModelTest.moc"
