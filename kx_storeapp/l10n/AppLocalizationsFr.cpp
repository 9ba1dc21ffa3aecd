/*
 * Supplies the French wording of the user interface through overrides of the virtual methods of
 * AppLocalizations. A call either returns a fixed literal or builds its text from the arguments,
 * with + for most joins and with arg where a %1 stands in the sentence. Count texts go through
 * PluralTexts and plural, which receives both the number and the prepared forms. No state is kept
 * in the class beyond what the base holds. Code elsewhere obtains the catalogue from
 * makeAppLocalizationsFr, because the class name is not visible outside this file.
 */
#include "l10n/AppLocalizationsLanguages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The French texts.
class AppLocalizationsFr final : public AppLocalizations
{
public:
    // Hands the base class the code of the language in which the overrides below are written. A
    // catalogue copied from this one for another language needs its own code here.
    AppLocalizationsFr() : AppLocalizations(u"fr"_s) {}

    // General words and buttons
    QString yes() const override { return u"Oui"_s; }
    // Each method is marked override, so a name, parameter type or const that does not match a
    // virtual method of the base stops the build instead of quietly adding an unrelated method.
    QString no() const override { return u"Non"_s; }
    QString status() const override { return u"Statut"_s; }
    QString buttonApply() const override { return u"Appliquer"_s; }
    // Reused as a word in easyzvtBusyWithPosPayment, where the user is told when "Annuler" is
    // available again. Keep the two in step.
    QString buttonCancel() const override { return u"Annuler"_s; }
    QString buttonDelete() const override { return u"Supprimer"_s; }
    QString buttonEdit() const override { return u"Modifier"_s; }
    QString buttonProceed() const override { return u"Continuer"_s; }
    QString buttonSaveChanges() const override { return u"Enregistrer les modifications"_s; }
    QString buttonTest() const override { return u"Tester"_s; }
    QString datatableProperty() const override { return u"Propriété"_s; }
    QString datatableValue() const override { return u"Valeur"_s; }
    // The part in brackets is an instruction to the user, so the heading fits a table that copies
    // on click; otherwise datatableValue is the right one.
    QString datatableValueClickToCopy() const override { return u"Valeur (cliquer pour copier)"_s; }
    QString datatableParameter() const override { return u"Paramètre"_s; }
    QString autostart() const override { return u"Démarrage automatique"_s; }

    // Navigation drawer and page titles
    QString drawerDashboard() const override { return u"Tableau de bord"_s; }
    // This title is repeated inside transactionServiceTerminalSettingInvalid, where it guides the
    // user to the page. A new title has to be entered there too.
    QString drawerTerminals() const override { return u"Terminaux de paiement"_s; }
    QString drawerEasyZvt() const override { return u"EasyZVT"_s; }
    QString drawerCustomerDisplay() const override { return u"Écran client"_s; }
    QString drawerAppInfo() const override { return u"Infos sur l'application"_s; }
    QString drawerExit() const override { return u"Quitter"_s; }
    // French sets a space before the question mark, and it is part of the literal here, as it is
    // before colons and semicolons further down. Removing it as a stray blank would break French
    // typography.
    QString exitPaymentInProgress() const override { return u"Un paiement est en cours. Quitter quand même ?"_s; }
    QString imprint() const override { return u"Mentions légales"_s; }

    // Dashboard
    QString statusPleaseConfigNetwork() const override { return u"Veuillez configurer le port réseau."_s; }
    QString statusProcessRunning() const override { return u"Traitement en cours..."_s; }
    QString statusReady() const override { return u"Prêt"_s; }
    QString statusInstallEasyZvt() const override { return u"Veuillez installer easyZVT."_s; }
    QString statusCustomerDisplayConnected() const override { return u"Écran client connecté"_s; }
    QString statusCustomerDisplayNotConnected() const override { return u"Écran client non connecté"_s; }
    // The closing space separates the text from the time: "09:30" gives "Dernier appel du POS
    // 09:30". The time is shown exactly as the caller wrote it.
    QString posLastCall(const QString& time) const override { return u"Dernier appel du POS "_s + time; }
    // A fragment to be placed behind posLastCall, hence the leading space: the origin "Caisse 1"
    // extends the line to "Dernier appel du POS 09:30 depuis Caisse 1". Shown alone it would begin
    // with a blank.
    QString posCallOrigin(const QString& origin) const override { return u" depuis "_s + origin; }
    QString posNoCallSinceStart() const override { return u"Aucun appel du POS depuis le démarrage"_s; }
    QString nTerminals(qint64 n) const override
    {
        PluralTexts texts;
        // French uses the singular after "aucun", so zero is not the plural form with another
        // number in front.
        texts.zero = u"Aucun terminal"_s;
        texts.one = u"1 terminal"_s;
        // The plural of "terminal" is irregular, "terminaux", so it cannot be made by adding an s
        // to the singular. For n = 3 the text is "3 terminaux". It is built before plural decides,
        // also when n is 0 or 1.
        texts.other = QString::number(n) + u" terminaux"_s;
        return plural(n, texts);
    }
    QString nCgDevices(qint64 n) const override
    {
        PluralTexts texts;
        // Written in lower case to continue a line already begun; the zero form of nTerminals
        // starts with a capital and can stand alone.
        texts.zero = u"aucun appareil CashGuard"_s;
        texts.one = u"1 appareil CashGuard"_s;
        texts.other = QString::number(n) + u" appareils CashGuard"_s;
        return plural(n, texts);
    }
    QString cgNoDevicesCreated() const override { return u"Aucun appareil CashGuard configuré."_s; }
    QString cgNumDevicesCreated(qint64 n) const override
    {
        PluralTexts texts;
        // Repeats the sentence of cgNoDevicesCreated, so the two have to be reworded together.
        texts.zero = u"Aucun appareil CashGuard configuré."_s;
        texts.one = u"1 appareil configuré."_s;
        // The participle agrees with the noun, which is why the forms are whole sentences and not
        // a number plus a shared ending: 2 gives "2 appareils configurés.", 1 gives "1 appareil
        // configuré."
        texts.other = QString::number(n) + u" appareils configurés."_s;
        return plural(n, texts);
    }
    QString buttonManageTerminals() const override { return u"Gérer les terminaux"_s; }
    QString cgButtonConfig() const override { return u"Configurer"_s; }
    QString easyZvtTransactions() const override { return u"Transactions easyZVT"_s; }
    QString cgPayments() const override { return u"Paiements CashGuard"_s; }

    // Transactions
    QString transactionId() const override { return u"Numéro de reçu"_s; }
    QString transactionOrder() const override { return u"Commande"_s; }
    QString transactionTypePayment() const override { return u"Paiement"_s; }
    // Refunds are called "annulation" here and in transactionServiceSourceTransactionNotFound, but
    // "remboursement" in the transactionServiceRefund texts. Anyone unifying the term has to cover
    // both words.
    QString transactionTypeRefund() const override { return u"Annulation"_s; }
    QString transactionTypeReprint() const override { return u"Réimpression"_s; }
    QString transactionServiceCancelledByMorvaApp() const override { return u"Annulé par MORVA App"_s; }
    QString transactionServiceSourceTransactionNotFound() const override
    {
        return u"Transaction d'origine de l'annulation introuvable."_s;
    }
    QString transactionServiceTerminalNotFound() const override
    {
        // Names the remedy along with the problem, since a missing terminal can be created by the
        // user. The text for a missing transaction offers no such step.
        return u"Terminal introuvable. Veuillez en créer un."_s;
    }
    QString transactionServiceTransactionNotFound() const override { return u"Transaction introuvable"_s; }

    // Payment terminals
    QString terminalsInfoTextMultiple() const override
    {
        return u"Plusieurs terminaux de paiement peuvent être pilotés via easyZVT."_s;
    }
    QString terminalsInfoTextCreateEach() const override { return u"Veuillez créer ici chaque terminal."_s; }
    QString terminalsInfoTextLink() const override
    {
        // Describes copying by hand, which means a pasted link stays as it was on the day it was
        // copied. networkPortDialogWarning builds on this when it asks for the links to be pasted
        // anew.
        return u"MORVA crée pour chaque terminal un lien que vous copiez et collez dans Quorlin."_s;
    }
    QString terminalsNoneCreatedYet() const override { return u"Aucun terminal de paiement créé pour l'instant."_s; }
    QString buttonTerminalCreateNew() const override { return u"Créer un nouveau terminal"_s; }
    QString buttonSetPort() const override { return u"Définir le port"_s; }
    QString terminalsCreateNewTitle() const override { return u"Créer un nouveau terminal de paiement :"_s; }
    QString terminalsNewTerminalName() const override { return u"Nouveau terminal de paiement"_s; }
    QString buttonTerminalCreate() const override { return u"Créer le terminal"_s; }
    QString terminalsEditFormTitle() const override { return u"Modifier le terminal de paiement :"_s; }
    QString terminalsConfirmDelete() const override
    {
        return u"Voulez-vous vraiment supprimer le terminal de paiement ?"_s;
    }
    QString terminalsTestTitle() const override { return u"Tester le terminal de paiement :"_s; }
    QString terminalsTestDescription() const override
    {
        // The figure is fixed in the wording. If the amount of the test payment changes, this
        // sentence has to change with it, as nothing is passed in to keep them equal.
        return u"Un paiement de 9 centimes est effectué pour le test."_s;
    }
    // Label, space, colon and space all belong to the literal, so the name follows directly: "Bar"
    // gives "Terminal : Bar".
    QString terminalsTerminal(const QString& name) const override { return u"Terminal : "_s + name; }
    QString networkPortDialogTitle() const override { return u"Définir le port réseau"_s; }
    QString networkPortDialogWarning() const override
    {
        // Three adjacent literals that the compiler merges before _s is applied, so one suffix at
        // the end is enough. The blanks at the ends of the first two pieces keep "écran" and
        // "client", and "de" and "paiement", apart.
        return u"ATTENTION : si le port réseau est modifié, les liens des terminaux ainsi que le lien de l'écran "
               u"client deviennent invalides et doivent être copiés à nouveau dans la gestion des terminaux de "
               u"paiement/de l'écran client, puis collés dans le POS."_s;
    }
    QString snackbarMessageTerminalCreated(const QString& name) const override
    {
        return u"Terminal de paiement créé : "_s + name + u"."_s;
    }
    QString snackbarMessageChangesSaved(const QString& name) const override
    {
        return u"Modifications enregistrées : "_s + name;
    }
    QString snackbarMessageTerminalDeleted(const QString& name) const override
    {
        return u"Terminal de paiement supprimé : "_s + name;
    }
    QString snackbarMessageTerminalLinkCopied() const override { return u"Lien du terminal copié."_s; }
    QString snackbarMessageTestPaymentDone(const QString& name) const override
    {
        return u"Paiement de test déclenché. Terminal : "_s + name;
    }
    QString snackbarMessagePortSet(int port) const override
    {
        // The number is converted without regard to the user's locale: 10500 appears as "10500",
        // not "10 500", which is the form in which a port is typed in.
        return u"Port réseau défini : "_s + QString::number(port);
    }
    QString snackbarMessagePortNotSet(int port) const override
    {
        // French places the number in the middle of the sentence, so it is joined between two
        // literals and the second begins with a space. Port 80 gives "Le port réseau 80 n'a pas pu
        // être défini ; …". The ending says that the old port remains in use, which has to be true
        // when this is shown.
        return u"Le port réseau "_s + QString::number(port) +
               u" n'a pas pu être défini ; la caisse reste sur le port précédent."_s;
    }

    // easyZVT
    QString easyzvtInfoTextStart() const override
    {
        return u"Le bouton de démarrage lance easyZVT avec les paramètres configurés."_s;
    }
    QString easyzvtInfoTextRegistry() const override
    {
        return u"Tous les paramètres peuvent être définis manuellement ici."_s;
    }
    QString easyzvtRegistryValues() const override { return u"Valeurs du registre"_s; }
    QString easyzvtTabInputParams() const override { return u"Paramètres d'entrée"_s; }
    QString easyzvtTabOutputParams() const override { return u"Sortie"_s; }
    QString buttonStart() const override { return u"Démarrer"_s; }
    QString buttonStartSimulation() const override { return u"Démarrer la simulation"_s; }
    QString buttonUpdate() const override { return u"Actualiser"_s; }
    QString statusEasyZvtInstalled() const override { return u"easyZVT installé"_s; }
    QString statusEasyZvtNotFound() const override { return u"easyZVT introuvable"_s; }
    QString easyzvtBusyWithPosPayment() const override
    {
        // "Démarrer" and "Annuler" quote buttonStart and buttonCancel. They are typed out, not
        // fetched from those methods, so a new button label does not reach this text by itself.
        return u"Un paiement par carte du POS est en cours ; Démarrer et Annuler seront de nouveau disponibles à sa fin."_s;
    }
    QString easyzvtConfirmStartTitle() const override { return u"Démarrer easyZVT avec cette tâche ?"_s; }
    QString easyzvtConfirmStartFunction(const QString& name) const override { return u"Fonction : "_s + name; }
    // Takes the amount as text and does no rounding or conversion. A caller holding cents has to
    // turn 2173 into "21,73" first, or the user would confirm a figure a hundred times too large.
    QString easyzvtConfirmStartAmount(const QString& amount) const override { return u"Montant : "_s + amount; }

    // CashGuard
    QString cgInfoText() const override { return u"Ici, vous pouvez créer et tester des appareils CashGuard."_s; }
    QString cgButtonCreateDevice() const override { return u"Créer un nouvel appareil"_s; }
    QString cgSwitchSimMode() const override { return u"Mode simulation :"_s; }
    QString cgNoDevicesAvailable() const override { return u"Aucun appareil CashGuard disponible."_s; }
    QString cgConfig() const override { return u"Configuration CashGuard"_s; }
    // Space and colon are included in these field labels, so the form should place the input
    // behind them without punctuation of its own.
    QString cgConfigServer() const override { return u"Serveur :"_s; }
    QString cgConfigPort() const override { return u"Port :"_s; }
    QString cgConfigPath() const override { return u"Chemin :"_s; }
    QString cgConfigEndpointUrl() const override { return u"URL du point de terminaison :"_s; }
    QString cgConfigUsername() const override { return u"Nom d'utilisateur :"_s; }
    QString cgConfigPassword() const override { return u"Mot de passe :"_s; }
    QString cgCreateDevTitle() const override { return u"Créer un appareil CashGuard"_s; }
    QString cgCreateDevButton() const override { return u"Créer l'appareil"_s; }
    QString cgEditDevTitle() const override { return u"Modifier l'appareil CashGuard"_s; }
    QString cgDefaultName() const override { return u"Appareil CashGuard"_s; }
    QString cgNew() const override { return u"nouveau"_s; }
    QString cgDevId() const override { return u"Id :"_s; }
    QString cgDevName() const override { return u"Nom :"_s; }
    // The second literal holds the space before the question mark: "Bar" gives "Supprimer Bar ?".
    // The name is inserted without quotation marks, so an empty one leaves a gap in the question.
    QString cgConfirmDelete(const QString& name) const override { return u"Supprimer "_s + name + u" ?"_s; }
    QString cgTestInfoText1() const override
    {
        return u"Pour le test, une transaction de paiement est lancée sur l'appareil CashGuard."_s;
    }
    QString cgTestInfoText2() const override
    {
        // Shows the conversion by example: 2173 cents are 21 whole units and 73 hundredths, with
        // the comma as decimal mark. The input takes whole cents, so 5 means 0,05 and 500 means
        // 5,00.
        return u"Saisissez un montant en centimes (2173 correspond à 21,73) :"_s;
    }
    QString cgAmountInCent() const override { return u"Montant en centimes"_s; }
    QString buttonLogin() const override { return u"Connexion"_s; }
    QString buttonLogout() const override { return u"Déconnexion"_s; }
    QString cgStatusAvailable() const override { return u"Disponible"_s; }
    QString cgStatusDeviceOffline() const override { return u"Appareil hors ligne"_s; }
    // "Déconnecté" means logged out here, matching "Déconnexion" on buttonLogout; a device that
    // cannot be reached is "hors ligne". Swapping the two would send the user after the wrong
    // cause.
    QString cgStatusLoggedOut() const override { return u"Appareil déconnecté"_s; }
    QString cgStatusNoData() const override { return u"Aucune donnée"_s; }
    QString cgStatusPaymentOngoing() const override { return u"Paiement en cours"_s; }
    QString cgStatusServerOffline() const override { return u"Serveur hors ligne"_s; }
    QString cgSnackbarConfigSaved() const override { return u"Configuration CashGuard enregistrée."_s; }
    QString cgSnackbarDeviceCreated(const QString& name) const override
    {
        return u"Appareil CashGuard créé : "_s + name;
    }
    QString cgSnackbarDeviceAltered(const QString& name) const override
    {
        return u"Appareil CashGuard modifié : "_s + name;
    }
    QString cgSnackbarDeviceDeleted(const QString& name) const override
    {
        return u"Appareil CashGuard supprimé : "_s + name;
    }
    // Covers a field with nothing in it, while cgSnackbarZeroAmount covers a number that was
    // entered but is 0.
    QString cgSnackbarNoAmount() const override { return u"Le montant ne peut pas être vide."_s; }
    // Confirms the attempt, not its success, so it can be shown before the outcome is known. An
    // error is reported by snackbarMessageCgLoginFailed.
    QString snackbarMessageCgLoginTried() const override { return u"Tentative de connexion à CashGuard effectuée."_s; }
    QString snackbarMessageCgLoginFailed() const override { return u"Échec de la connexion à CashGuard."_s; }
    QString snackbarMessageCgLogoutTried() const override
    {
        return u"Tentative de déconnexion de CashGuard effectuée."_s;
    }
    QString snackbarMessageCgLogoutFailed() const override { return u"Échec de la déconnexion de CashGuard."_s; }
    QString snackbarMessagePasswordKeptUntilExit() const override
    {
        // Describes a fallback: storing the password failed, yet it is kept while the application
        // runs. After closing, the user has to type it again.
        return u"Le mot de passe n'a pas pu être enregistré de façon sûre ; il n'est conservé que jusqu'à la fermeture de l'application."_s;
    }
    QString cgSnackbarZeroAmount() const override { return u"Le montant ne peut pas être 0."_s; }
    QString cgConfirmPayout(const QString& amount) const override
    {
        // The amount stands in the middle of the question: "8,00" gives "Verser 8,00 depuis …".
        // Since cash leaves the device after a yes, the caller should pass the very amount it will
        // pay out.
        return u"Verser "_s + amount + u" depuis l'appareil CashGuard ?"_s;
    }

    // Customer display
    QString customerdisplay() const override { return u"Écran client"_s; }
    QString customerdisplayLink() const override { return u"Lien de l'écran client"_s; }
    QString statusConnected() const override { return u"Connecté"_s; }
    QString statusNotConnected() const override { return u"Non connecté"_s; }
    QString buttonTestDisplayBasket() const override { return u"Tester le panier"_s; }
    QString buttonTestDisplayImages() const override { return u"Tester les images"_s; }
    QString buttonTestDisplayPayment() const override { return u"Tester le paiement"_s; }
    QString buttonTestDisplayReceipt() const override { return u"Tester le reçu"_s; }
    QString snackbarMessageCustomerdisplayLinkCopied() const override { return u"Lien de l'écran client copié."_s; }

    // App information
    QString appinfoRuntimeInfo() const override { return u"Informations d'exécution"_s; }
    QString appinfoAppVersion() const override { return u"Version de l'application"_s; }
    QString appinfoAppPath() const override { return u"Chemin de l'application"_s; }
    QString appinfoOs() const override { return u"Système d'exploitation"_s; }
    QString appinfoWindowsBuild() const override { return u"Numéro de build Windows"_s; }
    QString appinfoEasyZvtInstalled() const override { return u"easyZVT installé"_s; }
    QString appinfoHttpRunning() const override { return u"Service HTTP en cours d'exécution"_s; }
    QString appinfoHttpUrl() const override { return u"URL du service HTTP"_s; }
    // The label comes first and is not altered. With the text of appinfoOs the message is "Système
    // d'exploitation copié."; an empty label would leave a sentence that starts with a blank.
    QString snackbarMessageItemCopied(const QString& label) const override { return label + u" copié."_s; }

    // Imprint
    QString imprintRepresentedBy() const override { return u"Représentée par :"_s; }
    QString imprintContact() const override { return u"Contact :"_s; }
    // Comes without a colon, as do the fax and register number labels, whereas imprintContact and
    // imprintRegister are headings and carry one.
    QString imprintContactPhone() const override { return u"Téléphone"_s; }
    QString imprintContactFax() const override { return u"Fax"_s; }
    QString imprintRegister() const override { return u"Inscription au registre :"_s; }
    QString imprintRegisterEntry() const override { return u"Inscription au registre du commerce."_s; }
    QString imprintRegisterCourt() const override { return u"Tribunal d'enregistrement"_s; }
    QString imprintRegisterNumber() const override { return u"Numéro d'enregistrement"_s; }
    QString imprintVat() const override
    {
        // The statute is cited under its German name, and the article is elided before its vowel:
        // "l'Umsatzsteuergesetz". The elision depends on that word and has to be checked if it is
        // replaced.
        return u"Numéro d'identification à la TVA selon le §27a de l'Umsatzsteuergesetz :"_s;
    }

    // easyZVT page, information page and device feedback
    QString cgStatusUnauthorized() const override { return u"Nom d'utilisateur ou mot de passe incorrect"_s; }
    QString numberTooLarge(qint64 largest) const override
    {
        // "Inférieur ou égal" includes the limit: with largest = 999, 999 passes and 1000 does
        // not. The parameter is a qint64, so limits beyond the 32-bit range can be shown as well.
        return u"Veuillez saisir un nombre inférieur ou égal à "_s + QString::number(largest) + u"."_s;
    }

    // POS request and cash outcomes
    QString posAcceptOtherComputers() const override
    {
        return u"Accepter les appels du POS depuis d'autres ordinateurs"_s;
    }
    QString posAcceptOtherComputersWarning() const override
    {
        // Explains what switching on posAcceptOtherComputers means for the shop: devices on its
        // network can start payments and refunds, not just the computer running the app.
        return u"Tout appareil du réseau du magasin pourra alors lancer des paiements et des remboursements."_s;
    }
    // An unfinished line that one of the next two texts completes, for example "Appels du POS
    // acceptés depuis" with "cet ordinateur uniquement". Their lower-case start is intended for
    // this position.
    QString appinfoPosCallsAccepted() const override { return u"Appels du POS acceptés depuis"_s; }
    QString appinfoPosCallsThisComputer() const override { return u"cet ordinateur uniquement"_s; }
    QString appinfoPosCallsAllComputers() const override { return u"tous les ordinateurs du réseau"_s; }
    QString transactionServicePriceOutOfRange() const override
    {
        // The range is inclusive at both ends: 1 cent is accepted, 0 is not. The upper figure,
        // 2^31 - 1, is the most a signed 32-bit number can hold. As both are literals, a changed
        // check needs a changed text.
        return u"Le montant doit être compris entre 1 et 2147483647 centimes."_s;
    }
    QString transactionServiceRefundOfRefund() const override
    {
        return u"Un remboursement ne peut porter que sur un paiement, pas sur un autre remboursement."_s;
    }
    QString transactionServiceRefundOtherDevice() const override
    {
        // Binds a refund to the device that took the payment and says so, so that the user goes
        // there instead of trying again here.
        return u"Le paiement n'a pas été fait sur cet appareil et ne peut être remboursé que là où il a été fait."_s;
    }
    QString transactionServiceRefundTooHigh(const QString& amount) const override
    {
        // The figure in brackets is the remainder, which tells the user what can still be
        // refunded. With 80,00 paid and 65,00 returned, a request for 20,00 should show "(15,00)".
        return u"Le remboursement dépasse ce qui reste à rembourser du paiement ("_s + amount + u")."_s;
    }
    QString transactionServiceCashOutcomeUnknown() const override
    {
        // Says that the result is unknown rather than that the payment failed. A user who read it
        // as a failure might pay out or collect the same sum twice, so the check at the device is
        // part of the message.
        return u"Le serveur CashGuard n'a pas donné de réponse valide depuis trop longtemps : le résultat du "
               u"paiement est inconnu. Veuillez vérifier l'appareil."_s;
    }
    QString transactionServiceNotStored() const override
    {
        // Two promises are made: the transaction was not started and no device was involved. Both
        // depend on the caller saving first and stopping when that fails.
        return u"La transaction n'a pas pu être enregistrée et n'a pas été lancée ; aucun appareil n'a été "
               u"sollicité."_s;
    }
    QString transactionServiceTerminalSettingInvalid(const QString& setting) const override
    {
        // French guillemets take a space on the inside, so the blanks next to the name belong to
        // the two literals. The page title is split over the last two pieces, "Terminaux de " and
        // "paiement", so a search for the full title from drawerTerminals does not find it here.
        return u"Le réglage « "_s + setting +
               u" » du terminal de paiement n'est pas valide ; veuillez le corriger dans la page Terminaux de "
               u"paiement."_s;
    }
    QString dashboardTransactionsNotStored(const QString& folder) const override
    {
        // Shows the folder so that the user can look into its access rights or free space. The
        // path is followed directly by the full stop, which is not part of it.
        return u"Les transactions ne peuvent pas être enregistrées dans "_s + folder + u"."_s;
    }

    // Window keyboard and layout
    QString buttonExitAnyway() const override { return u"Quitter quand même"_s; }
    QString drawerCurrentPage() const override { return u"Page actuelle"_s; }

    // Card job outcomes
    QString transactionServiceCardJobNotCarriedOut() const override
    {
        // Rules out a charge, which makes a second attempt reasonable. It must not stand in for
        // transactionServiceCardJobWithoutResult, where the payment may have gone through.
        return u"easyZVT n'a pas exécuté l'ordre. La carte n'a pas été débitée."_s;
    }
    QString transactionServiceCardJobWithoutResult() const override
    {
        return u"easyZVT s'est terminé sans résultat. Veuillez vérifier sur le terminal de paiement si le paiement a été effectué."_s;
    }
    QString transactionServiceCardJobSimulated() const override
    {
        // Makes clear that a simulated job moved no money, so the sale is still unpaid even though
        // the job ran to its end.
        return u"easyZVT n'est pas installé : l'ordre a seulement été simulé, aucune carte n'a été débitée."_s;
    }
    QString transactionServiceEasyZvtNotStarted(const QString& path) const override
    {
        // The path fills the brackets: for "C:/pay.exe" the text contains "(C:/pay.exe)". The
        // placeholder lets the translator move the value within the sentence without touching the
        // code around it.
        return u"Impossible de démarrer easyZVT (%1). La carte n'a pas été débitée."_s.arg(path);
    }
    QString dashboardEasyZvtStartOverdue(qint64 seconds) const override
    {
        // arg accepts the number directly, so no QString::number is needed: 90 gives "il y a 90
        // s". The value is not split into minutes.
        return u"easyZVT a été démarré il y a %1 s et n'a pas encore commencé l'ordre."_s.arg(seconds);
    }
    QString dashboardEasyZvtActivityStale() const override
    {
        // Reports a contradiction between the recorded state and the programs really running.
        // dashboardEasyZvtResetState names the action that clears the record.
        return u"easyZVT est marqué comme actif, mais aucun programme easyZVT n'est en cours d'exécution."_s;
    }
    QString dashboardEasyZvtResetState() const override { return u"Réinitialiser l'état d'easyZVT"_s; }
    QString dashboardEasyZvtResetConfirmTitle() const override { return u"Réinitialiser l'état d'easyZVT ?"_s; }
    QString dashboardEasyZvtResetConfirmText() const override
    {
        // Puts the condition before the effect: the reset does not stop a running program, it
        // makes the app regard it as free, and the waiting payments then continue. Confirming
        // while it is still at work would remove that barrier too early.
        return u"Ne le faites que si easyZVT ne tourne vraiment pas. easyZVT sera alors considéré comme libre et les paiements en attente continueront."_s;
    }
};

} // namespace

// Defined after the unnamed namespace has been closed, which gives the function external linkage.
// Moved inside, it would be a different function, private to this file, and callers would fail to
// link.
std::unique_ptr<AppLocalizations> makeAppLocalizationsFr()
{
    // Naming the concrete class happens here and nowhere outside the file. What leaves the
    // function is a unique_ptr to the base, so callers work through the virtual methods and can
    // hold one language or another in the same variable.
    return makeCompleteCatalogue<AppLocalizationsFr>();
}
