/*
 * Supplies the Spanish wording of the user interface as overrides of the virtual methods of
 * AppLocalizations. Fixed texts come straight from literals; texts with a name, number or amount
 * are put together on each call, by joining pieces or by filling a %1 placeholder. The three count
 * texts fill a PluralTexts and leave the choice of form to plural. The class adds no fields of its
 * own, so its methods depend on their arguments alone and need no order of calls. It sits in an
 * unnamed namespace, and makeAppLocalizationsEs hands it out as a pointer to the base class.
 */
#include "l10n/AppLocalizationsLanguages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The Spanish texts.
class AppLocalizationsEs final : public AppLocalizations
{
public:
    // The language code goes to the base class, as this class has no field for it. It has to stay
    // the code of the language written below; changing one without the other would label the texts
    // wrongly.
    AppLocalizationsEs() : AppLocalizations(u"es"_s) {}

    // General words and buttons
    QString yes() const override { return u"Sí"_s; }
    // The _s suffix makes a QString whose characters stay in the program's constant data, so
    // returning a fixed text needs no heap allocation. Accented letters, as in "Sí", come out
    // right as long as the compiler reads the source in the encoding it is saved in.
    QString no() const override { return u"No"_s; }
    QString status() const override { return u"Estado"_s; }
    QString buttonApply() const override { return u"Aplicar"_s; }
    // easyzvtBusyWithPosPayment mentions this button by its label, so a new wording has to be
    // carried over there.
    QString buttonCancel() const override { return u"Cancelar"_s; }
    QString buttonDelete() const override { return u"Borrar"_s; }
    QString buttonEdit() const override { return u"Editar"_s; }
    QString buttonProceed() const override { return u"Continuar"_s; }
    QString buttonSaveChanges() const override { return u"Guardar cambios"_s; }
    QString buttonTest() const override { return u"Probar"_s; }
    QString datatableProperty() const override { return u"Propiedad"_s; }
    QString datatableValue() const override { return u"Valor"_s; }
    // Promises that a click copies the value, so it suits a column whose cells do that.
    // datatableValue is the plain heading without the promise.
    QString datatableValueClickToCopy() const override { return u"Valor (haga clic para copiar)"_s; }
    QString datatableParameter() const override { return u"Parámetro"_s; }
    QString autostart() const override { return u"Inicio automático"_s; }

    // Navigation drawer and page titles
    QString drawerDashboard() const override { return u"Panel"_s; }
    // transactionServiceTerminalSettingInvalid sends the user to this page by its title, written
    // out there a second time. Change both together, or that message names a page the user cannot
    // find.
    QString drawerTerminals() const override { return u"Terminales de pago"_s; }
    QString drawerEasyZvt() const override { return u"EasyZVT"_s; }
    QString drawerCustomerDisplay() const override { return u"Pantalla del cliente"_s; }
    QString drawerAppInfo() const override { return u"App-Info"_s; }
    QString drawerExit() const override { return u"Salir"_s; }
    QString exitPaymentInProgress() const override { return u"Hay un pago en curso. ¿Salir de todos modos?"_s; }
    QString imprint() const override { return u"Aviso legal"_s; }

    // Dashboard
    QString statusPleaseConfigNetwork() const override { return u"Configure el puerto de red."_s; }
    QString statusProcessRunning() const override { return u"Proceso en curso..."_s; }
    QString statusReady() const override { return u"Listo"_s; }
    QString statusInstallEasyZvt() const override { return u"Instale easyZVT."_s; }
    QString statusCustomerDisplayConnected() const override { return u"Pantalla del cliente conectada"_s; }
    QString statusCustomerDisplayNotConnected() const override { return u"Pantalla del cliente no conectada"_s; }
    // The literal ends in a space because the time is joined on as it comes: "14:05" gives "Última
    // llamada del POS 14:05". The caller formats the time, and an empty one leaves the sentence
    // without its end.
    QString posLastCall(const QString& time) const override { return u"Última llamada del POS "_s + time; }
    // Begins with a space so that it can follow posLastCall directly: with the origin "Caja 2" the
    // pair reads "Última llamada del POS 14:05 desde Caja 2". Without that space the time and
    // "desde" would run together.
    QString posCallOrigin(const QString& origin) const override { return u" desde "_s + origin; }
    QString posNoCallSinceStart() const override { return u"Ninguna llamada del POS desde el inicio"_s; }
    QString nTerminals(qint64 n) const override
    {
        // The three forms are filled in before plural is called, so other is built whatever n is.
        // For n = 1 it holds "1 terminales", which is why one needs its own singular text.
        // QString::number writes digits without grouping: 1500 gives "1500 terminales".
        PluralTexts texts;
        texts.zero = u"No hay terminales"_s;
        texts.one = u"1 terminal"_s;
        texts.other = QString::number(n) + u" terminales"_s;
        return plural(n, texts);
    }
    QString nCgDevices(qint64 n) const override
    {
        PluralTexts texts;
        // Starts in lower case, unlike the zero form of nTerminals, so it reads as the
        // continuation of a line and not as its beginning.
        texts.zero = u"ningún dispositivo CashGuard"_s;
        texts.one = u"1 dispositivo CashGuard"_s;
        texts.other = QString::number(n) + u" dispositivos CashGuard"_s;
        return plural(n, texts);
    }
    QString cgNoDevicesCreated() const override { return u"No hay dispositivos CashGuard configurados."_s; }
    QString cgNumDevicesCreated(qint64 n) const override
    {
        PluralTexts texts;
        // The same sentence as cgNoDevicesCreated, kept as a separate literal, so a new wording
        // has to go into both. The forms here end in a full stop because they are whole sentences;
        // those of nCgDevices have none.
        texts.zero = u"No hay dispositivos CashGuard configurados."_s;
        texts.one = u"1 dispositivo configurado."_s;
        // Noun and participle both change with the number: n = 5 gives "5 dispositivos
        // configurados.", against "1 dispositivo configurado." in one.
        texts.other = QString::number(n) + u" dispositivos configurados."_s;
        return plural(n, texts);
    }
    QString buttonManageTerminals() const override { return u"Gestionar terminales"_s; }
    QString cgButtonConfig() const override { return u"Configurar"_s; }
    QString easyZvtTransactions() const override { return u"Transacciones easyZVT"_s; }
    QString cgPayments() const override { return u"Pagos CashGuard"_s; }

    // Transactions
    QString transactionId() const override { return u"Número de recibo"_s; }
    QString transactionOrder() const override { return u"Pedido"_s; }
    QString transactionTypePayment() const override { return u"Pago"_s; }
    // The word for a refund differs by place: here and in
    // transactionServiceSourceTransactionNotFound it is "anulación", in the later
    // transactionServiceRefund texts "devolución". A change of term has to look for both.
    QString transactionTypeRefund() const override { return u"Anulación"_s; }
    QString transactionTypeReprint() const override { return u"Reimpresión"_s; }
    QString transactionServiceCancelledByMorvaApp() const override { return u"Cancelado por MORVA App"_s; }
    QString transactionServiceSourceTransactionNotFound() const override
    {
        return u"No se encontró la transacción original de la anulación."_s;
    }
    // Adds the way out, creating a terminal, to the bare finding.
    // transactionServiceTransactionNotFound gives the finding alone.
    QString transactionServiceTerminalNotFound() const override { return u"Terminal no encontrado. Cree uno."_s; }
    QString transactionServiceTransactionNotFound() const override { return u"Transacción no encontrada"_s; }

    // Payment terminals
    QString terminalsInfoTextMultiple() const override
    {
        return u"A través de easyZVT se pueden controlar varios terminales de pago."_s;
    }
    QString terminalsInfoTextCreateEach() const override { return u"Cree aquí cada terminal."_s; }
    QString terminalsInfoTextLink() const override
    {
        // The user carries the link over by hand, so a copy pasted earlier does not follow later
        // changes. That is why networkPortDialogWarning asks for the links to be copied again
        // after a change of port.
        return u"MORVA crea un enlace para cada terminal, que usted copia y pega en Quorlin."_s;
    }
    QString terminalsNoneCreatedYet() const override { return u"Todavía no se ha creado ningún terminal de pago."_s; }
    QString buttonTerminalCreateNew() const override { return u"Crear nuevo terminal"_s; }
    QString buttonSetPort() const override { return u"Configurar puerto"_s; }
    QString terminalsCreateNewTitle() const override { return u"Crear nuevo terminal de pago:"_s; }
    QString terminalsNewTerminalName() const override { return u"Nuevo terminal de pago"_s; }
    QString buttonTerminalCreate() const override { return u"Crear terminal"_s; }
    QString terminalsEditFormTitle() const override { return u"Editar terminal de pago:"_s; }
    QString terminalsConfirmDelete() const override { return u"¿Borrar realmente el terminal de pago?"_s; }
    QString terminalsTestTitle() const override { return u"Probar terminal de pago:"_s; }
    // The amount is part of the sentence and not a parameter, so this text has to change together
    // with the amount that the test payment really uses.
    QString terminalsTestDescription() const override { return u"Para la prueba se realiza un pago de 9 céntimos."_s; }
    QString terminalsTerminal(const QString& name) const override { return u"Terminal: "_s + name; }
    QString networkPortDialogTitle() const override { return u"Configurar puerto de red"_s; }
    QString networkPortDialogWarning() const override
    {
        // The compiler joins adjacent literals into one before the closing _s applies, so the
        // three pieces become a single QString. The first two end in a space; without it
        // "pantalla" and "del" would merge into one word.
        return u"ATENCIÓN: si se cambia el puerto de red, los enlaces de los terminales y el enlace de la pantalla "
               u"del cliente dejarán de ser válidos y deberán copiarse de nuevo en la administración de terminales "
               u"de pago/pantalla del cliente y pegarse en el POS."_s;
    }
    QString snackbarMessageTerminalCreated(const QString& name) const override
    {
        // The full stop is joined on after the name: "Caja 1" gives "Terminal de pago creado: Caja
        // 1."
        return u"Terminal de pago creado: "_s + name + u"."_s;
    }
    QString snackbarMessageChangesSaved(const QString& name) const override { return u"Cambios guardados: "_s + name; }
    QString snackbarMessageTerminalDeleted(const QString& name) const override
    {
        return u"Terminal de pago borrado: "_s + name;
    }
    QString snackbarMessageTerminalLinkCopied() const override { return u"Enlace del terminal copiado."_s; }
    QString snackbarMessageTestPaymentDone(const QString& name) const override
    {
        return u"Pago de prueba iniciado. Terminal: "_s + name;
    }
    QString snackbarMessagePortSet(int port) const override
    {
        // QString::number turns the int into plain decimal digits, so port 8080 appears as "8080"
        // and not with a thousands separator as "8.080".
        return u"Puerto de red configurado: "_s + QString::number(port);
    }
    QString snackbarMessagePortNotSet(int port) const override
    {
        // The number shown is the port that could not be set, not the one in use. For 8080 the
        // text reads "No se pudo configurar el puerto de red 8080; el TPV sigue en el puerto
        // anterior." Its second half promises that the previous port still works, so it fits a
        // failed change that left the old port running.
        return u"No se pudo configurar el puerto de red "_s + QString::number(port) +
               u"; el TPV sigue en el puerto anterior."_s;
    }

    // easyZVT
    QString easyzvtInfoTextStart() const override
    {
        return u"Con el botón de inicio, easyZVT se inicia con los parámetros configurados."_s;
    }
    QString easyzvtInfoTextRegistry() const override
    {
        return u"Aquí se pueden configurar manualmente todos los parámetros."_s;
    }
    QString easyzvtRegistryValues() const override { return u"Valores del registro"_s; }
    QString easyzvtTabInputParams() const override { return u"Parámetros de entrada"_s; }
    QString easyzvtTabOutputParams() const override { return u"Salida"_s; }
    QString buttonStart() const override { return u"Iniciar"_s; }
    QString buttonStartSimulation() const override { return u"Iniciar simulación"_s; }
    QString buttonUpdate() const override { return u"Actualizar"_s; }
    QString statusEasyZvtInstalled() const override { return u"easyZVT instalado"_s; }
    QString statusEasyZvtNotFound() const override { return u"easyZVT no encontrado"_s; }
    QString easyzvtBusyWithPosPayment() const override
    {
        // "Iniciar" and "Cancelar" are the labels of buttonStart and buttonCancel, repeated here
        // as plain words. If a label changes, this sentence has to follow.
        return u"Hay un pago con tarjeta del POS en curso; Iniciar y Cancelar vuelven a estar disponibles cuando termine."_s;
    }
    QString easyzvtConfirmStartTitle() const override { return u"¿Iniciar easyZVT con este trabajo?"_s; }
    QString easyzvtConfirmStartFunction(const QString& name) const override { return u"Función: "_s + name; }
    // The amount arrives as finished text, so decimals and currency are the caller's choice:
    // "21,73" gives "Importe: 21,73". Together with easyzvtConfirmStartFunction it shows what the
    // question in easyzvtConfirmStartTitle is about.
    QString easyzvtConfirmStartAmount(const QString& amount) const override { return u"Importe: "_s + amount; }

    // CashGuard
    QString cgInfoText() const override { return u"Aquí puede crear y probar dispositivos CashGuard."_s; }
    QString cgButtonCreateDevice() const override { return u"Crear nuevo dispositivo"_s; }
    QString cgSwitchSimMode() const override { return u"Modo de simulación:"_s; }
    QString cgNoDevicesAvailable() const override { return u"No hay dispositivos CashGuard disponibles."_s; }
    QString cgConfig() const override { return u"Configuración de CashGuard"_s; }
    // The labels of the configuration fields bring their own colon, so a layout that adds one
    // would show two. cgAmountInCent, further down, has none.
    QString cgConfigServer() const override { return u"Servidor:"_s; }
    QString cgConfigPort() const override { return u"Puerto:"_s; }
    QString cgConfigPath() const override { return u"Ruta:"_s; }
    QString cgConfigEndpointUrl() const override { return u"URL del endpoint:"_s; }
    QString cgConfigUsername() const override { return u"Nombre de usuario:"_s; }
    QString cgConfigPassword() const override { return u"Contraseña:"_s; }
    QString cgCreateDevTitle() const override { return u"Crear dispositivo CashGuard"_s; }
    QString cgCreateDevButton() const override { return u"Crear dispositivo"_s; }
    QString cgEditDevTitle() const override { return u"Editar dispositivo CashGuard"_s; }
    QString cgDefaultName() const override { return u"Dispositivo CashGuard"_s; }
    QString cgNew() const override { return u"nuevo"_s; }
    QString cgDevId() const override { return u"Id:"_s; }
    QString cgDevName() const override { return u"Nombre:"_s; }
    // Spanish marks a question at both ends, so the name goes between two literals: "Caja 1" gives
    // "¿Borrar Caja 1?". An empty name leaves "¿Borrar ?".
    QString cgConfirmDelete(const QString& name) const override { return u"¿Borrar "_s + name + u"?"_s; }
    QString cgTestInfoText1() const override
    {
        return u"Para la prueba, se inicia una transacción de pago en el dispositivo CashGuard."_s;
    }
    QString cgTestInfoText2() const override
    {
        // The example fixes the unit: 2173 / 100 is 21 with 73 left over, written "21,73" with the
        // Spanish decimal comma. A user who types 21 therefore asks for 0,21.
        return u"Introduzca un importe en céntimos (2173 corresponde a 21,73):"_s;
    }
    QString cgAmountInCent() const override { return u"Importe en céntimos"_s; }
    QString buttonLogin() const override { return u"Iniciar sesión"_s; }
    QString buttonLogout() const override { return u"Cerrar sesión"_s; }
    QString cgStatusAvailable() const override { return u"Disponible"_s; }
    QString cgStatusDeviceOffline() const override { return u"Dispositivo sin conexión"_s; }
    // Speaks of a closed session, whereas cgStatusDeviceOffline and cgStatusServerOffline speak of
    // a lost connection. Logging in answers the first but not the other two, so the texts have to
    // stay distinct.
    QString cgStatusLoggedOut() const override { return u"Dispositivo con sesión cerrada"_s; }
    QString cgStatusNoData() const override { return u"Sin datos"_s; }
    QString cgStatusPaymentOngoing() const override { return u"Pago en curso"_s; }
    QString cgStatusServerOffline() const override { return u"Servidor sin conexión"_s; }
    QString cgSnackbarConfigSaved() const override { return u"Configuración de CashGuard guardada."_s; }
    QString cgSnackbarDeviceCreated(const QString& name) const override
    {
        return u"Dispositivo CashGuard creado: "_s + name;
    }
    QString cgSnackbarDeviceAltered(const QString& name) const override
    {
        return u"Dispositivo CashGuard modificado: "_s + name;
    }
    QString cgSnackbarDeviceDeleted(const QString& name) const override
    {
        return u"Dispositivo CashGuard borrado: "_s + name;
    }
    // Meant for an input left empty. A typed zero has its own text, cgSnackbarZeroAmount, because
    // the user has something different to correct.
    QString cgSnackbarNoAmount() const override { return u"El importe no puede estar vacío."_s; }
    QString snackbarMessageCgLoginTried() const override
    {
        // Says that a login was attempted and leaves its success open;
        // snackbarMessageCgLoginFailed reports the error. The two logout texts are split in the
        // same way.
        return u"Intento de inicio de sesión en CashGuard realizado."_s;
    }
    QString snackbarMessageCgLoginFailed() const override { return u"Error al iniciar sesión en CashGuard."_s; }
    QString snackbarMessageCgLogoutTried() const override
    {
        return u"Intento de cierre de sesión en CashGuard realizado."_s;
    }
    QString snackbarMessageCgLogoutFailed() const override { return u"Error al cerrar sesión en CashGuard."_s; }
    QString snackbarMessagePasswordKeptUntilExit() const override
    {
        // Tells the user that the password is still usable in this session but has to be entered
        // again after a restart. It is true as long as the caller keeps the password in memory
        // after storing it has failed.
        return u"No se pudo guardar la contraseña de forma segura; solo se conserva hasta cerrar la aplicación."_s;
    }
    QString cgSnackbarZeroAmount() const override { return u"El importe no puede ser 0."_s; }
    QString cgConfirmPayout(const QString& amount) const override
    {
        // "12,50" is placed in the question unchanged, as in "¿Pagar 12,50 desde …?". The text
        // adds no currency, so an amount that needs one has to bring it along.
        return u"¿Pagar "_s + amount + u" desde el dispositivo CashGuard?"_s;
    }

    // Customer display
    QString customerdisplay() const override { return u"Pantalla del cliente"_s; }
    QString customerdisplayLink() const override { return u"Enlace de la pantalla del cliente"_s; }
    QString statusConnected() const override { return u"Conectado"_s; }
    QString statusNotConnected() const override { return u"No conectado"_s; }
    QString buttonTestDisplayBasket() const override { return u"Probar cesta"_s; }
    QString buttonTestDisplayImages() const override { return u"Probar imágenes"_s; }
    QString buttonTestDisplayPayment() const override { return u"Probar pago"_s; }
    QString buttonTestDisplayReceipt() const override { return u"Probar recibo"_s; }
    QString snackbarMessageCustomerdisplayLinkCopied() const override
    {
        return u"Enlace de la pantalla del cliente copiado."_s;
    }

    // App information
    QString appinfoRuntimeInfo() const override { return u"Información de ejecución"_s; }
    QString appinfoAppVersion() const override { return u"Versión de la app"_s; }
    QString appinfoAppPath() const override { return u"Ruta de la app"_s; }
    QString appinfoOs() const override { return u"Sistema operativo"_s; }
    QString appinfoWindowsBuild() const override { return u"Número de compilación de Windows"_s; }
    QString appinfoEasyZvtInstalled() const override { return u"easyZVT instalado"_s; }
    QString appinfoHttpRunning() const override { return u"Servicio HTTP en ejecución"_s; }
    QString appinfoHttpUrl() const override { return u"URL del servicio HTTP"_s; }
    // The label opens the sentence, so it should arrive capitalised, as appinfoOs does: "Sistema
    // operativo" gives "Sistema operativo copiado."
    QString snackbarMessageItemCopied(const QString& label) const override { return label + u" copiado."_s; }

    // Imprint
    QString imprintRepresentedBy() const override { return u"Representada por:"_s; }
    QString imprintContact() const override { return u"Contacto:"_s; }
    // The detail labels of the imprint have no colon, unlike headings such as imprintContact, so a
    // separator before the number has to come from the layout.
    QString imprintContactPhone() const override { return u"Teléfono"_s; }
    QString imprintContactFax() const override { return u"Fax"_s; }
    QString imprintRegister() const override { return u"Inscripción registral:"_s; }
    QString imprintRegisterEntry() const override { return u"Inscripción en el Registro Mercantil."_s; }
    QString imprintRegisterCourt() const override { return u"Tribunal de registro"_s; }
    QString imprintRegisterNumber() const override { return u"Número de registro"_s; }
    QString imprintVat() const override
    {
        // The law keeps its German name because it is the proper name of a German statute;
        // translating it would make the reference hard to find.
        return u"Número de identificación a efectos del IVA según el §27a de la Umsatzsteuergesetz:"_s;
    }

    // easyZVT page, information page and device feedback
    QString cgStatusUnauthorized() const override { return u"Usuario o contraseña incorrectos"_s; }
    QString numberTooLarge(qint64 largest) const override
    {
        // The limit itself is still allowed: for 65535 the text asks for a number no greater than
        // 65535, so 65536 is the first one refused. Passing the limit in lets one sentence serve
        // fields with different ranges.
        return u"Introduzca un número no mayor que "_s + QString::number(largest) + u"."_s;
    }

    // POS request and cash outcomes
    QString posAcceptOtherComputers() const override { return u"Aceptar llamadas del POS desde otros ordenadores"_s; }
    QString posAcceptOtherComputersWarning() const override
    {
        // Spells out the consequence of posAcceptOtherComputers, that payments and refunds can
        // then be started from elsewhere in the shop network. The two texts belong together on
        // screen.
        return u"Así cualquier dispositivo de la red de la tienda podrá iniciar pagos y devoluciones."_s;
    }
    // Ends in the preposition "de" and is completed by appinfoPosCallsThisComputer or
    // appinfoPosCallsAllComputers, which start in lower case for that reason.
    QString appinfoPosCallsAccepted() const override { return u"Llamadas del POS aceptadas de"_s; }
    QString appinfoPosCallsThisComputer() const override { return u"solo este ordenador"_s; }
    QString appinfoPosCallsAllComputers() const override { return u"todos los ordenadores de la red"_s; }
    QString transactionServicePriceOutOfRange() const override
    {
        // Both limits are written into the sentence, so they have to match the check that leads to
        // it. The upper one equals 2^31 - 1, the largest signed 32-bit number; read as cents it is
        // 21474836,47.
        return u"El importe debe estar entre 1 y 2147483647 céntimos."_s;
    }
    QString transactionServiceRefundOfRefund() const override
    {
        // States that refunds do not chain: a payment can be given back, a refund cannot be the
        // source of a further one.
        return u"Una devolución solo puede referirse a un pago, no a otra devolución."_s;
    }
    QString transactionServiceRefundOtherDevice() const override
    {
        return u"El pago no se hizo en este dispositivo y solo puede devolverse donde se hizo."_s;
    }
    QString transactionServiceRefundTooHigh(const QString& amount) const override
    {
        // The amount is what is left to refund, not what was asked for. After a payment of 50,00
        // with 30,00 already returned, a request for 25,00 should show "(20,00)".
        return u"La devolución supera lo que queda por devolver del pago ("_s + amount + u")."_s;
    }
    QString transactionServiceCashOutcomeUnknown() const override
    {
        // Leaves the result open on purpose of the wording: money may or may not have moved, so
        // the user is sent to the device instead of being told that the payment failed.
        return u"El servidor CashGuard no ha dado una respuesta válida durante demasiado tiempo: se desconoce el "
               u"resultado del pago. Compruebe el dispositivo."_s;
    }
    QString transactionServiceNotStored() const override
    {
        // Claims that no device was used. That holds if the transaction is saved before the device
        // is addressed and a failed save ends the job, so this order matters to the caller.
        return u"La transacción no se pudo guardar y no se inició; no se ha usado ningún dispositivo."_s;
    }
    QString transactionServiceTerminalSettingInvalid(const QString& setting) const override
    {
        // The guillemets set the setting's name apart from the sentence. The page named at the end
        // is the title from drawerTerminals.
        return u"El ajuste «"_s + setting +
               u"» del terminal de pago no es válido; corríjalo en la página Terminales de pago."_s;
    }
    QString dashboardTransactionsNotStored(const QString& folder) const override
    {
        return u"Las transacciones no se pueden guardar en "_s + folder + u"."_s;
    }

    // Window keyboard and layout
    QString buttonExitAnyway() const override { return u"Salir de todos modos"_s; }
    QString drawerCurrentPage() const override { return u"Página actual"_s; }

    // Card job outcomes
    QString transactionServiceCardJobNotCarriedOut() const override
    {
        // States firmly that the card was not charged, so it fits a job known not to have run.
        // Where the end is uncertain, transactionServiceCardJobWithoutResult applies, which asks
        // the user to check the card terminal.
        return u"easyZVT no ha realizado el encargo. No se ha cargado la tarjeta."_s;
    }
    QString transactionServiceCardJobWithoutResult() const override
    {
        return u"easyZVT ha terminado sin resultado. Compruebe en el terminal de tarjetas si el pago se ha realizado."_s;
    }
    QString transactionServiceCardJobSimulated() const override
    {
        return u"easyZVT no está instalado: el encargo solo se ha simulado, no se ha cargado ninguna tarjeta."_s;
    }
    QString transactionServiceEasyZvtNotStarted(const QString& path) const override
    {
        // arg replaces %1 with the path as it was passed in. As there is one arg call, a path that
        // itself contains "%1" is not expanded again. A translation that loses the placeholder
        // would show no path.
        return u"No se ha podido iniciar easyZVT (%1). No se ha cargado la tarjeta."_s.arg(path);
    }
    QString dashboardEasyZvtStartOverdue(qint64 seconds) const override
    {
        // The number is inserted as plain digits: 45 gives "hace 45 s". The unit is fixed in the
        // text, so the caller has to pass seconds, not milliseconds.
        return u"easyZVT se inició hace %1 s y todavía no ha comenzado el encargo."_s.arg(seconds);
    }
    QString dashboardEasyZvtActivityStale() const override
    {
        return u"easyZVT figura como activo, pero no se está ejecutando ningún programa easyZVT."_s;
    }
    QString dashboardEasyZvtResetState() const override { return u"Restablecer el estado de easyZVT"_s; }
    QString dashboardEasyZvtResetConfirmTitle() const override { return u"¿Restablecer el estado de easyZVT?"_s; }
    QString dashboardEasyZvtResetConfirmText() const override
    {
        // Names the condition and the effect: after the reset the program counts as free and
        // waiting payments go on. Done while it is still running, a waiting payment could meet one
        // that has not ended.
        return u"Hágalo solo si easyZVT realmente no se está ejecutando. easyZVT figurará entonces como libre y los pagos en espera continuarán."_s;
    }
};

} // namespace

// Stands outside the unnamed namespace so that other source files can link to it; the class itself
// cannot be named there.
std::unique_ptr<AppLocalizations> makeAppLocalizationsEs()
{
    // The class is passed as a template argument, which works here because this is the file that
    // can see it. The caller owns the result and destroys it through the base type, which requires
    // a virtual destructor there.
    return makeCompleteCatalogue<AppLocalizationsEs>();
}
