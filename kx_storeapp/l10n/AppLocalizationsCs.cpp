/*
 * Supplies the Czech wording of the user interface as a set of const overrides, most of them
 * returning a fixed literal and the rest building a sentence around a value from the caller. The
 * class sits in an unnamed namespace, so code elsewhere gets it through the factory function at
 * the end, as a pointer to the base class. Texts that depend on a count fill a PluralTexts and
 * leave the choice of form to plural. The class declares no data members, and its texts can be
 * requested in any order. Because each method is marked override, a signature that no longer
 * matches the base class stops the build instead of silently going unused.
 */
#include "l10n/AppLocalizationsLanguages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The Czech texts.
class AppLocalizationsCs final : public AppLocalizations
{
public:
    // Hands the base class "cs", the ISO 639-1 code for Czech. Nothing else is set up here,
    // because each text is produced when its method is called.
    AppLocalizationsCs() : AppLocalizations(u"cs"_s) {}

    // General words and buttons
    QString yes() const override { return u"Ano"_s; }
    QString no() const override { return u"Ne"_s; }
    QString status() const override { return u"Stav"_s; }
    // The _s suffix turns the UTF-16 literal into a QString without copying the characters to the
    // heap, so returning such a text is cheap. The accented letters stand directly in the source,
    // so the file must stay in UTF-8 and be compiled as such, or they would come out garbled.
    QString buttonApply() const override { return u"Použít"_s; }
    QString buttonCancel() const override { return u"Zrušit"_s; }
    QString buttonDelete() const override { return u"Odstranit"_s; }
    QString buttonEdit() const override { return u"Upravit"_s; }
    QString buttonProceed() const override { return u"Pokračovat"_s; }
    QString buttonSaveChanges() const override { return u"Uložit změny"_s; }
    QString buttonTest() const override { return u"Otestovat"_s; }
    QString datatableProperty() const override { return u"Vlastnost"_s; }
    QString datatableValue() const override { return u"Hodnota"_s; }
    QString datatableValueClickToCopy() const override { return u"Hodnota (kliknutím zkopírujete)"_s; }
    QString datatableParameter() const override { return u"Parametr"_s; }
    QString autostart() const override { return u"Automatické spuštění"_s; }

    // Navigation drawer and page titles
    QString drawerDashboard() const override { return u"Přehled"_s; }
    QString drawerTerminals() const override { return u"Platební terminály"_s; }
    QString drawerEasyZvt() const override { return u"EasyZVT"_s; }
    QString drawerCustomerDisplay() const override { return u"Zákaznický displej"_s; }
    QString drawerAppInfo() const override { return u"App-Infos"_s; }
    QString drawerExit() const override { return u"Ukončit"_s; }
    // The closing question "Přesto ukončit?" uses the same words as buttonExitAnyway. Keep the two
    // alike so that the answer matches the question.
    QString exitPaymentInProgress() const override { return u"Právě probíhá platba. Přesto ukončit?"_s; }
    QString imprint() const override { return u"Tiráž"_s; }

    // Dashboard
    QString statusPleaseConfigNetwork() const override { return u"Nakonfigurujte prosím síťový port."_s; }
    QString statusProcessRunning() const override { return u"Probíhá zpracování..."_s; }
    QString statusReady() const override { return u"Připraveno"_s; }
    QString statusInstallEasyZvt() const override { return u"Nainstalujte prosím easyZVT."_s; }
    QString statusCustomerDisplayConnected() const override { return u"Zákaznický displej připojen"_s; }
    QString statusCustomerDisplayNotConnected() const override { return u"Zákaznický displej nepřipojen"_s; }
    // The time is appended exactly as received, so the caller has to format it first. With "14:05"
    // the result is "Poslední volání POS 14:05", with no full stop, which leaves room for a
    // further part such as posCallOrigin.
    QString posLastCall(const QString& time) const override { return u"Poslední volání POS "_s + time; }
    // The leading space is part of the text: it lets this piece follow another one directly. After
    // the example above, an origin of "Kasa 2" gives "Poslední volání POS 14:05 z Kasa 2". Without
    // the space the two parts would run together.
    QString posCallOrigin(const QString& origin) const override { return u" z "_s + origin; }
    QString posNoCallSinceStart() const override { return u"Od spuštění žádné volání POS"_s; }
    // Czech needs different noun endings for one, for two to four and for five or more, so a
    // single text with a number in front is not enough. All candidate texts are built first,
    // including those with the number in them, and plural then returns the one for n.
    QString nTerminals(qint64 n) const override
    {
        PluralTexts texts;
        // Zero gets a wording of its own, "no terminals", rather than a digit 0 in front of the
        // noun.
        texts.zero = u"Žádné terminály"_s;
        texts.one = u"1 terminál"_s;
        // Czech has no separate form for two. This text equals what the few text yields for n = 2,
        // "2 terminály", so a change to one has to be made in the other as well.
        texts.two = u"2 terminály"_s;
        // Form for two to four, with the noun in the nominative plural: n = 3 gives "3 terminály".
        // QString::number writes plain digits without group separators.
        texts.few = QString::number(n) + u" terminály"_s;
        // Form for five and more, with the noun in the genitive plural: n = 5 gives "5 terminálů".
        texts.other = QString::number(n) + u" terminálů"_s;
        return plural(n, texts);
    }
    QString nCgDevices(qint64 n) const override
    {
        PluralTexts texts;
        // Starts with a small letter, unlike the zero text for terminals, so it reads as part of a
        // line and not as a sentence of its own.
        texts.zero = u"žádná zařízení CashGuard"_s;
        texts.one = u"1 zařízení CashGuard"_s;
        texts.two = u"2 zařízení CashGuard"_s;
        // The noun "zařízení" looks the same in singular and plural, so few and other hold
        // identical texts here. Both are still filled so that plural finds a text in either field.
        texts.few = QString::number(n) + u" zařízení CashGuard"_s;
        texts.other = QString::number(n) + u" zařízení CashGuard"_s;
        return plural(n, texts);
    }
    QString cgNoDevicesCreated() const override { return u"Nejsou nastavena žádná zařízení CashGuard."_s; }
    // Unlike the plain device counter, this is a whole sentence, so the verb has to agree with the
    // number as well as the noun.
    QString cgNumDevicesCreated(qint64 n) const override
    {
        PluralTexts texts;
        // Same sentence as cgNoDevicesCreated. Change both together, or the same state will be
        // worded in two ways.
        texts.zero = u"Nejsou nastavena žádná zařízení CashGuard."_s;
        texts.one = u"1 zařízení je nastaveno."_s;
        // With two to four the verb is plural: n = 3 gives "3 zařízení jsou nastavena."
        texts.few = QString::number(n) + u" zařízení jsou nastavena."_s;
        // From five on, Czech puts the verb in the neuter singular: n = 5 gives "5 zařízení je
        // nastaveno." That is why few and other differ here although the noun does not change.
        texts.other = QString::number(n) + u" zařízení je nastaveno."_s;
        return plural(n, texts);
    }
    QString buttonManageTerminals() const override { return u"Spravovat terminály"_s; }
    QString cgButtonConfig() const override { return u"Konfigurovat"_s; }
    QString easyZvtTransactions() const override { return u"Transakce easyZVT"_s; }
    QString cgPayments() const override { return u"Platby CashGuard"_s; }

    // Transactions
    QString transactionId() const override { return u"Číslo dokladu"_s; }
    QString transactionOrder() const override { return u"Objednávka"_s; }
    QString transactionTypePayment() const override { return u"Platba"_s; }
    QString transactionTypeRefund() const override { return u"Zrušení"_s; }
    QString transactionTypeReprint() const override { return u"Opakovaný tisk"_s; }
    QString transactionServiceCancelledByMorvaApp() const override { return u"Zrušeno aplikací MORVA App"_s; }
    QString transactionServiceSourceTransactionNotFound() const override
    {
        return u"Původní transakce pro zrušení nebyla nalezena."_s;
    }
    QString transactionServiceTerminalNotFound() const override
    {
        return u"Terminál nebyl nalezen. Vytvořte jej prosím."_s;
    }
    QString transactionServiceTransactionNotFound() const override { return u"Transakce nebyla nalezena"_s; }

    // Payment terminals
    QString terminalsInfoTextMultiple() const override
    {
        return u"Přes easyZVT lze ovládat více platebních terminálů."_s;
    }
    QString terminalsInfoTextCreateEach() const override { return u"Vytvořte zde prosím každý terminál."_s; }
    QString terminalsInfoTextLink() const override
    {
        return u"MORVA vytvoří pro každý terminál odkaz, který zkopírujete a vložíte do systému Quorlin."_s;
    }
    QString terminalsNoneCreatedYet() const override { return u"Zatím nebyly vytvořeny žádné platební terminály."_s; }
    QString buttonTerminalCreateNew() const override { return u"Vytvořit nový terminál"_s; }
    QString buttonSetPort() const override { return u"Nastavit port"_s; }
    QString terminalsCreateNewTitle() const override { return u"Vytvořit nový platební terminál:"_s; }
    QString terminalsNewTerminalName() const override { return u"Nový platební terminál"_s; }
    QString buttonTerminalCreate() const override { return u"Vytvořit terminál"_s; }
    QString terminalsEditFormTitle() const override { return u"Upravit platební terminál:"_s; }
    QString terminalsConfirmDelete() const override { return u"Opravdu odstranit platební terminál?"_s; }
    QString terminalsTestTitle() const override { return u"Otestovat platební terminál:"_s; }
    // The amount of 9 cents is written into the sentence, so it does not follow a change to the
    // amount that the test payment really uses.
    QString terminalsTestDescription() const override { return u"Pro test se provede platba ve výši 9 centů."_s; }
    QString terminalsTerminal(const QString& name) const override { return u"Terminál: "_s + name; }
    QString networkPortDialogTitle() const override { return u"Nastavit síťový port"_s; }
    QString networkPortDialogWarning() const override
    {
        // The adjacent literals are joined by the compiler before the _s suffix applies, so this
        // is one QString. Each piece that continues needs its own trailing space, or two words
        // would merge at the seam.
        return u"POZOR: pokud se síťový port změní, odkazy terminálů i odkaz pro zákaznický displej přestanou platit "
               u"a je nutné je znovu zkopírovat ve správě platebních terminálů/zákaznického displeje a vložit do "
               u"POS."_s;
    }
    QString snackbarMessageTerminalCreated(const QString& name) const override
    {
        // The name goes between the colon and a closing full stop: "Kasa 1" gives "Platební
        // terminál vytvořen: Kasa 1." The messages for saving and deleting end with the name
        // itself.
        return u"Platební terminál vytvořen: "_s + name + u"."_s;
    }
    QString snackbarMessageChangesSaved(const QString& name) const override { return u"Změny uloženy: "_s + name; }
    QString snackbarMessageTerminalDeleted(const QString& name) const override
    {
        return u"Platební terminál odstraněn: "_s + name;
    }
    QString snackbarMessageTerminalLinkCopied() const override { return u"Odkaz terminálu zkopírován."_s; }
    QString snackbarMessageTestPaymentDone(const QString& name) const override
    {
        return u"Testovací platba spuštěna. Terminál: "_s + name;
    }
    QString snackbarMessagePortSet(int port) const override
    {
        return u"Síťový port nastaven: "_s + QString::number(port);
    }
    QString snackbarMessagePortNotSet(int port) const override
    {
        // The text says that the till stays on its previous port, so it fits only a failure that
        // leaves the old port in use. For 8080 it begins "Síťový port 8080 se nepodařilo
        // nastavit". The plus joins the number to the second literal, which therefore opens with a
        // space.
        return u"Síťový port "_s + QString::number(port) +
               u" se nepodařilo nastavit; pokladna zůstává na dosavadním portu."_s;
    }

    // easyZVT
    QString easyzvtInfoTextStart() const override
    {
        return u"Tlačítkem pro spuštění se easyZVT spustí s nakonfigurovanými parametry."_s;
    }
    QString easyzvtInfoTextRegistry() const override { return u"Zde lze ručně nastavit všechny parametry."_s; }
    QString easyzvtRegistryValues() const override { return u"Hodnoty registru"_s; }
    QString easyzvtTabInputParams() const override { return u"Vstupní parametry"_s; }
    QString easyzvtTabOutputParams() const override { return u"Výstup"_s; }
    QString buttonStart() const override { return u"Spustit"_s; }
    QString buttonStartSimulation() const override { return u"Spustit simulaci"_s; }
    QString buttonUpdate() const override { return u"Aktualizovat"_s; }
    QString statusEasyZvtInstalled() const override { return u"easyZVT nainstalováno"_s; }
    QString statusEasyZvtNotFound() const override { return u"easyZVT nenalezeno"_s; }
    QString easyzvtBusyWithPosPayment() const override
    {
        // The sentence names two buttons by their labels, "Spustit" from buttonStart and "Zrušit"
        // from buttonCancel. The labels are written out here, so renaming either button means
        // changing this text too.
        return u"Probíhá platba kartou z POS; Spustit a Zrušit budou znovu k dispozici po jejím skončení."_s;
    }
    QString easyzvtConfirmStartTitle() const override { return u"Spustit easyZVT s touto úlohou?"_s; }
    QString easyzvtConfirmStartFunction(const QString& name) const override { return u"Funkce: "_s + name; }
    // The amount arrives as finished text. Decimal separator and currency are up to the caller,
    // since nothing is added here.
    QString easyzvtConfirmStartAmount(const QString& amount) const override { return u"Částka: "_s + amount; }

    // CashGuard
    QString cgInfoText() const override { return u"Zde můžete vytvářet a testovat zařízení CashGuard."_s; }
    QString cgButtonCreateDevice() const override { return u"Vytvořit nové zařízení"_s; }
    QString cgSwitchSimMode() const override { return u"Režim simulace:"_s; }
    QString cgNoDevicesAvailable() const override { return u"Nejsou k dispozici žádná zařízení CashGuard."_s; }
    QString cgConfig() const override { return u"Konfigurace CashGuard"_s; }
    QString cgConfigServer() const override { return u"Server:"_s; }
    QString cgConfigPort() const override { return u"Port:"_s; }
    QString cgConfigPath() const override { return u"Cesta:"_s; }
    QString cgConfigEndpointUrl() const override { return u"URL koncového bodu:"_s; }
    QString cgConfigUsername() const override { return u"Uživatelské jméno:"_s; }
    QString cgConfigPassword() const override { return u"Heslo:"_s; }
    QString cgCreateDevTitle() const override { return u"Vytvořit zařízení CashGuard"_s; }
    QString cgCreateDevButton() const override { return u"Vytvořit zařízení"_s; }
    QString cgEditDevTitle() const override { return u"Upravit zařízení CashGuard"_s; }
    QString cgDefaultName() const override { return u"Zařízení CashGuard"_s; }
    // Neuter form of "new", chosen to agree with "zařízení". It would be wrong next to a masculine
    // noun such as "terminál".
    QString cgNew() const override { return u"nové"_s; }
    QString cgDevId() const override { return u"Id:"_s; }
    QString cgDevName() const override { return u"Název:"_s; }
    // The name stands without quotation marks between the verb and the question mark, so "Kasa 1"
    // gives "Odstranit Kasa 1?".
    QString cgConfirmDelete(const QString& name) const override { return u"Odstranit "_s + name + u"?"_s; }
    QString cgTestInfoText1() const override
    {
        return u"Pro test se na zařízení CashGuard spustí platební transakce."_s;
    }
    // The example shows the scale of the input: the number is in hundredths, so 2173 / 100 =
    // 21.73, written with the Czech decimal comma as 21,73. No separator is to be typed.
    QString cgTestInfoText2() const override { return u"Zadejte částku v centech (2173 odpovídá 21,73):"_s; }
    QString cgAmountInCent() const override { return u"Částka v centech"_s; }
    QString buttonLogin() const override { return u"Přihlásit"_s; }
    QString buttonLogout() const override { return u"Odhlásit"_s; }
    // Same word as statusReady, but under its own method, so the wording for the cash device can
    // change without touching the dashboard.
    QString cgStatusAvailable() const override { return u"Připraveno"_s; }
    QString cgStatusDeviceOffline() const override { return u"Zařízení offline"_s; }
    QString cgStatusLoggedOut() const override { return u"Zařízení odhlášeno"_s; }
    QString cgStatusNoData() const override { return u"Žádná data"_s; }
    QString cgStatusPaymentOngoing() const override { return u"Probíhá platba"_s; }
    QString cgStatusServerOffline() const override { return u"Server offline"_s; }
    QString cgSnackbarConfigSaved() const override { return u"Konfigurace CashGuard uložena."_s; }
    QString cgSnackbarDeviceCreated(const QString& name) const override
    {
        return u"Zařízení CashGuard vytvořeno: "_s + name;
    }
    QString cgSnackbarDeviceAltered(const QString& name) const override
    {
        return u"Zařízení CashGuard změněno: "_s + name;
    }
    QString cgSnackbarDeviceDeleted(const QString& name) const override
    {
        return u"Zařízení CashGuard odstraněno: "_s + name;
    }
    // Meant for an empty input. An amount that was entered but is 0 has its own message in
    // cgSnackbarZeroAmount.
    QString cgSnackbarNoAmount() const override { return u"Částka nesmí být prázdná."_s; }
    // Reports only that a login was attempted, not that it worked. The failed login has a separate
    // text, and the logout pair follows the same split.
    QString snackbarMessageCgLoginTried() const override { return u"Pokus o přihlášení k CashGuard proveden."_s; }
    QString snackbarMessageCgLoginFailed() const override { return u"Přihlášení k CashGuard se nezdařilo."_s; }
    QString snackbarMessageCgLogoutTried() const override { return u"Pokus o odhlášení z CashGuard proveden."_s; }
    QString snackbarMessageCgLogoutFailed() const override { return u"Odhlášení z CashGuard se nezdařilo."_s; }
    QString snackbarMessagePasswordKeptUntilExit() const override
    {
        // Tells the user that the password is kept only until the application ends, so it must be
        // entered again after a restart.
        return u"Heslo nelze bezpečně uložit; platí jen do ukončení aplikace."_s;
    }
    QString cgSnackbarZeroAmount() const override { return u"Částka nesmí být 0."_s; }
    QString cgConfirmPayout(const QString& amount) const override
    {
        // The amount is inserted as received, with the spaces around it supplied by the two
        // literals: "21,73 EUR" gives a question starting "Vyplatit 21,73 EUR z přístroje".
        return u"Vyplatit "_s + amount + u" z přístroje CashGuard?"_s;
    }

    // Customer display
    QString customerdisplay() const override { return u"Zákaznický displej"_s; }
    QString customerdisplayLink() const override { return u"Odkaz zákaznického displeje"_s; }
    QString statusConnected() const override { return u"Připojeno"_s; }
    QString statusNotConnected() const override { return u"Nepřipojeno"_s; }
    QString buttonTestDisplayBasket() const override { return u"Test košíku"_s; }
    QString buttonTestDisplayImages() const override { return u"Test obrázků"_s; }
    QString buttonTestDisplayPayment() const override { return u"Test platby"_s; }
    QString buttonTestDisplayReceipt() const override { return u"Test účtenky"_s; }
    QString snackbarMessageCustomerdisplayLinkCopied() const override
    {
        return u"Odkaz zákaznického displeje zkopírován."_s;
    }

    // App information
    QString appinfoRuntimeInfo() const override { return u"Informace o běhu"_s; }
    QString appinfoAppVersion() const override { return u"Verze aplikace"_s; }
    QString appinfoAppPath() const override { return u"Cesta aplikace"_s; }
    QString appinfoOs() const override { return u"Operační systém"_s; }
    QString appinfoWindowsBuild() const override { return u"Číslo sestavení Windows"_s; }
    QString appinfoEasyZvtInstalled() const override { return u"easyZVT nainstalováno"_s; }
    QString appinfoHttpRunning() const override { return u"Služba HTTP běží"_s; }
    QString appinfoHttpUrl() const override { return u"URL služby HTTP"_s; }
    // Here the value opens the sentence, so the label has to arrive with the capital letter it
    // should show: "URL služby HTTP" gives "URL služby HTTP zkopírováno."
    QString snackbarMessageItemCopied(const QString& label) const override { return label + u" zkopírováno."_s; }

    // Imprint
    QString imprintRepresentedBy() const override { return u"Zastoupená:"_s; }
    QString imprintContact() const override { return u"Kontakt:"_s; }
    QString imprintContactPhone() const override { return u"Telefon"_s; }
    QString imprintContactFax() const override { return u"Fax"_s; }
    QString imprintRegister() const override { return u"Zápis v rejstříku:"_s; }
    QString imprintRegisterEntry() const override { return u"Zápis v obchodním rejstříku."_s; }
    QString imprintRegisterCourt() const override { return u"Rejstříkový soud"_s; }
    QString imprintRegisterNumber() const override { return u"Číslo zápisu"_s; }
    // The name of the statute stays in German because it refers to a German law. Only the words
    // around it are translated.
    QString imprintVat() const override { return u"Identifikační číslo pro DPH podle §27a Umsatzsteuergesetz:"_s; }

    // easyZVT page, information page and device feedback
    QString cgStatusUnauthorized() const override { return u"Nesprávné uživatelské jméno nebo heslo"_s; }
    QString numberTooLarge(qint64 largest) const override
    {
        // The limit is inclusive, as "nejvýše" means "at most": 65535 gives "Zadejte číslo nejvýše
        // 65535."
        return u"Zadejte číslo nejvýše "_s + QString::number(largest) + u"."_s;
    }

    // POS request and cash outcomes
    QString posAcceptOtherComputers() const override { return u"Přijímat volání POS z jiných počítačů"_s; }
    QString posAcceptOtherComputersWarning() const override
    {
        return u"Platby a vrácení pak může spustit kterékoli zařízení v síti obchodu."_s;
    }
    // Ends in the preposition "z", which calls for a genitive. The two values that follow are
    // therefore in the genitive and in small letters, so that label and value read as one phrase:
    // "Volání POS přijímána z" and "pouze tohoto počítače". Rewording the label can force a new
    // case in both values.
    QString appinfoPosCallsAccepted() const override { return u"Volání POS přijímána z"_s; }
    QString appinfoPosCallsThisComputer() const override { return u"pouze tohoto počítače"_s; }
    QString appinfoPosCallsAllComputers() const override { return u"všech počítačů v síti"_s; }
    QString transactionServicePriceOutOfRange() const override
    {
        // The upper bound is the largest signed 32-bit integer, 2^31 - 1, counted in cents, which
        // is 21474836.47 in whole units. Both bounds are fixed words in the text and have to be
        // kept in step with the check that leads to this message.
        return u"Částka musí být mezi 1 a 2147483647 centy."_s;
    }
    QString transactionServiceRefundOfRefund() const override
    {
        return u"Vrácení se může vztahovat jen k platbě, ne k jinému vrácení."_s;
    }
    QString transactionServiceRefundOtherDevice() const override
    {
        return u"Platba nebyla provedena na tomto zařízení a lze ji vrátit jen tam, kde byla provedena."_s;
    }
    QString transactionServiceRefundTooHigh(const QString& amount) const override
    {
        // The amount in brackets is what can still be refunded, not the size of the original
        // payment. If 20.00 of a payment of 50.00 has already been returned, the caller has to
        // pass 30.00.
        return u"Vrácení převyšuje částku platby, kterou lze ještě vrátit ("_s + amount + u")."_s;
    }
    QString transactionServiceCashOutcomeUnknown() const override
    {
        // Says that the result is unknown and sends the user to the device. It must not be worded
        // as a failure, because the cash may already have been taken and a repeat could charge the
        // customer twice.
        return u"Server CashGuard příliš dlouho nedal platnou odpověď: výsledek platby není znám. Zkontrolujte "
               u"prosím zařízení."_s;
    }
    QString transactionServiceNotStored() const override
    {
        // The counterpart to the unknown outcome: this text promises that nothing was started and
        // no device was used, so it fits only when storing fails before any device is addressed.
        return u"Transakci nebylo možné uložit, a proto nebyla zahájena; žádné zařízení nebylo použito."_s;
    }
    QString transactionServiceTerminalSettingInvalid(const QString& setting) const override
    {
        // The Czech quotation marks around the setting are split over two literals, the opening
        // one „ at the end of the first and the closing one “ at the start of the second. The page
        // named at the end carries the title from drawerTerminals, so both must be renamed
        // together.
        return u"Nastavení „"_s + setting +
               u"“ platebního terminálu není platné; opravte jej prosím na stránce Platební terminály."_s;
    }
    QString dashboardTransactionsNotStored(const QString& folder) const override
    {
        return u"Transakce nelze uložit do "_s + folder + u"."_s;
    }

    // Window keyboard and layout
    QString buttonExitAnyway() const override { return u"Přesto ukončit"_s; }
    QString drawerCurrentPage() const override { return u"Aktuální stránka"_s; }

    // Card job outcomes
    QString transactionServiceCardJobNotCarriedOut() const override
    {
        // States firmly that the card was not charged, so it belongs only to cases where the job
        // is known not to have run. If the result is merely missing,
        // transactionServiceCardJobWithoutResult applies.
        return u"easyZVT úlohu neprovedl. Karta nebyla zatížena."_s;
    }
    QString transactionServiceCardJobWithoutResult() const override
    {
        // Leaves open whether money moved and asks the user to check on the payment terminal.
        // Unlike the neighbouring texts, it makes no statement about the card being charged.
        return u"easyZVT skončil bez výsledku. Zkontrolujte prosím na platebním terminálu, zda platba proběhla."_s;
    }
    QString transactionServiceCardJobSimulated() const override
    {
        return u"easyZVT není nainstalován: úloha byla pouze simulována, žádná karta nebyla zatížena."_s;
    }
    QString transactionServiceEasyZvtNotStarted(const QString& path) const override
    {
        // The path replaces %1 through arg, which keeps the sentence in one piece for translation.
        // A single arg call does not look at the inserted text again, so a percent sign in the
        // path stays as it is. A second chained arg could replace a marker that came in with the
        // path.
        return u"easyZVT se nepodařilo spustit (%1). Karta nebyla zatížena."_s.arg(path);
    }
    QString dashboardEasyZvtStartOverdue(qint64 seconds) const override
    {
        // The abbreviated unit "s" is the same for every number, so no plural forms are needed: 90
        // gives "před 90 s". arg writes the number in plain digits.
        return u"easyZVT byl spuštěn před %1 s a úlohu dosud nezačal."_s.arg(seconds);
    }
    QString dashboardEasyZvtActivityStale() const override
    {
        return u"easyZVT je označen jako aktivní, ale žádný program easyZVT neběží."_s;
    }
    QString dashboardEasyZvtResetState() const override { return u"Obnovit stav easyZVT"_s; }
    // Repeats the button label from dashboardEasyZvtResetState with a question mark, so the user
    // recognises the action being confirmed. Keep the two in step.
    QString dashboardEasyZvtResetConfirmTitle() const override { return u"Obnovit stav easyZVT?"_s; }
    QString dashboardEasyZvtResetConfirmText() const override
    {
        // Names the condition first and the effect second: the reset marks the program as free,
        // and waiting payments then go on. While it is really still running, they could reach it
        // in the middle of a job.
        return u"Proveďte to jen tehdy, když easyZVT opravdu neběží. easyZVT bude poté označen jako volný a čekající platby budou pokračovat."_s;
    }
};

} // namespace

// Stands outside the unnamed namespace so that other source files can link to it, while the class
// itself stays hidden. The caller becomes the sole owner of the catalogue and sees only the base
// class.
std::unique_ptr<AppLocalizations> makeAppLocalizationsCs()
{
    // The class is passed as a template argument, so the call has to stand in this file, after the
    // class definition, where the complete type is known.
    return makeCompleteCatalogue<AppLocalizationsCs>();
}
