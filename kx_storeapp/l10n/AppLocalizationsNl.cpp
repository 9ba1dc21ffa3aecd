/*
 * Supplies the Dutch texts behind the AppLocalizations interface. A caller gets the catalogue from
 * makeAppLocalizationsNl as a base class pointer, and each accessor returns its text by value; the
 * class has no fields of its own, so the accessors can be called in any order. Fixed texts come
 * back as they stand, texts with an argument join it in with + or arg(), and counted texts fill a
 * PluralTexts and leave the choice to plural(). A missing override keeps the class abstract, which
 * makeCompleteCatalogue turns into a build error.
 */
#include "l10n/AppLocalizationsLanguages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The Dutch texts.
class AppLocalizationsNl final : public AppLocalizations
{
public:
    // The code handed to the base class is what localeName() must give back for this catalogue:
    // the tests ask the lookup for "nl" and compare the two. It is the bare language code, without
    // a country part such as "nl_NL".
    AppLocalizationsNl() : AppLocalizations(u"nl"_s) {}

    // General words and buttons
    QString yes() const override { return u"Ja"_s; }
    QString no() const override { return u"Nee"_s; }
    QString status() const override { return u"Status"_s; }
    QString buttonApply() const override { return u"Toepassen"_s; }
    QString buttonCancel() const override { return u"Annuleren"_s; }
    QString buttonDelete() const override { return u"Verwijderen"_s; }
    QString buttonEdit() const override { return u"Bewerken"_s; }
    QString buttonProceed() const override { return u"Doorgaan"_s; }
    QString buttonSaveChanges() const override { return u"Wijzigingen opslaan"_s; }
    QString buttonTest() const override { return u"Testen"_s; }
    QString datatableProperty() const override { return u"Eigenschap"_s; }
    QString datatableValue() const override { return u"Waarde"_s; }
    QString datatableValueClickToCopy() const override { return u"Waarde (klik om te kopiëren)"_s; }
    QString datatableParameter() const override { return u"Parameter"_s; }
    QString autostart() const override { return u"Automatisch starten"_s; }

    // Navigation drawer and page titles
    QString drawerDashboard() const override { return u"Dashboard"_s; }
    QString drawerTerminals() const override { return u"Betaalterminals"_s; }
    // Written with a capital E here, while the running texts below write easyZVT. The tests
    // compare this entry exactly with "EasyZVT" in each language, so adapting it to the other
    // spelling fails them.
    QString drawerEasyZvt() const override { return u"EasyZVT"_s; }
    QString drawerCustomerDisplay() const override { return u"Klantdisplay"_s; }
    QString drawerAppInfo() const override { return u"App-Info"_s; }
    QString drawerExit() const override { return u"Afsluiten"_s; }
    QString exitPaymentInProgress() const override { return u"Er loopt een betaling. Toch afsluiten?"_s; }
    QString imprint() const override { return u"Colofon"_s; }

    // Dashboard
    QString statusPleaseConfigNetwork() const override { return u"Configureer de netwerkpoort."_s; }
    QString statusProcessRunning() const override { return u"Bezig met verwerken..."_s; }
    QString statusReady() const override { return u"Klaar"_s; }
    QString statusInstallEasyZvt() const override { return u"Installeer easyZVT."_s; }
    QString statusCustomerDisplayConnected() const override { return u"Klantdisplay verbonden"_s; }
    QString statusCustomerDisplayNotConnected() const override { return u"Klantdisplay niet verbonden"_s; }
    QString posLastCall(const QString& time) const override { return u"Laatste POS-aanroep "_s + time; }
    // Starts with a space so that it can be appended straight to posLastCall: "Laatste POS-aanroep
    // 12:30" and " van kassa" join into one sentence. Trimming it would run the words together.
    QString posCallOrigin(const QString& origin) const override { return u" van "_s + origin; }
    QString posNoCallSinceStart() const override { return u"Geen POS-aanroep sinds de start"_s; }
    // Dutch has no separate forms for two or few, so those members stay empty and are skipped: 0
    // gives "Geen terminals", 1 gives "1 terminal", 2 gives "2 terminals" and 1000000 gives
    // "1000000 terminals".
    QString nTerminals(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"Geen terminals"_s;
        texts.one = u"1 terminal"_s;
        // The count has to be written into this form here, because plural() uses it to choose a
        // form, not to fill one in. QString::number writes plain digits, so 1000 does not become
        // "1.000".
        texts.other = QString::number(n) + u" terminals"_s;
        return plural(n, texts);
    }
    // The zero form begins in lower case, unlike the one in nTerminals, and it still has to name
    // CashGuard: the tests look for that name at each count they try, 0 included. They also want
    // no digit in the zero form and the count as the first word of the others.
    QString nCgDevices(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"geen CashGuard-apparaten"_s;
        texts.one = u"1 CashGuard-apparaat"_s;
        texts.other = QString::number(n) + u" CashGuard-apparaten"_s;
        return plural(n, texts);
    }
    QString cgNoDevicesCreated() const override { return u"Geen CashGuard-apparaten ingesteld."_s; }
    // The zero form repeats cgNoDevicesCreated word for word, so a change to one belongs in the
    // other too. The forms for 1 and above leave out the name CashGuard, which the tests require
    // of nCgDevices at each count but not of this key.
    QString cgNumDevicesCreated(qint64 n) const override
    {
        PluralTexts texts;
        texts.zero = u"Geen CashGuard-apparaten ingesteld."_s;
        texts.one = u"1 apparaat ingesteld."_s;
        texts.other = QString::number(n) + u" apparaten ingesteld."_s;
        return plural(n, texts);
    }
    QString buttonManageTerminals() const override { return u"Terminals beheren"_s; }
    QString cgButtonConfig() const override { return u"Configureren"_s; }
    QString easyZvtTransactions() const override { return u"easyZVT-transacties"_s; }
    QString cgPayments() const override { return u"CashGuard-betalingen"_s; }

    // Transactions
    QString transactionId() const override { return u"Bonnummer"_s; }
    QString transactionOrder() const override { return u"Bestelling"_s; }
    QString transactionTypePayment() const override { return u"Betaling"_s; }
    QString transactionTypeRefund() const override { return u"Annulering"_s; }
    QString transactionTypeReprint() const override { return u"Herdruk"_s; }
    QString transactionServiceCancelledByMorvaApp() const override { return u"Geannuleerd door MORVA App"_s; }
    QString transactionServiceSourceTransactionNotFound() const override
    {
        return u"Oorspronkelijke transactie voor annulering niet gevonden."_s;
    }
    QString transactionServiceTerminalNotFound() const override
    {
        return u"Terminal niet gevonden. Maak er een aan."_s;
    }
    QString transactionServiceTransactionNotFound() const override { return u"Transactie niet gevonden"_s; }

    // Payment terminals
    QString terminalsInfoTextMultiple() const override
    {
        return u"Via easyZVT kunnen meerdere betaalterminals worden aangestuurd."_s;
    }
    QString terminalsInfoTextCreateEach() const override { return u"Maak hier elke terminal aan."_s; }
    QString terminalsInfoTextLink() const override
    {
        return u"MORVA maakt voor elke terminal een link aan, die u kopieert en in Quorlin plakt."_s;
    }
    QString terminalsNoneCreatedYet() const override { return u"Nog geen betaalterminals aangemaakt."_s; }
    QString buttonTerminalCreateNew() const override { return u"Nieuwe terminal aanmaken"_s; }
    QString buttonSetPort() const override { return u"Poort instellen"_s; }
    QString terminalsCreateNewTitle() const override { return u"Nieuwe betaalterminal aanmaken:"_s; }
    QString terminalsNewTerminalName() const override { return u"Nieuwe betaalterminal"_s; }
    QString buttonTerminalCreate() const override { return u"Terminal aanmaken"_s; }
    QString terminalsEditFormTitle() const override { return u"Betaalterminal bewerken:"_s; }
    QString terminalsConfirmDelete() const override { return u"Betaalterminal echt verwijderen?"_s; }
    QString terminalsTestTitle() const override { return u"Betaalterminal testen:"_s; }
    QString terminalsTestDescription() const override
    {
        // The amount is part of the text and not a parameter, so it has to agree with the amount
        // the test payment really uses. The tests compare the numbers here with those of the
        // English text, so a new amount has to go into each language.
        return u"Voor de test wordt een betaling van 9 cent uitgevoerd."_s;
    }
    QString terminalsTerminal(const QString& name) const override { return u"Terminal: "_s + name; }
    QString networkPortDialogTitle() const override { return u"Netwerkpoort instellen"_s; }
    QString networkPortDialogWarning() const override
    {
        // The three pieces are one literal: the compiler joins them before _s applies. The space
        // at the end of the first and second piece is therefore part of the text, and without it
        // the result would read "hetklantdisplay" and "vanbetaalterminals". A second space at a
        // join would fail the test against double spaces.
        return u"LET OP: als de netwerkpoort wordt gewijzigd, worden de terminallinks en de link voor het "
               u"klantdisplay ongeldig en moeten ze opnieuw worden gekopieerd in het beheer van "
               u"betaalterminals/klantdisplay en in de POS worden geplakt."_s;
    }
    QString snackbarMessageTerminalCreated(const QString& name) const override
    {
        // The closing full stop goes after the name, so "Kasse 1" gives "Betaalterminal
        // aangemaakt: Kasse 1." with the stop included. Joining with + does not interpret the
        // name, so one that contains %1 appears exactly as typed.
        return u"Betaalterminal aangemaakt: "_s + name + u"."_s;
    }
    QString snackbarMessageChangesSaved(const QString& name) const override
    {
        return u"Wijzigingen opgeslagen: "_s + name;
    }
    QString snackbarMessageTerminalDeleted(const QString& name) const override
    {
        return u"Betaalterminal verwijderd: "_s + name;
    }
    QString snackbarMessageTerminalLinkCopied() const override { return u"Terminallink gekopieerd."_s; }
    QString snackbarMessageTestPaymentDone(const QString& name) const override
    {
        return u"Testbetaling gestart. Terminal: "_s + name;
    }
    QString snackbarMessagePortSet(int port) const override
    {
        // QString::number ignores the default locale, so port 3060 shows as "3060". Formatting
        // through a German default locale, such as the tests set, would give "3.060".
        return u"Netwerkpoort ingesteld: "_s + QString::number(port);
    }
    QString snackbarMessagePortNotSet(int port) const override
    {
        return u"Netwerkpoort "_s + QString::number(port) +
               u" kon niet worden ingesteld; de kassa blijft op de vorige poort."_s;
    }

    // easyZVT
    QString easyzvtInfoTextStart() const override
    {
        return u"Met de startknop wordt easyZVT met de geconfigureerde parameters gestart."_s;
    }
    QString easyzvtInfoTextRegistry() const override
    {
        return u"Hier kunnen alle parameters handmatig worden ingesteld."_s;
    }
    QString easyzvtRegistryValues() const override { return u"Registerwaarden"_s; }
    QString easyzvtTabInputParams() const override { return u"Invoerparameters"_s; }
    QString easyzvtTabOutputParams() const override { return u"Uitvoer"_s; }
    QString buttonStart() const override { return u"Starten"_s; }
    QString buttonStartSimulation() const override { return u"Simulatie starten"_s; }
    QString buttonUpdate() const override { return u"Bijwerken"_s; }
    QString statusEasyZvtInstalled() const override { return u"easyZVT geïnstalleerd"_s; }
    QString statusEasyZvtNotFound() const override { return u"easyZVT niet gevonden"_s; }
    QString easyzvtBusyWithPosPayment() const override
    {
        // Names two buttons by their labels, so it must follow buttonStart ("Starten") and
        // buttonCancel ("Annuleren") when either is reworded.
        return u"Er loopt een kaartbetaling van de POS; Starten en Annuleren zijn pas daarna weer beschikbaar."_s;
    }
    QString easyzvtConfirmStartTitle() const override { return u"easyZVT met deze opdracht starten?"_s; }
    QString easyzvtConfirmStartFunction(const QString& name) const override { return u"Functie: "_s + name; }
    QString easyzvtConfirmStartAmount(const QString& amount) const override { return u"Bedrag: "_s + amount; }

    // CashGuard
    QString cgInfoText() const override { return u"Hier kunt u CashGuard-apparaten aanmaken en testen."_s; }
    QString cgButtonCreateDevice() const override { return u"Nieuw apparaat aanmaken"_s; }
    QString cgSwitchSimMode() const override { return u"Simulatiemodus:"_s; }
    QString cgNoDevicesAvailable() const override { return u"Geen CashGuard-apparaten beschikbaar."_s; }
    QString cgConfig() const override { return u"CashGuard-configuratie"_s; }
    QString cgConfigServer() const override { return u"Server:"_s; }
    QString cgConfigPort() const override { return u"Poort:"_s; }
    QString cgConfigPath() const override { return u"Pad:"_s; }
    QString cgConfigEndpointUrl() const override { return u"Endpoint-URL:"_s; }
    QString cgConfigUsername() const override { return u"Gebruikersnaam:"_s; }
    QString cgConfigPassword() const override { return u"Wachtwoord:"_s; }
    QString cgCreateDevTitle() const override { return u"CashGuard-apparaat aanmaken"_s; }
    QString cgCreateDevButton() const override { return u"Apparaat aanmaken"_s; }
    QString cgEditDevTitle() const override { return u"CashGuard-apparaat bewerken"_s; }
    QString cgDefaultName() const override { return u"CashGuard-apparaat"_s; }
    QString cgNew() const override { return u"nieuw"_s; }
    QString cgDevId() const override { return u"Id:"_s; }
    QString cgDevName() const override { return u"Naam:"_s; }
    // Dutch puts the verb last, so the name opens the question: "Kassa 2" gives "Kassa 2
    // verwijderen?". An empty name leaves a leading space.
    QString cgConfirmDelete(const QString& name) const override { return name + u" verwijderen?"_s; }
    QString cgTestInfoText1() const override
    {
        return u"Voor de test wordt een betaaltransactie op het CashGuard-apparaat gestart."_s;
    }
    QString cgTestInfoText2() const override
    {
        // The example shows that the input is whole cents: 2173 cents are 21,73 with the Dutch
        // decimal comma. The digit check of the tests reads the runs 21, 73 and 2173, so the comma
        // may differ from the English separator but the digits may not.
        return u"Voer een bedrag in centen in (2173 komt overeen met 21,73):"_s;
    }
    QString cgAmountInCent() const override { return u"Bedrag in centen"_s; }
    QString buttonLogin() const override { return u"Inloggen"_s; }
    QString buttonLogout() const override { return u"Uitloggen"_s; }
    QString cgStatusAvailable() const override { return u"Beschikbaar"_s; }
    QString cgStatusDeviceOffline() const override { return u"Apparaat offline"_s; }
    QString cgStatusLoggedOut() const override { return u"Apparaat afgemeld"_s; }
    QString cgStatusNoData() const override { return u"Geen gegevens"_s; }
    QString cgStatusPaymentOngoing() const override { return u"Betaling bezig"_s; }
    QString cgStatusServerOffline() const override { return u"Server offline"_s; }
    QString cgSnackbarConfigSaved() const override { return u"CashGuard-configuratie opgeslagen."_s; }
    QString cgSnackbarDeviceCreated(const QString& name) const override
    {
        return u"CashGuard-apparaat aangemaakt: "_s + name;
    }
    QString cgSnackbarDeviceAltered(const QString& name) const override
    {
        return u"CashGuard-apparaat gewijzigd: "_s + name;
    }
    QString cgSnackbarDeviceDeleted(const QString& name) const override
    {
        return u"CashGuard-apparaat verwijderd: "_s + name;
    }
    QString cgSnackbarNoAmount() const override { return u"Bedrag mag niet leeg zijn."_s; }
    // Says that a login was attempted and leaves the result open; a failure has its own text in
    // snackbarMessageCgLoginFailed. The logout pair is worded in the same way, so this text must
    // not be changed into one that promises success.
    QString snackbarMessageCgLoginTried() const override { return u"Inloggen bij CashGuard geprobeerd."_s; }
    QString snackbarMessageCgLoginFailed() const override { return u"Inloggen bij CashGuard mislukt."_s; }
    QString snackbarMessageCgLogoutTried() const override { return u"Uitloggen bij CashGuard geprobeerd."_s; }
    QString snackbarMessageCgLogoutFailed() const override { return u"Uitloggen bij CashGuard mislukt."_s; }
    QString snackbarMessagePasswordKeptUntilExit() const override
    {
        return u"Het wachtwoord kon niet veilig worden opgeslagen; het geldt alleen tot de toepassing wordt afgesloten."_s;
    }
    QString cgSnackbarZeroAmount() const override { return u"Bedrag mag niet 0 zijn."_s; }
    QString cgConfirmPayout(const QString& amount) const override
    {
        return amount + u" uitbetalen uit het CashGuard-apparaat?"_s;
    }

    // Customer display
    QString customerdisplay() const override { return u"Klantdisplay"_s; }
    QString customerdisplayLink() const override { return u"Klantdisplay-link"_s; }
    QString statusConnected() const override { return u"Verbonden"_s; }
    QString statusNotConnected() const override { return u"Niet verbonden"_s; }
    QString buttonTestDisplayBasket() const override { return u"Winkelwagen testen"_s; }
    QString buttonTestDisplayImages() const override { return u"Afbeeldingen testen"_s; }
    QString buttonTestDisplayPayment() const override { return u"Betaling testen"_s; }
    QString buttonTestDisplayReceipt() const override { return u"Bon testen"_s; }
    QString snackbarMessageCustomerdisplayLinkCopied() const override { return u"Klantdisplay-link gekopieerd."_s; }

    // App information
    QString appinfoRuntimeInfo() const override { return u"Runtime-informatie"_s; }
    QString appinfoAppVersion() const override { return u"App-versie"_s; }
    QString appinfoAppPath() const override { return u"App-pad"_s; }
    QString appinfoOs() const override { return u"Besturingssysteem"_s; }
    QString appinfoWindowsBuild() const override { return u"Windows-buildnummer"_s; }
    QString appinfoEasyZvtInstalled() const override { return u"easyZVT geïnstalleerd"_s; }
    QString appinfoHttpRunning() const override { return u"HTTP-service actief"_s; }
    QString appinfoHttpUrl() const override { return u"HTTP-service-URL"_s; }
    QString snackbarMessageItemCopied(const QString& label) const override { return label + u" gekopieerd."_s; }

    // Imprint
    QString imprintRepresentedBy() const override { return u"Vertegenwoordigd door:"_s; }
    QString imprintContact() const override { return u"Contact:"_s; }
    QString imprintContactPhone() const override { return u"Telefoon"_s; }
    QString imprintContactFax() const override { return u"Fax"_s; }
    QString imprintRegister() const override { return u"Registerinschrijving:"_s; }
    QString imprintRegisterEntry() const override { return u"Inschrijving in het handelsregister."_s; }
    QString imprintRegisterCourt() const override { return u"Registerrechtbank"_s; }
    QString imprintRegisterNumber() const override { return u"Registernummer"_s; }
    // The law keeps its German name, which is on the tests' list of untranslated names. The
    // paragraph number counts as the digit run 27, so it has to match the English text as well.
    QString imprintVat() const override { return u"Btw-identificatienummer volgens §27a Umsatzsteuergesetz:"_s; }

    // easyZVT page, information page and device feedback
    QString cgStatusUnauthorized() const override { return u"Gebruikersnaam of wachtwoord onjuist"_s; }
    QString numberTooLarge(qint64 largest) const override
    {
        return u"Voer een getal van hoogstens "_s + QString::number(largest) + u" in."_s;
    }

    // POS request and cash outcomes
    QString posAcceptOtherComputers() const override { return u"POS-aanroepen van andere computers accepteren"_s; }
    QString posAcceptOtherComputersWarning() const override
    {
        return u"Dan kan elk apparaat in het netwerk van de winkel betalingen en terugbetalingen starten."_s;
    }
    // The label breaks off after "van" and is completed by one of the next two texts, which is why
    // those begin in lower case and have no full stop.
    QString appinfoPosCallsAccepted() const override { return u"POS-aanroepen geaccepteerd van"_s; }
    QString appinfoPosCallsThisComputer() const override { return u"alleen deze computer"_s; }
    QString appinfoPosCallsAllComputers() const override { return u"alle computers in het netwerk"_s; }
    QString transactionServicePriceOutOfRange() const override
    {
        return u"Het bedrag moet tussen 1 en 2147483647 cent liggen."_s;
    }
    QString transactionServiceRefundOfRefund() const override
    {
        return u"Een terugbetaling kan alleen naar een betaling verwijzen, niet naar een andere terugbetaling."_s;
    }
    QString transactionServiceRefundOtherDevice() const override
    {
        return u"De betaling is niet op dit apparaat gedaan en kan alleen worden terugbetaald waar ze is gedaan."_s;
    }
    QString transactionServiceRefundTooHigh(const QString& amount) const override
    {
        return u"De terugbetaling is hoger dan wat er van de betaling nog terug te betalen is ("_s + amount + u")."_s;
    }
    QString transactionServiceCashOutcomeUnknown() const override
    {
        // Must not be worded as a failure: the payment may have gone through, so the user is sent
        // to the device to look. The first piece ends in a space because the two literals are
        // joined without one.
        return u"De CashGuard-server gaf te lang geen geldig antwoord: de uitkomst van de betaling is onbekend. "
               u"Controleer het apparaat."_s;
    }
    QString transactionServiceNotStored() const override
    {
        return u"De transactie kon niet worden opgeslagen en is niet gestart; er is geen apparaat gebruikt."_s;
    }
    QString transactionServiceTerminalSettingInvalid(const QString& setting) const override
    {
        // The page name at the end has to match drawerTerminals, since that is the title the user
        // looks for. The setting is put between the curly quotes unchanged.
        return u"De instelling ‘"_s + setting +
               u"’ van de betaalterminal is niet geldig; corrigeer deze op de pagina Betaalterminals."_s;
    }
    QString dashboardTransactionsNotStored(const QString& folder) const override
    {
        return u"Transacties kunnen niet worden opgeslagen in "_s + folder + u"."_s;
    }

    // Window keyboard and layout
    QString buttonExitAnyway() const override { return u"Toch afsluiten"_s; }
    QString drawerCurrentPage() const override { return u"Huidige pagina"_s; }

    // Card job outcomes
    QString transactionServiceCardJobNotCarriedOut() const override
    {
        // One of three card outcomes that must stay distinct. Here the card is known not to have
        // been charged, whereas transactionServiceCardJobWithoutResult makes no such promise and
        // sends the user to the terminal.
        return u"easyZVT heeft de opdracht niet uitgevoerd. De kaart is niet belast."_s;
    }
    QString transactionServiceCardJobWithoutResult() const override
    {
        return u"easyZVT is zonder resultaat gestopt. Controleer op de betaalterminal of de betaling is uitgevoerd."_s;
    }
    QString transactionServiceCardJobSimulated() const override
    {
        return u"easyZVT is niet geïnstalleerd: de opdracht is alleen gesimuleerd, er is geen kaart belast."_s;
    }
    QString transactionServiceEasyZvtNotStarted(const QString& path) const override
    {
        // A single arg() call fills %1 and does not look at the inserted path again, so a path
        // that itself contains %1 is shown unchanged. A second chained arg() would replace inside
        // the path.
        return u"easyZVT kon niet worden gestart (%1). De kaart is niet belast."_s.arg(path);
    }
    QString dashboardEasyZvtStartOverdue(qint64 seconds) const override
    {
        // The plain %1 writes the number without grouping, so 3060 gives "3060 s"; %L1 would
        // follow the default locale. The unit is the abbreviation s, which is the same for one and
        // many, so no PluralTexts is needed.
        return u"easyZVT is %1 s geleden gestart en is nog niet aan de opdracht begonnen."_s.arg(seconds);
    }
    QString dashboardEasyZvtActivityStale() const override
    {
        return u"easyZVT staat als actief gemarkeerd, maar er draait geen easyZVT-programma."_s;
    }
    QString dashboardEasyZvtResetState() const override { return u"easyZVT-status resetten"_s; }
    QString dashboardEasyZvtResetConfirmTitle() const override { return u"easyZVT-status resetten?"_s; }
    QString dashboardEasyZvtResetConfirmText() const override
    {
        // Names both the condition and the effect: a reset while easyZVT is running would mark it
        // as free, and waiting payments would then go ahead beside it.
        return u"Doe dit alleen als easyZVT echt niet draait. easyZVT geldt dan als vrij en wachtende betalingen gaan verder."_s;
    }
};

} // namespace

// Sits outside the unnamed namespace because the header declares it for callers elsewhere, while
// the class itself cannot be named outside this file. The caller owns the catalogue it gets.
std::unique_ptr<AppLocalizations> makeAppLocalizationsNl()
{
    return makeCompleteCatalogue<AppLocalizationsNl>();
}
