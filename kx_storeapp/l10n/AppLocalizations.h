#pragma once

#include "l10n/PluralRule.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

// The texts of the window, and the few texts that services put into answers for the POS, in one language.
// Every key is pure virtual, so a language that lacks a text cannot be instantiated and the build fails.
// Counts and ports are written as plain digits, without grouping.
class AppLocalizations
{
public:
    virtual ~AppLocalizations();
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // The canonical name of the catalogue's locale ("cs", "de", "en", "es", "fr", "it", "nl"); the plural
    // rules follow it.
    const QString& localeName() const { return _localeName; }

    // General words and buttons
    virtual QString yes() const = 0;
    virtual QString no() const = 0;
    virtual QString status() const = 0;
    virtual QString buttonApply() const = 0;
    virtual QString buttonCancel() const = 0;
    virtual QString buttonDelete() const = 0;
    virtual QString buttonEdit() const = 0;
    virtual QString buttonProceed() const = 0;
    virtual QString buttonSaveChanges() const = 0;
    virtual QString buttonTest() const = 0;
    virtual QString datatableProperty() const = 0;
    virtual QString datatableValue() const = 0;
    virtual QString datatableValueClickToCopy() const = 0;
    virtual QString datatableParameter() const = 0;
    virtual QString autostart() const = 0;

    // Navigation drawer and page titles
    virtual QString drawerDashboard() const = 0;
    virtual QString drawerTerminals() const = 0;
    virtual QString drawerEasyZvt() const = 0;
    virtual QString drawerCustomerDisplay() const = 0;
    virtual QString drawerAppInfo() const = 0;
    virtual QString drawerExit() const = 0;
    // Asked before Exit or closing the window ends a payment the POS waits for.
    virtual QString exitPaymentInProgress() const = 0;
    virtual QString imprint() const = 0;

    // Dashboard
    virtual QString statusPleaseConfigNetwork() const = 0;
    virtual QString statusProcessRunning() const = 0;
    virtual QString statusReady() const = 0;
    virtual QString statusInstallEasyZvt() const = 0;
    virtual QString statusCustomerDisplayConnected() const = 0;
    virtual QString statusCustomerDisplayNotConnected() const = 0;
    // Whether the POS reaches the till: "Last POS call 12:03", followed by " from https://pos.example.com"
    // when the browser named its site.
    virtual QString posLastCall(const QString& time) const = 0;
    virtual QString posCallOrigin(const QString& origin) const = 0;
    virtual QString posNoCallSinceStart() const = 0;
    virtual QString nTerminals(qint64 n) const = 0;
    virtual QString nCgDevices(qint64 n) const = 0;
    virtual QString cgNoDevicesCreated() const = 0;
    virtual QString cgNumDevicesCreated(qint64 n) const = 0;
    virtual QString buttonManageTerminals() const = 0;
    virtual QString cgButtonConfig() const = 0;
    virtual QString easyZvtTransactions() const = 0;
    virtual QString cgPayments() const = 0;

    // Transactions
    virtual QString transactionId() const = 0;
    virtual QString transactionOrder() const = 0;
    virtual QString transactionTypePayment() const = 0;
    virtual QString transactionTypeRefund() const = 0;
    virtual QString transactionTypeReprint() const = 0;
    virtual QString transactionServiceCancelledByMorvaApp() const = 0;
    virtual QString transactionServiceSourceTransactionNotFound() const = 0;
    virtual QString transactionServiceTerminalNotFound() const = 0;
    virtual QString transactionServiceTransactionNotFound() const = 0;

    // Payment terminals
    virtual QString terminalsInfoTextMultiple() const = 0;
    virtual QString terminalsInfoTextCreateEach() const = 0;
    virtual QString terminalsInfoTextLink() const = 0;
    virtual QString terminalsNoneCreatedYet() const = 0;
    virtual QString buttonTerminalCreateNew() const = 0;
    virtual QString buttonSetPort() const = 0;
    virtual QString terminalsCreateNewTitle() const = 0;
    virtual QString terminalsNewTerminalName() const = 0;
    virtual QString buttonTerminalCreate() const = 0;
    virtual QString terminalsEditFormTitle() const = 0;
    virtual QString terminalsConfirmDelete() const = 0;
    virtual QString terminalsTestTitle() const = 0;
    virtual QString terminalsTestDescription() const = 0;
    virtual QString terminalsTerminal(const QString& name) const = 0;
    virtual QString networkPortDialogTitle() const = 0;
    virtual QString networkPortDialogWarning() const = 0;
    virtual QString snackbarMessageTerminalCreated(const QString& name) const = 0;
    virtual QString snackbarMessageChangesSaved(const QString& name) const = 0;
    virtual QString snackbarMessageTerminalDeleted(const QString& name) const = 0;
    virtual QString snackbarMessageTerminalLinkCopied() const = 0;
    virtual QString snackbarMessageTestPaymentDone(const QString& name) const = 0;
    virtual QString snackbarMessagePortSet(int port) const = 0;
    // The port could not be taken (in use, say); the POS interface stays where it was.
    virtual QString snackbarMessagePortNotSet(int port) const = 0;

    // easyZVT
    virtual QString easyzvtInfoTextStart() const = 0;
    virtual QString easyzvtInfoTextRegistry() const = 0;
    virtual QString easyzvtRegistryValues() const = 0;
    virtual QString easyzvtTabInputParams() const = 0;
    virtual QString easyzvtTabOutputParams() const = 0;
    virtual QString buttonStart() const = 0;
    virtual QString buttonStartSimulation() const = 0;
    virtual QString buttonUpdate() const = 0;
    virtual QString statusEasyZvtInstalled() const = 0;
    virtual QString statusEasyZvtNotFound() const = 0;
    // Why Start and Cancel are held: the card job of the transaction queue must end by itself.
    virtual QString easyzvtBusyWithPosPayment() const = 0;
    // Asked before easyZVT runs the job the registry holds: "Function: Zahlung / Autorisierung", "Amount: 12,50 EUR".
    virtual QString easyzvtConfirmStartTitle() const = 0;
    virtual QString easyzvtConfirmStartFunction(const QString& name) const = 0;
    virtual QString easyzvtConfirmStartAmount(const QString& amount) const = 0;

    // CashGuard
    virtual QString cgInfoText() const = 0;
    virtual QString cgButtonCreateDevice() const = 0;
    virtual QString cgSwitchSimMode() const = 0;
    virtual QString cgNoDevicesAvailable() const = 0;
    virtual QString cgConfig() const = 0;
    virtual QString cgConfigServer() const = 0;
    virtual QString cgConfigPort() const = 0;
    virtual QString cgConfigPath() const = 0;
    virtual QString cgConfigEndpointUrl() const = 0;
    virtual QString cgConfigUsername() const = 0;
    virtual QString cgConfigPassword() const = 0;
    virtual QString cgCreateDevTitle() const = 0;
    virtual QString cgCreateDevButton() const = 0;
    virtual QString cgEditDevTitle() const = 0;
    virtual QString cgDefaultName() const = 0;
    virtual QString cgNew() const = 0;
    virtual QString cgDevId() const = 0;
    virtual QString cgDevName() const = 0;
    virtual QString cgConfirmDelete(const QString& name) const = 0;
    virtual QString cgTestInfoText1() const = 0;
    virtual QString cgTestInfoText2() const = 0;
    virtual QString cgAmountInCent() const = 0;
    virtual QString buttonLogin() const = 0;
    virtual QString buttonLogout() const = 0;
    virtual QString cgStatusAvailable() const = 0;
    virtual QString cgStatusDeviceOffline() const = 0;
    virtual QString cgStatusLoggedOut() const = 0;
    virtual QString cgStatusNoData() const = 0;
    virtual QString cgStatusPaymentOngoing() const = 0;
    virtual QString cgStatusServerOffline() const = 0;
    virtual QString cgSnackbarConfigSaved() const = 0;
    virtual QString cgSnackbarDeviceCreated(const QString& name) const = 0;
    virtual QString cgSnackbarDeviceAltered(const QString& name) const = 0;
    virtual QString cgSnackbarDeviceDeleted(const QString& name) const = 0;
    virtual QString cgSnackbarNoAmount() const = 0;
    virtual QString snackbarMessageCgLoginTried() const = 0;
    virtual QString snackbarMessageCgLoginFailed() const = 0;
    virtual QString snackbarMessageCgLogoutTried() const = 0;
    virtual QString snackbarMessageCgLogoutFailed() const = 0;
    virtual QString snackbarMessagePasswordKeptUntilExit() const = 0;
    virtual QString cgSnackbarZeroAmount() const = 0;
    virtual QString cgConfirmPayout(const QString& amount) const = 0;

    // Customer display
    virtual QString customerdisplay() const = 0;
    virtual QString customerdisplayLink() const = 0;
    virtual QString statusConnected() const = 0;
    virtual QString statusNotConnected() const = 0;
    virtual QString buttonTestDisplayBasket() const = 0;
    virtual QString buttonTestDisplayImages() const = 0;
    virtual QString buttonTestDisplayPayment() const = 0;
    virtual QString buttonTestDisplayReceipt() const = 0;
    virtual QString snackbarMessageCustomerdisplayLinkCopied() const = 0;

    // App information
    virtual QString appinfoRuntimeInfo() const = 0;
    virtual QString appinfoAppVersion() const = 0;
    virtual QString appinfoAppPath() const = 0;
    virtual QString appinfoOs() const = 0;
    virtual QString appinfoWindowsBuild() const = 0;
    virtual QString appinfoEasyZvtInstalled() const = 0;
    virtual QString appinfoHttpRunning() const = 0;
    virtual QString appinfoHttpUrl() const = 0;
    virtual QString snackbarMessageItemCopied(const QString& label) const = 0;

    // Imprint
    virtual QString imprintRepresentedBy() const = 0;
    virtual QString imprintContact() const = 0;
    virtual QString imprintContactPhone() const = 0;
    virtual QString imprintContactFax() const = 0;
    virtual QString imprintRegister() const = 0;
    virtual QString imprintRegisterEntry() const = 0;
    virtual QString imprintRegisterCourt() const = 0;
    virtual QString imprintRegisterNumber() const = 0;
    virtual QString imprintVat() const = 0;

    // easyZVT page, information page and device feedback
    // The CashGuard server refused the credentials (HTTP 401).
    virtual QString cgStatusUnauthorized() const = 0;
    // A number field was given a number above `largest`, or one too long to read as a number at all.
    virtual QString numberTooLarge(qint64 largest) const = 0;

    // POS request and cash outcomes
    virtual QString posAcceptOtherComputers() const = 0;
    virtual QString posAcceptOtherComputersWarning() const = 0;
    virtual QString appinfoPosCallsAccepted() const = 0;
    virtual QString appinfoPosCallsThisComputer() const = 0;
    virtual QString appinfoPosCallsAllComputers() const = 0;
    virtual QString transactionServicePriceOutOfRange() const = 0;
    virtual QString transactionServiceRefundOfRefund() const = 0;
    virtual QString transactionServiceRefundOtherDevice() const = 0;
    virtual QString transactionServiceRefundTooHigh(const QString& amount) const = 0;
    virtual QString transactionServiceCashOutcomeUnknown() const = 0;
    virtual QString transactionServiceNotStored() const = 0;
    virtual QString transactionServiceTerminalSettingInvalid(const QString& setting) const = 0;
    virtual QString dashboardTransactionsNotStored(const QString& folder) const = 0;

    // Window keyboard and layout
    // The destructive answer of the question before ending during a payment.
    virtual QString buttonExitAnyway() const = 0;
    // Told by a screen reader for the drawer's entry of the page on screen.
    virtual QString drawerCurrentPage() const = 0;

    // Card job outcomes
    virtual QString transactionServiceCardJobNotCarriedOut() const = 0;
    virtual QString transactionServiceCardJobWithoutResult() const = 0;
    virtual QString transactionServiceCardJobSimulated() const = 0;
    virtual QString transactionServiceEasyZvtNotStarted(const QString& path) const = 0;
    virtual QString dashboardEasyZvtStartOverdue(qint64 seconds) const = 0;
    virtual QString dashboardEasyZvtActivityStale() const = 0;
    virtual QString dashboardEasyZvtResetState() const = 0;
    virtual QString dashboardEasyZvtResetConfirmTitle() const = 0;
    virtual QString dashboardEasyZvtResetConfirmText() const = 0;

protected:
    explicit AppLocalizations(QString localeName);

    // The form of a counted text for `n` under this locale's plural rules.
    QString plural(qint64 n, const PluralTexts& texts) const { return _pluralRule.select(n, texts); }

private:
    QString _localeName;
    PluralRule _pluralRule;
};

// The language codes that have a catalogue, in the order in which a code is matched against them.
const QStringList& appLocalizationsLanguageCodes();

// A withdrawn ISO 639 language code replaced by its current one ("iw" gives "he"); any other code unchanged.
QString replaceWithdrawnLanguageCode(QStringView languageCode);

// The catalogue for a language code (the country plays no part; case counts). An unsupported code is
// refused: the result is empty and a warning is logged.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView languageCode);
