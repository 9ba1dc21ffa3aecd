#include "l10n/AppLocalizationsLanguages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The German texts.
class AppLocalizationsDe final : public AppLocalizations
{
public:
    // The base class receives the language code as its constructor argument; it has to differ from
    // the code the other languages pass. The u prefix makes UTF-16 data and _s wraps it as a
    // QString without copying the characters to the heap.
    AppLocalizationsDe() : AppLocalizations(u"de"_s) {}

    // General words and buttons
    QString yes() const override { return u"Ja"_s; }
    // override ties each text to a virtual method of the base class. If a name, a parameter list
    // or a const changes there, this file stops compiling instead of quietly keeping a text nobody
    // can reach.
    QString no() const override { return u"Nein"_s; }
    QString status() const override { return u"Status"_s; }
    // Umlauts stand directly in the literals, so the compiler has to read this source in the
    // encoding it was saved in. Otherwise the user would see wrong characters, although the code
    // still builds.
    QString buttonApply() const override { return u"Übernehmen"_s; }
    QString buttonCancel() const override { return u"Abbrechen"_s; }
    QString buttonDelete() const override { return u"Löschen"_s; }
    QString buttonEdit() const override { return u"Bearbeiten"_s; }
    QString buttonProceed() const override { return u"Fortfahren"_s; }
    QString buttonSaveChanges() const override { return u"Änderungen speichern"_s; }
    QString buttonTest() const override { return u"Test"_s; }
    QString datatableProperty() const override { return u"Eigenschaft"_s; }
    QString datatableValue() const override { return u"Wert"_s; }
    // The column heading promises that a click copies the value. Use it just for tables that do
    // so; datatableValue() is the heading without that promise.
    QString datatableValueClickToCopy() const override { return u"Wert (zum Kopieren klicken)"_s; }
    QString datatableParameter() const override { return u"Parameter"_s; }
    QString autostart() const override { return u"Autostart"_s; }

    // Navigation drawer and page titles
    QString drawerDashboard() const override { return u"Dashboard"_s; }
    QString drawerTerminals() const override { return u"Bezahl-Terminals"_s; }
    QString drawerEasyZvt() const override { return u"EasyZVT"_s; }
    QString drawerCustomerDisplay() const override { return u"Kundendisplay"_s; }
    QString drawerAppInfo() const override { return u"App-Infos"_s; }
    QString drawerExit() const override { return u"Beenden"_s; }
    // Put as a question that yes() and no() can answer. Another pair of buttons beside it would
    // need a different wording.
    QString exitPaymentInProgress() const override { return u"Eine Zahlung läuft gerade. Trotzdem beenden?"_s; }
    QString imprint() const override { return u"Impressum"_s; }

    // Dashboard
    QString statusPleaseConfigNetwork() const override { return u"Bitte Netzwerk-Port konfigurieren."_s; }
    QString statusProcessRunning() const override { return u"Vorgang läuft..."_s; }
    QString statusReady() const override { return u"Bereit"_s; }
    QString statusInstallEasyZvt() const override { return u"Bitte easyZVT installieren."_s; }
    QString statusCustomerDisplayConnected() const override { return u"Kundendisplay verbunden"_s; }
    QString statusCustomerDisplayNotConnected() const override { return u"Kundendisplay nicht verbunden"_s; }
    QString posLastCall(const QString& time) const override { return u"Letzter POS-Aufruf "_s + time; }
    QString posCallOrigin(const QString& origin) const override { return u" von "_s + origin; }
    QString posNoCallSinceStart() const override { return u"Kein POS-Aufruf seit dem Start"_s; }
    QString nTerminals(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"Keine Terminals"_s;
        texts.one = u"1 Terminal"_s;
        texts.other = QString::number(n) + u" Terminals"_s;
        return plural(n, texts);
    }
    QString nCgDevices(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"keine CashGuard Geräte"_s;
        texts.one = u"1 CashGuard Gerät"_s;
        texts.other = QString::number(n) + u" CashGuard Geräte"_s;
        return plural(n, texts);
    }
    QString cgNoDevicesCreated() const override { return u"Keine CashGuard Geräte eingerichtet."_s; }
    QString cgNumDevicesCreated(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"Keine CashGuard Geräte eingerichtet."_s;
        texts.one = u"1 Gerät eingerichtet."_s;
        texts.other = QString::number(n) + u" Geräte eingerichtet."_s;
        return plural(n, texts);
    }
    QString buttonManageTerminals() const override { return u"Terminals verwalten"_s; }
    QString cgButtonConfig() const override { return u"Konfigurieren"_s; }
    QString easyZvtTransactions() const override { return u"easyZVT Transaktionen"_s; }
    QString cgPayments() const override { return u"CashGuard Zahlungen"_s; }

    // Transactions
    QString transactionId() const override { return u"Beleg-Nr."_s; }
    QString transactionOrder() const override { return u"Bestellung"_s; }
    QString transactionTypePayment() const override { return u"Zahlung"_s; }
    // The same word appears in transactionServiceSourceTransactionNotFound(). Change both
    // together, or the user meets two terms for one thing.
    QString transactionTypeRefund() const override { return u"Storno"_s; }
    QString transactionTypeReprint() const override { return u"Reprint"_s; }
    QString transactionServiceCancelledByMorvaApp() const override { return u"Abgebrochen durch MORVA App"_s; }
    QString transactionServiceSourceTransactionNotFound() const override
    {
        // A refund refers back to an earlier transaction, and this text says that the earlier one
        // is missing. transactionServiceTransactionNotFound() is the general message without that
        // role.
        return u"Ursprungs-Transaktion für Storno nicht gefunden."_s;
    }
    QString transactionServiceTerminalNotFound() const override { return u"Terminal nicht gefunden. Bitte anlegen."_s; }
    QString transactionServiceTransactionNotFound() const override { return u"Transaktion wurde nicht gefunden"_s; }

    // Payment terminals
    QString terminalsInfoTextMultiple() const override
    {
        return u"Es können über easyZVT mehrere Bezahlterminals angesprochen werden."_s;
    }
    QString terminalsInfoTextCreateEach() const override { return u"Legen Sie bitte jedes Terminal hier an."_s; }
    QString terminalsInfoTextLink() const override
    {
        // Describes a manual step: the link is made for each terminal and the user carries it over
        // by copy and paste. The text has to follow if that procedure changes.
        return u"MORVA erzeugt für jedes Terminal einen Link, den Sie kopieren und in Quorlin einfügen."_s;
    }
    QString terminalsNoneCreatedYet() const override { return u"Noch keine Bezahl-Terminals angelegt."_s; }
    QString buttonTerminalCreateNew() const override { return u"Neues Terminal anlegen"_s; }
    QString buttonSetPort() const override { return u"Port einstellen"_s; }
    QString terminalsCreateNewTitle() const override { return u"Neues Bezahl-Terminal anlegen:"_s; }
    // Has no colon, unlike terminalsCreateNewTitle(), so it can stand as a name and not just as a
    // heading above a form.
    QString terminalsNewTerminalName() const override { return u"Neues Bezahl-Terminal"_s; }
    QString buttonTerminalCreate() const override { return u"Terminal anlegen"_s; }
    QString terminalsEditFormTitle() const override { return u"Bezahl-Terminal bearbeiten:"_s; }
    // Does not name the terminal, unlike cgConfirmDelete(), which takes a name. Whatever shows
    // this question has to make clear which entry is meant.
    QString terminalsConfirmDelete() const override { return u"Bezahl-Terminal wirklich löschen?"_s; }
    QString terminalsTestTitle() const override { return u"Bezahl-Terminal testen:"_s; }
    QString terminalsTestDescription() const override
    {
        // The 9 cents are plain text and not a parameter. Nothing here links them to the sum that
        // is really charged, so a change of the test amount must be made in both places.
        return u"Zum Testen wird eine Zahlung i.H.v. 9 Cent durchgeführt."_s;
    }
    QString terminalsTerminal(const QString& name) const override { return u"Terminal: "_s + name; }
    QString networkPortDialogTitle() const override { return u"Netzwerk-Port festlegen"_s; }
    QString networkPortDialogWarning() const override
    {
        // The compiler joins the three literals into one, and the _s on the last piece applies to
        // the whole. The space at the end of the first two pieces keeps words apart; without it
        // the text would read "dasKundendisplay".
        return u"ACHTUNG: wenn der Netzwerk-Port verändert wird, werden die Terminal-Links sowie der Link für das "
               u"Kundendisplay ungültig und müssen erneut in der Terminal/Kundendisplay-Verwaltung kopiert und im "
               u"POS eingefügt werden."_s;
    }
    QString snackbarMessageTerminalCreated(const QString& name) const override
    {
        // The name sits between label and full stop: "Kasse 1" gives "Bezahl-Terminal angelegt:
        // Kasse 1." The messages for saving and deleting end with the name itself.
        return u"Bezahl-Terminal angelegt: "_s + name + u"."_s;
    }
    QString snackbarMessageChangesSaved(const QString& name) const override
    {
        return u"Änderungen gespeichert: "_s + name;
    }
    QString snackbarMessageTerminalDeleted(const QString& name) const override
    {
        return u"Bezahl-Terminal gelöscht: "_s + name;
    }
    QString snackbarMessageTerminalLinkCopied() const override { return u"Terminal-Link kopiert."_s; }
    QString snackbarMessageTestPaymentDone(const QString& name) const override
    {
        return u"Test-Zahlung ausgelöst. Terminal: "_s + name;
    }
    QString snackbarMessagePortSet(int port) const override
    {
        // The port is turned into plain digits, so 8080 appears as "8080" and not as "8.080",
        // which German number grouping would make of it.
        return u"Netzwerk-Port gesetzt: "_s + QString::number(port);
    }
    QString snackbarMessagePortNotSet(int port) const override
    {
        // States two facts: the new port failed and the old one stays in use. Show it just where
        // the previous port has really been kept.
        return u"Netzwerk-Port "_s + QString::number(port) +
               u" konnte nicht gesetzt werden; die Kasse bleibt beim bisherigen Port."_s;
    }

    // easyZVT
    QString easyzvtInfoTextStart() const override
    {
        return u"Über den Start-Button wird easyZVT mit den konfigurierten Parametern gestartet."_s;
    }
    QString easyzvtInfoTextRegistry() const override
    {
        return u"Hier können sämtliche Parameter manuell eingestellt werden."_s;
    }
    QString easyzvtRegistryValues() const override { return u"Registry-Werte"_s; }
    QString easyzvtTabInputParams() const override { return u"Eingabe-Parameter"_s; }
    QString easyzvtTabOutputParams() const override { return u"Ausgabe"_s; }
    QString buttonStart() const override { return u"Starten"_s; }
    QString buttonStartSimulation() const override { return u"Simulation starten"_s; }
    QString buttonUpdate() const override { return u"Aktualisieren"_s; }
    QString statusEasyZvtInstalled() const override { return u"easyZVT installiert"_s; }
    QString statusEasyZvtNotFound() const override { return u"easyZVT nicht gefunden"_s; }
    QString easyzvtBusyWithPosPayment() const override
    {
        // Says that starting and cancelling are both blocked while the payment runs. It holds only
        // as long as the page locks and releases these two together.
        return u"Eine Kartenzahlung der POS läuft; Starten und Abbrechen sind erst nach ihrem Ende wieder möglich."_s;
    }
    QString easyzvtConfirmStartTitle() const override { return u"easyZVT mit diesem Auftrag starten?"_s; }
    QString easyzvtConfirmStartFunction(const QString& name) const override { return u"Funktion: "_s + name; }
    // The amount arrives as finished text. Decimal comma and currency have to be in it already, as
    // nothing is formatted or checked here.
    QString easyzvtConfirmStartAmount(const QString& amount) const override { return u"Betrag: "_s + amount; }

    // CashGuard
    QString cgInfoText() const override { return u"Hier können CashGuard Geräte angelegt und getestet werden."_s; }
    QString cgButtonCreateDevice() const override { return u"Neues Gerät anlegen"_s; }
    QString cgSwitchSimMode() const override { return u"Simulationsmodus:"_s; }
    QString cgNoDevicesAvailable() const override { return u"Keine CashGuard Geräte vorhanden."_s; }
    QString cgConfig() const override { return u"CashGuard Konfiguration"_s; }
    QString cgConfigServer() const override { return u"Server:"_s; }
    QString cgConfigPort() const override { return u"Port:"_s; }
    QString cgConfigPath() const override { return u"Pfad:"_s; }
    QString cgConfigEndpointUrl() const override { return u"Endpunkt URL:"_s; }
    QString cgConfigUsername() const override { return u"Benutzername:"_s; }
    QString cgConfigPassword() const override { return u"Passwort:"_s; }
    QString cgCreateDevTitle() const override { return u"CashGuard Gerät anlegen"_s; }
    QString cgCreateDevButton() const override { return u"Gerät anlegen"_s; }
    QString cgEditDevTitle() const override { return u"CashGuard Gerät bearbeiten"_s; }
    QString cgDefaultName() const override { return u"CashGuard Gerät"_s; }
    QString cgNew() const override { return u"neu"_s; }
    QString cgDevId() const override { return u"Id:"_s; }
    QString cgDevName() const override { return u"Name:"_s; }
    QString cgConfirmDelete(const QString& name) const override { return name + u" löschen?"_s; }
    QString cgTestInfoText1() const override
    {
        return u"Zum Testen wird ein Bezahlvorgang auf dem CashGuard Gerät gestartet."_s;
    }
    QString cgTestInfoText2() const override
    {
        return u"Geben Sie einen Betrag in Cent (2173 entspricht 21,73) ein:"_s;
    }
    QString cgAmountInCent() const override { return u"Betrag in Cent"_s; }
    QString buttonLogin() const override { return u"Login"_s; }
    QString buttonLogout() const override { return u"Logout"_s; }
    QString cgStatusAvailable() const override { return u"Bereit"_s; }
    QString cgStatusDeviceOffline() const override { return u"Gerät offline"_s; }
    QString cgStatusLoggedOut() const override { return u"Gerät abgemeldet"_s; }
    QString cgStatusNoData() const override { return u"keine Daten"_s; }
    QString cgStatusPaymentOngoing() const override { return u"Zahlung läuft"_s; }
    QString cgStatusServerOffline() const override { return u"Server offline"_s; }
    QString cgSnackbarConfigSaved() const override { return u"CashGuard Konfiguration gespeichert."_s; }
    QString cgSnackbarDeviceCreated(const QString& name) const override
    {
        return u"CashGuard Gerät angelegt: "_s + name;
    }
    QString cgSnackbarDeviceAltered(const QString& name) const override
    {
        return u"CashGuard Gerät geändert: "_s + name;
    }
    QString cgSnackbarDeviceDeleted(const QString& name) const override
    {
        return u"CashGuard Gerät gelöscht: "_s + name;
    }
    QString cgSnackbarNoAmount() const override { return u"Betrag darf nicht leer sein."_s; }
    QString snackbarMessageCgLoginTried() const override { return u"CashGuard login versucht."_s; }
    QString snackbarMessageCgLoginFailed() const override { return u"CashGuard login fehlgeschlagen."_s; }
    QString snackbarMessageCgLogoutTried() const override { return u"CashGuard logout versucht."_s; }
    QString snackbarMessageCgLogoutFailed() const override { return u"CashGuard logout fehlgeschlagen."_s; }
    QString snackbarMessagePasswordKeptUntilExit() const override
    {
        return u"Das Passwort konnte nicht sicher gespeichert werden; es gilt nur bis zum Beenden der Anwendung."_s;
    }
    QString cgSnackbarZeroAmount() const override { return u"Der Betrag darf nicht 0 sein."_s; }
    QString cgConfirmPayout(const QString& amount) const override
    {
        return amount + u" aus dem CashGuard Gerät auszahlen?"_s;
    }

    // Customer display
    QString customerdisplay() const override { return u"Kundendisplay"_s; }
    QString customerdisplayLink() const override { return u"Kundendisplay-Link"_s; }
    QString statusConnected() const override { return u"Verbunden"_s; }
    QString statusNotConnected() const override { return u"Nicht verbunden"_s; }
    QString buttonTestDisplayBasket() const override { return u"Test Warenkorb"_s; }
    QString buttonTestDisplayImages() const override { return u"Test Store Bilder"_s; }
    QString buttonTestDisplayPayment() const override { return u"Test Zahlung"_s; }
    QString buttonTestDisplayReceipt() const override { return u"Test Beleg"_s; }
    QString snackbarMessageCustomerdisplayLinkCopied() const override { return u"Kundendisplay-Link kopiert."_s; }

    // App information
    QString appinfoRuntimeInfo() const override { return u"Laufzeit-Informationen"_s; }
    QString appinfoAppVersion() const override { return u"App-Version"_s; }
    QString appinfoAppPath() const override { return u"App-Pfad"_s; }
    QString appinfoOs() const override { return u"Betriebssystem"_s; }
    QString appinfoWindowsBuild() const override { return u"Windows Build-Nummer"_s; }
    QString appinfoEasyZvtInstalled() const override { return u"easyZVT-Installiert"_s; }
    QString appinfoHttpRunning() const override { return u"HTTP-Service läuft"_s; }
    QString appinfoHttpUrl() const override { return u"HTTP-Service URL"_s; }
    // The label comes first and the fixed part brings its own space. With the text of
    // appinfoAppPath() the result is "App-Pfad kopiert."
    QString snackbarMessageItemCopied(const QString& label) const override { return label + u" kopiert."_s; }

    // Imprint
    QString imprintRepresentedBy() const override { return u"Vertreten durch:"_s; }
    QString imprintContact() const override { return u"Kontakt:"_s; }
    QString imprintContactPhone() const override { return u"Telefon"_s; }
    QString imprintContactFax() const override { return u"Telefax"_s; }
    QString imprintRegister() const override { return u"Registereintrag:"_s; }
    QString imprintRegisterEntry() const override { return u"Eintragung im Handelsregister."_s; }
    QString imprintRegisterCourt() const override { return u"Registergericht"_s; }
    QString imprintRegisterNumber() const override { return u"Registernummer"_s; }
    QString imprintVat() const override
    {
        // Cites the German VAT law by section, so the number is part of a legal reference and not
        // free wording. The colon leads over to the identification number, which is not part of
        // the text.
        return u"Umsatzsteuer-Identifikationsnummer gemäß §27 a Umsatzsteuergesetz:"_s;
    }

    // easyZVT page, information page and device feedback
    QString cgStatusUnauthorized() const override { return u"Benutzername oder Passwort falsch"_s; }
    QString numberTooLarge(qint64 largest) const override
    {
        return u"Bitte eine Zahl bis höchstens "_s + QString::number(largest) + u" eingeben."_s;
    }

    // POS request and cash outcomes
    QString posAcceptOtherComputers() const override { return u"POS-Aufrufe von anderen Computern annehmen"_s; }
    QString posAcceptOtherComputersWarning() const override
    {
        return u"Dann kann jedes Gerät im Netzwerk des Geschäfts Zahlungen und Erstattungen auslösen."_s;
    }
    QString appinfoPosCallsAccepted() const override { return u"POS-Aufrufe angenommen von"_s; }
    QString appinfoPosCallsThisComputer() const override { return u"nur diesem Computer"_s; }
    QString appinfoPosCallsAllComputers() const override { return u"allen Computern im Netzwerk"_s; }
    QString transactionServicePriceOutOfRange() const override
    {
        return u"Der Betrag muss zwischen 1 und 2147483647 Cent liegen."_s;
    }
    QString transactionServiceRefundOfRefund() const override
    {
        return u"Eine Erstattung kann sich nur auf eine Zahlung beziehen, nicht auf eine andere Erstattung."_s;
    }
    QString transactionServiceRefundOtherDevice() const override
    {
        return u"Die Zahlung wurde nicht auf diesem Gerät gemacht und kann nur dort erstattet werden, wo sie "
               u"gemacht wurde."_s;
    }
    QString transactionServiceRefundTooHigh(const QString& amount) const override
    {
        return u"Die Erstattung ist höher als der noch erstattbare Betrag der Zahlung ("_s + amount + u")."_s;
    }
    QString transactionServiceCashOutcomeUnknown() const override
    {
        return u"Der CashGuard-Server hat zu lange keine gültige Antwort gegeben: Ob die Zahlung erfolgt ist, "
               u"ist unbekannt. Bitte das Gerät prüfen."_s;
    }
    QString transactionServiceNotStored() const override
    {
        return u"Die Transaktion konnte nicht gespeichert werden und wurde nicht gestartet; kein Gerät wurde "
               u"angesprochen."_s;
    }
    QString transactionServiceTerminalSettingInvalid(const QString& setting) const override
    {
        return u"Die Einstellung „"_s + setting +
               u"“ des Zahlungsterminals ist ungültig; bitte auf der Seite Bezahl-Terminals korrigieren."_s;
    }
    QString dashboardTransactionsNotStored(const QString& folder) const override
    {
        return u"Transaktionen können nicht in "_s + folder + u" gespeichert werden."_s;
    }

    // Window keyboard and layout
    QString buttonExitAnyway() const override { return u"Trotzdem beenden"_s; }
    QString drawerCurrentPage() const override { return u"Aktuelle Seite"_s; }

    // Card job outcomes
    QString transactionServiceCardJobNotCarriedOut() const override
    {
        return u"easyZVT hat den Auftrag nicht ausgeführt. Die Karte wurde nicht belastet."_s;
    }
    QString transactionServiceCardJobWithoutResult() const override
    {
        return u"easyZVT hat ohne Ergebnis geendet. Bitte am Kartenterminal prüfen, ob die Zahlung durchgeführt wurde."_s;
    }
    QString transactionServiceCardJobSimulated() const override
    {
        return u"easyZVT ist nicht installiert: Der Auftrag wurde nur simuliert, keine Karte wurde belastet."_s;
    }
    QString transactionServiceEasyZvtNotStarted(const QString& path) const override
    {
        return u"easyZVT konnte nicht gestartet werden (%1). Die Karte wurde nicht belastet."_s.arg(path);
    }
    QString dashboardEasyZvtStartOverdue(qint64 seconds) const override
    {
        return u"easyZVT wurde vor %1 s gestartet und hat den Auftrag noch nicht begonnen."_s.arg(seconds);
    }
    QString dashboardEasyZvtActivityStale() const override
    {
        return u"easyZVT ist als aktiv markiert, aber kein easyZVT-Programm läuft."_s;
    }
    QString dashboardEasyZvtResetState() const override { return u"easyZVT-Status zurücksetzen"_s; }
    QString dashboardEasyZvtResetConfirmTitle() const override { return u"easyZVT-Status zurücksetzen?"_s; }
    QString dashboardEasyZvtResetConfirmText() const override
    {
        return u"Nur tun, wenn easyZVT wirklich nicht läuft. easyZVT gilt dann als frei, und wartende Zahlungen laufen weiter."_s;
    }
};

} // namespace

// The class sits in an unnamed namespace and cannot be named from other source files, so they get
// the German texts through this function. The caller owns the object and sees just the base type.
std::unique_ptr<AppLocalizations> makeAppLocalizationsDe()
{
    // The class is passed as a template argument and must be fully defined by then, which is why
    // this function stands below it.
    return makeCompleteCatalogue<AppLocalizationsDe>();
}
