#include "l10n/AppLocalizationsLanguages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The English texts.
class AppLocalizationsEn final : public AppLocalizations
{
public:
    // Tells the base class which language this object stands for. The code belongs to the texts
    // below, so a copy of this class for another language must change it too.
    AppLocalizationsEn() : AppLocalizations(u"en"_s) {}

    // General words and buttons
    QString yes() const override { return u"Yes"_s; }
    // Each text is a separate virtual method, so a misspelled name is caught by override at
    // compile time. With lookup by a text key the same slip would show up only at run time.
    QString no() const override { return u"No"_s; }
    QString status() const override { return u"Status"_s; }
    QString buttonApply() const override { return u"Apply"_s; }
    QString buttonCancel() const override { return u"Cancel"_s; }
    QString buttonDelete() const override { return u"Delete"_s; }
    QString buttonEdit() const override { return u"Edit"_s; }
    QString buttonProceed() const override { return u"Proceed"_s; }
    QString buttonSaveChanges() const override { return u"Save changes"_s; }
    QString buttonTest() const override { return u"Test"_s; }
    QString datatableProperty() const override { return u"Property"_s; }
    QString datatableValue() const override { return u"Value"_s; }
    // Announces that clicking a value copies it, so it fits just those tables that react to the
    // click. datatableValue() serves the others.
    QString datatableValueClickToCopy() const override { return u"Value (click to copy)"_s; }
    QString datatableParameter() const override { return u"Parameter"_s; }
    QString autostart() const override { return u"Autostart"_s; }

    // Navigation drawer and page titles
    QString drawerDashboard() const override { return u"Dashboard"_s; }
    QString drawerTerminals() const override { return u"Payment-Terminals"_s; }
    QString drawerEasyZvt() const override { return u"EasyZVT"_s; }
    QString drawerCustomerDisplay() const override { return u"Customer-Display"_s; }
    QString drawerAppInfo() const override { return u"App Information"_s; }
    QString drawerExit() const override { return u"Exit"_s; }
    // Asks for a yes or a no, where yes means leaving in spite of the running payment. Swapping
    // the sense of the question would swap the meaning of the buttons.
    QString exitPaymentInProgress() const override { return u"A payment is in progress. Exit anyway?"_s; }
    QString imprint() const override { return u"Imprint"_s; }

    // Dashboard
    QString statusPleaseConfigNetwork() const override { return u"Please configure network port."_s; }
    QString statusProcessRunning() const override { return u"Process running..."_s; }
    QString statusReady() const override { return u"Ready"_s; }
    QString statusInstallEasyZvt() const override { return u"Please install easyZVT."_s; }
    QString statusCustomerDisplayConnected() const override { return u"Customer-Display connected"_s; }
    QString statusCustomerDisplayNotConnected() const override { return u"Customer-Display not connected"_s; }
    QString posLastCall(const QString& time) const override { return u"Last POS call "_s + time; }
    QString posCallOrigin(const QString& origin) const override { return u" from "_s + origin; }
    QString posNoCallSinceStart() const override { return u"No POS call since the start"_s; }
    QString nTerminals(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"No terminals"_s;
        texts.one = u"1 terminal"_s;
        texts.other = QString::number(n) + u" terminals"_s;
        return plural(n, texts);
    }
    QString nCgDevices(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"no CashGuard devices"_s;
        texts.one = u"1 CashGuard device"_s;
        texts.other = QString::number(n) + u" CashGuard devices"_s;
        return plural(n, texts);
    }
    QString cgNoDevicesCreated() const override { return u"No CashGuard devices set up."_s; }
    QString cgNumDevicesCreated(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"No CashGuard devices set up."_s;
        texts.one = u"1 device set up."_s;
        texts.other = QString::number(n) + u" devices set up."_s;
        return plural(n, texts);
    }
    QString buttonManageTerminals() const override { return u"Manage Terminals"_s; }
    QString cgButtonConfig() const override { return u"Configure"_s; }
    QString easyZvtTransactions() const override { return u"easyZVT Transactions"_s; }
    QString cgPayments() const override { return u"CashGuard Payments"_s; }

    // Transactions
    QString transactionId() const override { return u"Receipt Number"_s; }
    QString transactionOrder() const override { return u"Order"_s; }
    QString transactionTypePayment() const override { return u"Payment"_s; }
    // This term is used again in transactionServiceSourceTransactionNotFound(); keep the two
    // alike.
    QString transactionTypeRefund() const override { return u"Refund"_s; }
    QString transactionTypeReprint() const override { return u"Reprint"_s; }
    QString transactionServiceCancelledByMorvaApp() const override { return u"Canceled by MORVA App"_s; }
    QString transactionServiceSourceTransactionNotFound() const override
    {
        // "Source" means the earlier transaction that the refund refers to. When the transaction
        // asked for is itself missing, transactionServiceTransactionNotFound() is the matching
        // text.
        return u"Source transaction for refund not found."_s;
    }
    // Adds what the user can do about it, so it suits a terminal that was never created or has
    // been deleted.
    QString transactionServiceTerminalNotFound() const override { return u"Terminal not found. Please create one."_s; }
    QString transactionServiceTransactionNotFound() const override { return u"Transaction not found"_s; }

    // Payment terminals
    QString terminalsInfoTextMultiple() const override
    {
        return u"Multiple Payment-Terminals can be addressed via easyZVT."_s;
    }
    QString terminalsInfoTextCreateEach() const override { return u"Please create each Terminal here."_s; }
    QString terminalsInfoTextLink() const override
    {
        // Speaks of one link for each terminal, so the user has to repeat the copying for every
        // entry. The sentence is true only while links are made that way.
        return u"MORVA creates a link for each Terminal, which you copy and paste into Quorlin."_s;
    }
    QString terminalsNoneCreatedYet() const override { return u"No Payment-Terminals created yet."_s; }
    QString buttonTerminalCreateNew() const override { return u"Create New Terminal"_s; }
    QString buttonSetPort() const override { return u"Set Port"_s; }
    QString terminalsCreateNewTitle() const override { return u"Create new Payment-Terminal:"_s; }
    // Usable as a name because it has no colon or verb; terminalsCreateNewTitle() is the heading
    // with a similar wording.
    QString terminalsNewTerminalName() const override { return u"New Payment-Terminal"_s; }
    QString buttonTerminalCreate() const override { return u"Create Terminal"_s; }
    QString terminalsEditFormTitle() const override { return u"Edit Payment-Terminal:"_s; }
    // Leaves open which terminal is meant, as the method takes no name. The dialog has to show
    // that in another way.
    QString terminalsConfirmDelete() const override { return u"Really delete Payment-Terminal?"_s; }
    QString terminalsTestTitle() const override { return u"Test Payment-Terminal:"_s; }
    // The sum is written into the sentence. If the test payment is changed to another amount, this
    // text and its counterparts in the other languages must change with it.
    QString terminalsTestDescription() const override { return u"A payment of 9 cents is made for testing."_s; }
    QString terminalsTerminal(const QString& name) const override { return u"Terminal: "_s + name; }
    QString networkPortDialogTitle() const override { return u"Set Network-Port"_s; }
    QString networkPortDialogWarning() const override
    {
        // One text written as three adjacent literals, which are joined during compilation; a
        // single _s at the end covers them all. Keep the space before each closing quote except
        // the last, or "the" and "Customer-Display" run together.
        return u"ATTENTION: if the network port is changed, the Terminal-Links as well as the link for the "
               u"Customer-Display will become invalid and must be copied again in the "
               u"Payment-Terminals/Customer-Display administration and pasted in the POS."_s;
    }
    QString snackbarMessageTerminalCreated(const QString& name) const override
    {
        // Ends with a full stop after the name, so "Till 1" gives "Payment-Terminal created: Till
        // 1." A name that has its own full stop at the end would show two.
        return u"Payment-Terminal created: "_s + name + u"."_s;
    }
    QString snackbarMessageChangesSaved(const QString& name) const override { return u"Changes saved: "_s + name; }
    QString snackbarMessageTerminalDeleted(const QString& name) const override
    {
        return u"Payment-Terminal deleted: "_s + name;
    }
    QString snackbarMessageTerminalLinkCopied() const override { return u"Terminal-Link copied."_s; }
    QString snackbarMessageTestPaymentDone(const QString& name) const override
    {
        return u"Test payment triggered. Terminal: "_s + name;
    }
    // The number is converted first because + joins strings. QString::number gives plain decimal
    // digits, so port 8080 is shown as "8080" without a grouping comma.
    QString snackbarMessagePortSet(int port) const override { return u"Network port set: "_s + QString::number(port); }
    QString snackbarMessagePortNotSet(int port) const override
    {
        // Port is the rejected one, not the one in use. For 8080 it says that 8080 could not be
        // set and that the previous port stays, which must be true when it is shown.
        return u"Network port "_s + QString::number(port) + u" could not be set; the POS stays on the previous port."_s;
    }

    // easyZVT
    QString easyzvtInfoTextStart() const override
    {
        return u"Via the start button, easyZVT is started with the configured parameters."_s;
    }
    QString easyzvtInfoTextRegistry() const override { return u"All parameters can be set manually here."_s; }
    QString easyzvtRegistryValues() const override { return u"Registry-Values"_s; }
    QString easyzvtTabInputParams() const override { return u"Input parameters"_s; }
    QString easyzvtTabOutputParams() const override { return u"Output"_s; }
    QString buttonStart() const override { return u"Start"_s; }
    QString buttonStartSimulation() const override { return u"Start Simulation"_s; }
    QString buttonUpdate() const override { return u"Update"_s; }
    QString statusEasyZvtInstalled() const override { return u"easyZVT Installed"_s; }
    QString statusEasyZvtNotFound() const override { return u"easyZVT not found"_s; }
    QString easyzvtBusyWithPosPayment() const override
    {
        // Names both actions that are locked during the payment and promises them back afterwards.
        // If the page locks just one of them, this sentence no longer fits.
        return u"A POS card payment is in progress; Start and Cancel are available again once it has ended."_s;
    }
    QString easyzvtConfirmStartTitle() const override { return u"Start easyZVT with this job?"_s; }
    QString easyzvtConfirmStartFunction(const QString& name) const override { return u"Function: "_s + name; }
    // Takes text and not a number, so the caller formats the amount with decimal point and
    // currency before the call.
    QString easyzvtConfirmStartAmount(const QString& amount) const override { return u"Amount: "_s + amount; }

    // CashGuard
    QString cgInfoText() const override { return u"Here you can create and test CashGuard devices."_s; }
    QString cgButtonCreateDevice() const override { return u"Create new device"_s; }
    QString cgSwitchSimMode() const override { return u"Simulation mode:"_s; }
    QString cgNoDevicesAvailable() const override { return u"No CashGuard devices available."_s; }
    QString cgConfig() const override { return u"CashGuard configuration"_s; }
    QString cgConfigServer() const override { return u"Server:"_s; }
    QString cgConfigPort() const override { return u"Port:"_s; }
    QString cgConfigPath() const override { return u"Path:"_s; }
    QString cgConfigEndpointUrl() const override { return u"Endpoint URL:"_s; }
    QString cgConfigUsername() const override { return u"Username:"_s; }
    QString cgConfigPassword() const override { return u"Password:"_s; }
    QString cgCreateDevTitle() const override { return u"Create CashGuard device"_s; }
    QString cgCreateDevButton() const override { return u"Create device"_s; }
    QString cgEditDevTitle() const override { return u"Edit CashGuard device"_s; }
    QString cgDefaultName() const override { return u"CashGuard device"_s; }
    QString cgNew() const override { return u"New"_s; }
    QString cgDevId() const override { return u"Id:"_s; }
    QString cgDevName() const override { return u"Name:"_s; }
    QString cgConfirmDelete(const QString& name) const override { return u"Delete "_s + name + u"?"_s; }
    QString cgTestInfoText1() const override
    {
        return u"To test, start a payment transaction on the CashGuard device."_s;
    }
    QString cgTestInfoText2() const override { return u"Enter an amount in cents (2173 corresponds to 21.73):"_s; }
    QString cgAmountInCent() const override { return u"Amount in cents"_s; }
    QString buttonLogin() const override { return u"Login"_s; }
    QString buttonLogout() const override { return u"Logout"_s; }
    QString cgStatusAvailable() const override { return u"Available"_s; }
    QString cgStatusDeviceOffline() const override { return u"Device offline"_s; }
    QString cgStatusLoggedOut() const override { return u"Device logged out"_s; }
    QString cgStatusNoData() const override { return u"No data"_s; }
    QString cgStatusPaymentOngoing() const override { return u"Payment ongoing"_s; }
    QString cgStatusServerOffline() const override { return u"Server offline"_s; }
    QString cgSnackbarConfigSaved() const override { return u"CashGuard configuration saved."_s; }
    QString cgSnackbarDeviceCreated(const QString& name) const override
    {
        return u"CashGuard device created: "_s + name;
    }
    QString cgSnackbarDeviceAltered(const QString& name) const override
    {
        return u"CashGuard device altered: "_s + name;
    }
    QString cgSnackbarDeviceDeleted(const QString& name) const override
    {
        return u"CashGuard device deleted: "_s + name;
    }
    QString cgSnackbarNoAmount() const override { return u"Amount cannot be empty."_s; }
    QString snackbarMessageCgLoginTried() const override { return u"CashGuard login attempted."_s; }
    QString snackbarMessageCgLoginFailed() const override { return u"CashGuard login failed."_s; }
    QString snackbarMessageCgLogoutTried() const override { return u"CashGuard logout attempted."_s; }
    QString snackbarMessageCgLogoutFailed() const override { return u"CashGuard logout failed."_s; }
    QString snackbarMessagePasswordKeptUntilExit() const override
    {
        return u"The password could not be saved securely; it is kept only until the application ends."_s;
    }
    QString cgSnackbarZeroAmount() const override { return u"The amount cannot be 0."_s; }
    QString cgConfirmPayout(const QString& amount) const override
    {
        return u"Pay out "_s + amount + u" from the CashGuard device?"_s;
    }

    // Customer display
    QString customerdisplay() const override { return u"Customer-Display"_s; }
    QString customerdisplayLink() const override { return u"Customer-Display Link"_s; }
    QString statusConnected() const override { return u"Connected"_s; }
    // General wording for a connection state. statusCustomerDisplayNotConnected() is the form that
    // says which device is meant and can stand without a label.
    QString statusNotConnected() const override { return u"Not Connected"_s; }
    QString buttonTestDisplayBasket() const override { return u"Test Basket"_s; }
    QString buttonTestDisplayImages() const override { return u"Test Images"_s; }
    QString buttonTestDisplayPayment() const override { return u"Test Payment"_s; }
    QString buttonTestDisplayReceipt() const override { return u"Test Receipt"_s; }
    QString snackbarMessageCustomerdisplayLinkCopied() const override { return u"Customer-Display link copied."_s; }

    // App information
    QString appinfoRuntimeInfo() const override { return u"Runtime Information"_s; }
    QString appinfoAppVersion() const override { return u"App version"_s; }
    QString appinfoAppPath() const override { return u"App path"_s; }
    QString appinfoOs() const override { return u"Operating System"_s; }
    QString appinfoWindowsBuild() const override { return u"Windows Build Number"_s; }
    QString appinfoEasyZvtInstalled() const override { return u"easyZVT-Installed"_s; }
    QString appinfoHttpRunning() const override { return u"HTTP service running"_s; }
    QString appinfoHttpUrl() const override { return u"HTTP Service URL"_s; }
    // Meant to be fed with a label from this same object, so that both halves are in one language:
    // appinfoOs() gives "Operating System copied."
    QString snackbarMessageItemCopied(const QString& label) const override { return label + u" copied."_s; }

    // Imprint
    QString imprintRepresentedBy() const override { return u"Represented By:"_s; }
    QString imprintContact() const override { return u"Contact:"_s; }
    QString imprintContactPhone() const override { return u"Phone"_s; }
    QString imprintContactFax() const override { return u"Fax"_s; }
    QString imprintRegister() const override { return u"Register entry:"_s; }
    QString imprintRegisterEntry() const override { return u"Entry in the Commercial Register."_s; }
    QString imprintRegisterCourt() const override { return u"Register court"_s; }
    QString imprintRegisterNumber() const override { return u"Register number"_s; }
    QString imprintVat() const override
    {
        // The name of the law stays German, as it refers to a German statute. The section sign
        // lies outside ASCII, so this file too depends on the compiler reading its encoding
        // correctly.
        return u"Value added tax identification number according to §27a Umsatzsteuergesetz:"_s;
    }

    // easyZVT page, information page and device feedback
    QString cgStatusUnauthorized() const override { return u"User name or password wrong"_s; }
    QString numberTooLarge(qint64 largest) const override
    {
        return u"Please enter a number no larger than "_s + QString::number(largest) + u"."_s;
    }

    // POS request and cash outcomes
    QString posAcceptOtherComputers() const override { return u"Accept POS calls from other computers"_s; }
    QString posAcceptOtherComputersWarning() const override
    {
        return u"Anyone on the shop's network can then start payments and refunds."_s;
    }
    QString appinfoPosCallsAccepted() const override { return u"POS calls accepted from"_s; }
    QString appinfoPosCallsThisComputer() const override { return u"this computer only"_s; }
    QString appinfoPosCallsAllComputers() const override { return u"every computer on the network"_s; }
    QString transactionServicePriceOutOfRange() const override
    {
        return u"The amount must be between 1 and 2147483647 cents."_s;
    }
    QString transactionServiceRefundOfRefund() const override
    {
        return u"A refund can only refer to a payment, not to another refund."_s;
    }
    QString transactionServiceRefundOtherDevice() const override
    {
        return u"The payment was not made on this device and can only be refunded where it was made."_s;
    }
    QString transactionServiceRefundTooHigh(const QString& amount) const override
    {
        return u"The refund is more than what is left to refund of the payment ("_s + amount + u")."_s;
    }
    QString transactionServiceCashOutcomeUnknown() const override
    {
        return u"The CashGuard server gave no valid answer for too long: the outcome of the payment is unknown. "
               u"Please check the device."_s;
    }
    QString transactionServiceNotStored() const override
    {
        return u"The transaction could not be stored and was not started; no device was touched."_s;
    }
    QString transactionServiceTerminalSettingInvalid(const QString& setting) const override
    {
        return u"The payment terminal's setting \""_s + setting +
               u"\" is not valid; please correct it on the Payment-Terminals page."_s;
    }
    QString dashboardTransactionsNotStored(const QString& folder) const override
    {
        return u"Transactions cannot be stored in "_s + folder + u"."_s;
    }

    // Window keyboard and layout
    QString buttonExitAnyway() const override { return u"Exit anyway"_s; }
    QString drawerCurrentPage() const override { return u"Current page"_s; }

    // Card job outcomes
    QString transactionServiceCardJobNotCarriedOut() const override
    {
        return u"easyZVT did not carry out the job. The card was not charged."_s;
    }
    QString transactionServiceCardJobWithoutResult() const override
    {
        return u"easyZVT ended without reporting a result. Please check on the card terminal whether the payment went through."_s;
    }
    QString transactionServiceCardJobSimulated() const override
    {
        return u"easyZVT is not installed: the job was only simulated, no card was charged."_s;
    }
    QString transactionServiceEasyZvtNotStarted(const QString& path) const override
    {
        return u"easyZVT could not be started (%1). The card was not charged."_s.arg(path);
    }
    QString dashboardEasyZvtStartOverdue(qint64 seconds) const override
    {
        return u"easyZVT was started %1 s ago and has not begun the job yet."_s.arg(seconds);
    }
    QString dashboardEasyZvtActivityStale() const override
    {
        return u"easyZVT is marked as busy, but no easyZVT program is running."_s;
    }
    QString dashboardEasyZvtResetState() const override { return u"Reset easyZVT state"_s; }
    QString dashboardEasyZvtResetConfirmTitle() const override { return u"Reset easyZVT state?"_s; }
    QString dashboardEasyZvtResetConfirmText() const override
    {
        return u"Only do this when easyZVT is really not running. easyZVT is then marked as idle and waiting payments go on."_s;
    }
};

} // namespace

// The way to the English texts for other source files, since the class above is local to this one.
// Ownership passes to the caller with the unique_ptr.
std::unique_ptr<AppLocalizations> makeAppLocalizationsEn()
{
    // The object is later deleted through the base type, which calls for a virtual destructor in
    // AppLocalizations.
    return makeCompleteCatalogue<AppLocalizationsEn>();
}
