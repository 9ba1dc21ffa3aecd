/*
 * Supplies the Italian wording of the application's user interface as a class derived from
 * AppLocalizations, with one overriding method per text. Most methods return a fixed literal; the
 * others insert a name, amount, path or number that the caller passes in, and the counting texts
 * leave the choice of wording to plural(). The object adds no fields of its own and the methods
 * are const, so they need no order of calls. The class sits in an unnamed namespace, so other
 * source files reach it through makeAppLocalizationsIt() at the end, which hands it out as an
 * AppLocalizations pointer.
 */
#include "l10n/AppLocalizationsLanguages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The Italian texts.
class AppLocalizationsIt final : public AppLocalizations
{
public:
    // Hands the language code "it" to the base class, the only data this class passes on. The _s
    // suffix comes from the Qt literals namespace opened above and turns a UTF-16 literal into a
    // QString without copying its characters to the heap at run time.
    AppLocalizationsIt() : AppLocalizations(u"it"_s) {}

    // General words and buttons
    QString yes() const override { return u"Sì"_s; }
    QString no() const override { return u"No"_s; }
    QString status() const override { return u"Stato"_s; }
    QString buttonApply() const override { return u"Applicare"_s; }
    QString buttonCancel() const override { return u"Annullare"_s; }
    QString buttonDelete() const override { return u"Cancellare"_s; }
    QString buttonEdit() const override { return u"Modificare"_s; }
    QString buttonProceed() const override { return u"Procedere"_s; }
    QString buttonSaveChanges() const override { return u"Salvare le modifiche"_s; }
    QString buttonTest() const override { return u"Testare"_s; }
    QString datatableProperty() const override { return u"Proprietà"_s; }
    QString datatableValue() const override { return u"Valore"_s; }
    // The words in brackets promise that a click copies the value, so this heading fits only
    // tables that really do so.
    QString datatableValueClickToCopy() const override { return u"Valore (fare clic per copiare)"_s; }
    QString datatableParameter() const override { return u"Parametro"_s; }
    QString autostart() const override { return u"Avvio automatico"_s; }

    // Navigation drawer and page titles
    QString drawerDashboard() const override { return u"Dashboard"_s; }
    QString drawerTerminals() const override { return u"Terminali di pagamento"_s; }
    QString drawerEasyZvt() const override { return u"EasyZVT"_s; }
    QString drawerCustomerDisplay() const override { return u"Display cliente"_s; }
    QString drawerAppInfo() const override { return u"App-Info"_s; }
    QString drawerExit() const override { return u"Esci"_s; }
    // Ends in a question, so it needs a choice beside it; buttonExitAnyway() repeats its wording
    // as the answer "Esci comunque".
    QString exitPaymentInProgress() const override { return u"È in corso un pagamento. Uscire comunque?"_s; }
    QString imprint() const override { return u"Note legali"_s; }

    // Dashboard
    QString statusPleaseConfigNetwork() const override { return u"Configurare la porta di rete."_s; }
    QString statusProcessRunning() const override { return u"Operazione in corso..."_s; }
    QString statusReady() const override { return u"Pronto"_s; }
    QString statusInstallEasyZvt() const override { return u"Installare easyZVT."_s; }
    QString statusCustomerDisplayConnected() const override { return u"Display cliente connesso"_s; }
    QString statusCustomerDisplayNotConnected() const override { return u"Display cliente non connesso"_s; }
    // The time is appended exactly as received, so the caller decides its format. For "14:05" the
    // result is "Ultima chiamata POS 14:05".
    QString posLastCall(const QString& time) const override { return u"Ultima chiamata POS "_s + time; }
    // Begins with a space because it is a fragment to be put after other text. Appended to the
    // text above with origin "Cassa 1" it gives "Ultima chiamata POS 14:05 da Cassa 1"; without
    // the space the words would run together.
    QString posCallOrigin(const QString& origin) const override { return u" da "_s + origin; }
    QString posNoCallSinceStart() const override { return u"Nessuna chiamata POS dall'avvio"_s; }
    QString nTerminals(qint64 n) const override
    {
        // All three wordings are filled in before plural() is asked, so the text with the number
        // is built even when n is 0 or 1. Italian needs a separate singular: "1 terminale" but "5
        // terminali" for n = 5.
        PluralTexts texts;
        texts.zero = u"Nessun terminale"_s;
        texts.one = u"1 terminale"_s;
        texts.other = QString::number(n) + u" terminali"_s;
        return plural(n, texts);
    }
    QString nCgDevices(qint64 n) const override
    {
        // Same pattern as nTerminals(), but the zero text starts with a small letter, so it reads
        // as part of a longer line and not as a sentence of its own.
        PluralTexts texts;
        texts.zero = u"nessun dispositivo CashGuard"_s;
        texts.one = u"1 dispositivo CashGuard"_s;
        texts.other = QString::number(n) + u" dispositivi CashGuard"_s;
        return plural(n, texts);
    }
    // The same sentence is the zero text of cgNumDevicesCreated(); change both together so that an
    // empty device list is described alike in both places.
    QString cgNoDevicesCreated() const override { return u"Nessun dispositivo CashGuard configurato."_s; }
    QString cgNumDevicesCreated(qint64 n) const override
    {
        // Unlike nCgDevices(), these are complete sentences with a capital or a digit at the start
        // and a full stop at the end. For n = 3 the last one reads "3 dispositivi configurati."
        PluralTexts texts;
        texts.zero = u"Nessun dispositivo CashGuard configurato."_s;
        texts.one = u"1 dispositivo configurato."_s;
        texts.other = QString::number(n) + u" dispositivi configurati."_s;
        return plural(n, texts);
    }
    QString buttonManageTerminals() const override { return u"Gestire i terminali"_s; }
    QString cgButtonConfig() const override { return u"Configurare"_s; }
    QString easyZvtTransactions() const override { return u"Transazioni easyZVT"_s; }
    QString cgPayments() const override { return u"Pagamenti CashGuard"_s; }

    // Transactions
    QString transactionId() const override { return u"Numero ricevuta"_s; }
    QString transactionOrder() const override { return u"Ordine"_s; }
    QString transactionTypePayment() const override { return u"Pagamento"_s; }
    QString transactionTypeRefund() const override { return u"Cancellazione"_s; }
    QString transactionTypeReprint() const override { return u"Ristampa"_s; }
    QString transactionServiceCancelledByMorvaApp() const override { return u"Annullato da MORVA App"_s; }
    QString transactionServiceSourceTransactionNotFound() const override
    {
        return u"Transazione originale per la cancellazione non trovata."_s;
    }
    QString transactionServiceTerminalNotFound() const override { return u"Terminale non trovato. Crearne uno."_s; }
    QString transactionServiceTransactionNotFound() const override { return u"Transazione non trovata"_s; }

    // Payment terminals
    QString terminalsInfoTextMultiple() const override
    {
        return u"Tramite easyZVT è possibile gestire più terminali di pagamento."_s;
    }
    QString terminalsInfoTextCreateEach() const override { return u"Creare qui ogni terminale."_s; }
    QString terminalsInfoTextLink() const override
    {
        return u"MORVA crea per ogni terminale un link da copiare e incollare in Quorlin."_s;
    }
    QString terminalsNoneCreatedYet() const override { return u"Nessun terminale di pagamento ancora creato."_s; }
    QString buttonTerminalCreateNew() const override { return u"Creare nuovo terminale"_s; }
    QString buttonSetPort() const override { return u"Impostare porta"_s; }
    QString terminalsCreateNewTitle() const override { return u"Creare nuovo terminale di pagamento:"_s; }
    QString terminalsNewTerminalName() const override { return u"Nuovo terminale di pagamento"_s; }
    QString buttonTerminalCreate() const override { return u"Creare terminale"_s; }
    QString terminalsEditFormTitle() const override { return u"Modificare terminale di pagamento:"_s; }
    QString terminalsConfirmDelete() const override { return u"Cancellare davvero il terminale di pagamento?"_s; }
    QString terminalsTestTitle() const override { return u"Testare terminale di pagamento:"_s; }
    QString terminalsTestDescription() const override
    {
        // The 9 cents are written into the sentence and not passed in. If the amount charged by
        // the terminal test changes, this text has to change with it, or users are told a wrong
        // sum.
        return u"Per il test viene effettuato un pagamento di 9 centesimi."_s;
    }
    QString terminalsTerminal(const QString& name) const override { return u"Terminale: "_s + name; }
    QString networkPortDialogTitle() const override { return u"Impostare porta di rete"_s; }
    QString networkPortDialogWarning() const override
    {
        // The three adjacent literals are joined by the compiler into one, and the _s on the last
        // piece applies to the whole. Each piece but the last ends with a space or the words at
        // the seams would stick together.
        return u"ATTENZIONE: se la porta di rete viene modificata, i link dei terminali e il link per il display "
               u"cliente non saranno più validi e dovranno essere copiati di nuovo nella gestione terminali di "
               u"pagamento/display cliente e incollati nel POS."_s;
    }
    QString snackbarMessageTerminalCreated(const QString& name) const override
    {
        return u"Terminale di pagamento creato: "_s + name + u"."_s;
    }
    QString snackbarMessageChangesSaved(const QString& name) const override { return u"Modifiche salvate: "_s + name; }
    QString snackbarMessageTerminalDeleted(const QString& name) const override
    {
        return u"Terminale di pagamento cancellato: "_s + name;
    }
    QString snackbarMessageTerminalLinkCopied() const override { return u"Link del terminale copiato."_s; }
    QString snackbarMessageTestPaymentDone(const QString& name) const override
    {
        return u"Pagamento di prova avviato. Terminale: "_s + name;
    }
    QString snackbarMessagePortSet(int port) const override
    {
        // The number is converted explicitly because a QString cannot be joined with an int as
        // digits. QString::number() ignores the locale, so port 8080 appears as "8080" and not
        // with a thousands separator.
        return u"Porta di rete impostata: "_s + QString::number(port);
    }
    QString snackbarMessagePortNotSet(int port) const override
    {
        // Besides the refused port, the text states that the till stays on its previous port. It
        // therefore fits only a failure after which the old port is still in use.
        return u"Impossibile impostare la porta di rete "_s + QString::number(port) +
               u"; la cassa resta sulla porta precedente."_s;
    }

    // easyZVT
    QString easyzvtInfoTextStart() const override
    {
        return u"Con il pulsante di avvio, easyZVT viene avviato con i parametri configurati."_s;
    }
    QString easyzvtInfoTextRegistry() const override
    {
        return u"Qui è possibile impostare manualmente tutti i parametri."_s;
    }
    QString easyzvtRegistryValues() const override { return u"Valori del registro"_s; }
    QString easyzvtTabInputParams() const override { return u"Parametri di ingresso"_s; }
    QString easyzvtTabOutputParams() const override { return u"Uscita"_s; }
    QString buttonStart() const override { return u"Avviare"_s; }
    QString buttonStartSimulation() const override { return u"Avviare simulazione"_s; }
    QString buttonUpdate() const override { return u"Aggiornare"_s; }
    QString statusEasyZvtInstalled() const override { return u"easyZVT installato"_s; }
    QString statusEasyZvtNotFound() const override { return u"easyZVT non trovato"_s; }
    QString easyzvtBusyWithPosPayment() const override
    {
        // Names the two buttons by their captions. "Avviare" and "Annullare" must stay the same as
        // the texts of buttonStart() and buttonCancel(), otherwise the user looks for buttons that
        // do not exist.
        return u"È in corso un pagamento con carta del POS; Avviare e Annullare tornano disponibili al suo termine."_s;
    }
    QString easyzvtConfirmStartTitle() const override { return u"Avviare easyZVT con questo lavoro?"_s; }
    QString easyzvtConfirmStartFunction(const QString& name) const override { return u"Funzione: "_s + name; }
    // The amount arrives as finished text, so decimal comma and currency are up to the caller;
    // nothing is converted from cents here.
    QString easyzvtConfirmStartAmount(const QString& amount) const override { return u"Importo: "_s + amount; }

    // CashGuard
    QString cgInfoText() const override { return u"Qui è possibile creare e testare dispositivi CashGuard."_s; }
    QString cgButtonCreateDevice() const override { return u"Creare nuovo dispositivo"_s; }
    QString cgSwitchSimMode() const override { return u"Modalità simulazione:"_s; }
    QString cgNoDevicesAvailable() const override { return u"Nessun dispositivo CashGuard disponibile."_s; }
    QString cgConfig() const override { return u"Configurazione CashGuard"_s; }
    // The colon is part of this label and of the field labels after it, so a form that shows them
    // should not add another one.
    QString cgConfigServer() const override { return u"Server:"_s; }
    QString cgConfigPort() const override { return u"Porta:"_s; }
    QString cgConfigPath() const override { return u"Percorso:"_s; }
    QString cgConfigEndpointUrl() const override { return u"URL endpoint:"_s; }
    QString cgConfigUsername() const override { return u"Nome utente:"_s; }
    QString cgConfigPassword() const override { return u"Password:"_s; }
    QString cgCreateDevTitle() const override { return u"Creare dispositivo CashGuard"_s; }
    QString cgCreateDevButton() const override { return u"Creare dispositivo"_s; }
    QString cgEditDevTitle() const override { return u"Modificare dispositivo CashGuard"_s; }
    QString cgDefaultName() const override { return u"Dispositivo CashGuard"_s; }
    QString cgNew() const override { return u"nuovo"_s; }
    QString cgDevId() const override { return u"Id:"_s; }
    QString cgDevName() const override { return u"Nome:"_s; }
    // The name is placed between the verb and the question mark without quotation marks: for
    // "Cassetto 1" the question is "Cancellare Cassetto 1?".
    QString cgConfirmDelete(const QString& name) const override { return u"Cancellare "_s + name + u"?"_s; }
    QString cgTestInfoText1() const override
    {
        return u"Per il test viene avviata una transazione di pagamento sul dispositivo CashGuard."_s;
    }
    QString cgTestInfoText2() const override
    {
        // The example teaches the unit: the input is whole cents, so 2173 means 2173 / 100 =
        // 21,73, written with the Italian decimal comma.
        return u"Inserire un importo in centesimi (2173 corrisponde a 21,73):"_s;
    }
    QString cgAmountInCent() const override { return u"Importo in centesimi"_s; }
    QString buttonLogin() const override { return u"Accedere"_s; }
    QString buttonLogout() const override { return u"Disconnettere"_s; }
    QString cgStatusAvailable() const override { return u"Disponibile"_s; }
    // The status texts keep three causes apart: the device is offline, the device is logged out,
    // or, further down, the server itself is offline. Each sends the user to a different place to
    // look.
    QString cgStatusDeviceOffline() const override { return u"Dispositivo offline"_s; }
    QString cgStatusLoggedOut() const override { return u"Dispositivo disconnesso"_s; }
    QString cgStatusNoData() const override { return u"Nessun dato"_s; }
    QString cgStatusPaymentOngoing() const override { return u"Pagamento in corso"_s; }
    QString cgStatusServerOffline() const override { return u"Server offline"_s; }
    QString cgSnackbarConfigSaved() const override { return u"Configurazione CashGuard salvata."_s; }
    QString cgSnackbarDeviceCreated(const QString& name) const override
    {
        return u"Dispositivo CashGuard creato: "_s + name;
    }
    QString cgSnackbarDeviceAltered(const QString& name) const override
    {
        return u"Dispositivo CashGuard modificato: "_s + name;
    }
    QString cgSnackbarDeviceDeleted(const QString& name) const override
    {
        return u"Dispositivo CashGuard cancellato: "_s + name;
    }
    // Covers an input field left empty. An entered 0 has its own message in
    // cgSnackbarZeroAmount(), so the caller has to tell the two cases apart before choosing.
    QString cgSnackbarNoAmount() const override { return u"L'importo non può essere vuoto."_s; }
    // Says only that a login was attempted, not that it succeeded, so it can be shown before the
    // result is known. The failure has its own text in the next method.
    QString snackbarMessageCgLoginTried() const override { return u"Tentativo di accesso a CashGuard effettuato."_s; }
    QString snackbarMessageCgLoginFailed() const override { return u"Accesso a CashGuard non riuscito."_s; }
    QString snackbarMessageCgLogoutTried() const override
    {
        return u"Tentativo di disconnessione da CashGuard effettuato."_s;
    }
    QString snackbarMessageCgLogoutFailed() const override { return u"Disconnessione da CashGuard non riuscita."_s; }
    QString snackbarMessagePasswordKeptUntilExit() const override
    {
        // Tells the user that the password works for now but is lost when the application closes,
        // so it must be entered again after the next start. It fits only when the password is
        // still held in memory.
        return u"Impossibile salvare la password in modo sicuro; resta valida solo fino alla chiusura dell'applicazione."_s;
    }
    QString cgSnackbarZeroAmount() const override { return u"L'importo non può essere 0."_s; }
    QString cgConfirmPayout(const QString& amount) const override
    {
        // The amount sits in the middle of the question, with the spaces around it supplied by the
        // two literals. With "21,73" it reads "Erogare 21,73 dal dispositivo CashGuard?".
        return u"Erogare "_s + amount + u" dal dispositivo CashGuard?"_s;
    }

    // Customer display
    QString customerdisplay() const override { return u"Display cliente"_s; }
    QString customerdisplayLink() const override { return u"Link del display cliente"_s; }
    QString statusConnected() const override { return u"Connesso"_s; }
    QString statusNotConnected() const override { return u"Non connesso"_s; }
    QString buttonTestDisplayBasket() const override { return u"Testare carrello"_s; }
    QString buttonTestDisplayImages() const override { return u"Testare immagini"_s; }
    QString buttonTestDisplayPayment() const override { return u"Testare pagamento"_s; }
    QString buttonTestDisplayReceipt() const override { return u"Testare ricevuta"_s; }
    QString snackbarMessageCustomerdisplayLinkCopied() const override { return u"Link del display cliente copiato."_s; }

    // App information
    QString appinfoRuntimeInfo() const override { return u"Informazioni di runtime"_s; }
    QString appinfoAppVersion() const override { return u"Versione app"_s; }
    QString appinfoAppPath() const override { return u"Percorso app"_s; }
    QString appinfoOs() const override { return u"Sistema operativo"_s; }
    QString appinfoWindowsBuild() const override { return u"Numero di build di Windows"_s; }
    QString appinfoEasyZvtInstalled() const override { return u"easyZVT installato"_s; }
    QString appinfoHttpRunning() const override { return u"Servizio HTTP in esecuzione"_s; }
    QString appinfoHttpUrl() const override { return u"URL del servizio HTTP"_s; }
    // The label comes first here, so the literal starts with a space: "Percorso app" becomes
    // "Percorso app copiato."
    QString snackbarMessageItemCopied(const QString& label) const override { return label + u" copiato."_s; }

    // Imprint
    QString imprintRepresentedBy() const override { return u"Rappresentata da:"_s; }
    QString imprintContact() const override { return u"Contatto:"_s; }
    QString imprintContactPhone() const override { return u"Telefono"_s; }
    QString imprintContactFax() const override { return u"Fax"_s; }
    QString imprintRegister() const override { return u"Iscrizione al registro:"_s; }
    QString imprintRegisterEntry() const override { return u"Iscrizione nel Registro delle imprese."_s; }
    QString imprintRegisterCourt() const override { return u"Tribunale del registro"_s; }
    QString imprintRegisterNumber() const override { return u"Numero di registro"_s; }
    // The name of the German VAT act stays in German because it cites a German statute that has no
    // Italian title.
    QString imprintVat() const override { return u"Numero di partita IVA ai sensi del §27a Umsatzsteuergesetz:"_s; }

    // easyZVT page, information page and device feedback
    QString cgStatusUnauthorized() const override { return u"Nome utente o password errati"_s; }
    QString numberTooLarge(qint64 largest) const override
    {
        // "Non superiore a" includes the limit itself, so the matching check must accept a value
        // equal to largest and refuse only greater ones. The digits are printed without grouping.
        return u"Inserire un numero non superiore a "_s + QString::number(largest) + u"."_s;
    }

    // POS request and cash outcomes
    QString posAcceptOtherComputers() const override { return u"Accetta chiamate del POS da altri computer"_s; }
    QString posAcceptOtherComputersWarning() const override
    {
        // Spells out the consequence of the setting above: once other computers are accepted,
        // devices on the shop network can start payments and also refunds.
        return u"Qualsiasi dispositivo della rete del negozio potrà allora avviare pagamenti e rimborsi."_s;
    }
    QString appinfoPosCallsAccepted() const override { return u"Chiamate del POS accettate da"_s; }
    // This text and the next start with a small letter because they complete the label above, as
    // in "Chiamate del POS accettate da" followed by "solo questo computer".
    QString appinfoPosCallsThisComputer() const override { return u"solo questo computer"_s; }
    QString appinfoPosCallsAllComputers() const override { return u"tutti i computer della rete"_s; }
    QString transactionServicePriceOutOfRange() const override
    {
        // Both limits belong to the permitted range, so 0 and negative amounts fall outside. The
        // upper one is the largest signed 32-bit integer, which as cents is 21.474.836,47. The
        // limits are fixed in the sentence and must follow the check that uses it.
        return u"L'importo deve essere compreso tra 1 e 2147483647 centesimi."_s;
    }
    QString transactionServiceRefundOfRefund() const override
    {
        return u"Un rimborso può riferirsi solo a un pagamento, non a un altro rimborso."_s;
    }
    QString transactionServiceRefundOtherDevice() const override
    {
        // Adjacent literals again form one text, and the space after "è" at the end of the first
        // piece keeps it apart from "stato".
        return u"Il pagamento non è stato effettuato su questo dispositivo e può essere rimborsato solo dove è "
               u"stato effettuato."_s;
    }
    QString transactionServiceRefundTooHigh(const QString& amount) const override
    {
        // The bracket holds what can still be refunded, not the sum that was asked for. After a
        // payment of 20,00 with 5,00 already returned, a request for 16,00 should be answered with
        // "15,00" here.
        return u"Il rimborso supera quanto resta da rimborsare del pagamento ("_s + amount + u")."_s;
    }
    QString transactionServiceCashOutcomeUnknown() const override
    {
        // Claims neither success nor failure, because the server gave no valid answer. The user is
        // sent to the device, since a payment may have taken place and repeating it unchecked
        // could collect the money twice.
        return u"Il server CashGuard non ha dato una risposta valida per troppo tempo: l'esito del pagamento è "
               u"sconosciuto. Controllare il dispositivo."_s;
    }
    QString transactionServiceNotStored() const override
    {
        // Promises that nothing was started and no device was used. That holds only if saving
        // comes before the device is addressed, so this text must not be used for a save that
        // fails later.
        return u"La transazione non è stata salvata e quindi non è stata avviata; nessun dispositivo è stato "
               u"usato."_s;
    }
    QString transactionServiceTerminalSettingInvalid(const QString& setting) const override
    {
        // The guillemets set the name of the setting apart from the sentence. The page name at the
        // end must match drawerTerminals(), or the user cannot find the page in the navigation.
        return u"L'impostazione «"_s + setting +
               u"» del terminale di pagamento non è valida; correggerla nella pagina Terminali di pagamento."_s;
    }
    QString dashboardTransactionsNotStored(const QString& folder) const override
    {
        // The folder is shown as passed in, so the user can see which location has to become
        // writable.
        return u"Le transazioni non possono essere salvate in "_s + folder + u"."_s;
    }

    // Window keyboard and layout
    QString buttonExitAnyway() const override { return u"Esci comunque"_s; }
    QString drawerCurrentPage() const override { return u"Pagina corrente"_s; }

    // Card job outcomes
    QString transactionServiceCardJobNotCarriedOut() const override
    {
        // States firmly that the card was not charged, so it suits only a job known not to have
        // been carried out. When that is uncertain, the next method gives the fitting text.
        return u"easyZVT non ha eseguito l'incarico. La carta non è stata addebitata."_s;
    }
    QString transactionServiceCardJobWithoutResult() const override
    {
        // The program ended without reporting a result, so the text leaves open whether money was
        // taken and asks the user to look at the terminal before anything else is done.
        return u"easyZVT è terminato senza risultato. Verificare sul terminale di pagamento se il pagamento è stato effettuato."_s;
    }
    QString transactionServiceCardJobSimulated() const override
    {
        // Makes clear that a simulated job moved no money, so that goods are not handed over on
        // the strength of it.
        return u"easyZVT non è installato: l'incarico è stato solo simulato, nessuna carta è stata addebitata."_s;
    }
    QString transactionServiceEasyZvtNotStarted(const QString& path) const override
    {
        // arg() puts the path in place of %1. There is a single arg() call, so a path that itself
        // contains "%1" is not expanded a second time.
        return u"Impossibile avviare easyZVT (%1). La carta non è stata addebitata."_s.arg(path);
    }
    QString dashboardEasyZvtStartOverdue(qint64 seconds) const override
    {
        // The number replaces %1 as plain digits: 45 gives "45 s fa". The unit symbol "s" is the
        // same for one second and for many, so no PluralTexts are needed here, unlike in
        // nTerminals().
        return u"easyZVT è stato avviato %1 s fa e non ha ancora iniziato l'incarico."_s.arg(seconds);
    }
    QString dashboardEasyZvtActivityStale() const override
    {
        // Describes a contradiction: the recorded state says active while no such program is
        // running. The reset texts below offer the way out of it.
        return u"easyZVT risulta attivo, ma nessun programma easyZVT è in esecuzione."_s;
    }
    QString dashboardEasyZvtResetState() const override { return u"Reimposta lo stato di easyZVT"_s; }
    QString dashboardEasyZvtResetConfirmTitle() const override { return u"Reimpostare lo stato di easyZVT?"_s; }
    QString dashboardEasyZvtResetConfirmText() const override
    {
        // Names the condition and the effect of the reset. Payments that are waiting go ahead
        // afterwards, so confirming while easyZVT is still running could let a second job start
        // beside the first.
        return u"Farlo solo se easyZVT non è davvero in esecuzione. easyZVT risulterà quindi libero e i pagamenti in attesa proseguiranno."_s;
    }
};

} // namespace

// Stands outside the unnamed namespace so that other source files can link to it. The caller
// becomes the owner of the returned object and sees only the base class.
std::unique_ptr<AppLocalizations> makeAppLocalizationsIt()
{
    // The concrete class is given as the template argument, which works only in this file because
    // its name is not visible elsewhere.
    return makeCompleteCatalogue<AppLocalizationsIt>();
}
