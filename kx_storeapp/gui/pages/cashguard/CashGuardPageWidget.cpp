/*
 * Builds the page from the state of the services and turns its buttons into dialogs whose results
 * go back to those services. A change in a service asks for a later rebuild. During one,
 * takeOver() collects what the old entries last observed, buildTopCard() reads configuration and
 * simulation setting anew, and buildListCard() seeds the new entries with the collected
 * observations. Entries call back into the page with a device; the dialogs opened for it work on
 * copies and end in saving, deleting or queueing a test payment. The two coroutines await the
 * password through kx::async::guarded and stop when its result is empty.
 */
#include "gui/pages/cashguard/CashGuardPageWidget.h"

#include "async/Guarded.h"
#include "entities/transaction/TransactionStartResponse.h"
#include "gui/app/PageContext.h"
#include "gui/pages/cashguard/CashGuardConfigDialogWidget.h"
#include "gui/pages/cashguard/CashGuardDeviceFormDialogWidget.h"
#include "gui/pages/cashguard/CashGuardDeviceListTileWidget.h"
#include "gui/pages/cashguard/CashGuardTestDialogWidget.h"
#include "gui/pages/cashguard/CentsText.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ConfirmDialogWidget.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "gui/widgets/ToggleSwitch.h"
#include "kx_json/kx_json.h"
#include "kx_json/kx_json_qt.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/SettingKeys.h"
#include "l10n/AppLocalizations.h"
#include "services/cashguard/CashGuardService.h"
#include "services/http/HttpService.h"
#include "services/transaction/TransactionService.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <map>

using kx::json::toQString;

// The connections use the page as context object, so they end with it. The first build is done
// directly at the end; later ones go through rebuildLater().
CashGuardPageWidget::CashGuardPageWidget(PageContext& context, QWidget* parent)
    : EntryListPage(QStringLiteral("cgDeviceList"), parent), _context(context)
{
    connect(&_context.services.cashGuard, &CashGuardService::changed, this, [this] { rebuildLater(); });
    // The service tells of every answered request; only a new port or a start or stop changes the link.
    connect(&_context.services.http, &HttpService::changed, this, [this] {
        // takeOver() refreshes _shownLink at a rebuild, so one change of the link is noticed once.
        // An answered POS request leaves the link equal, and the entries stay as they are.
        if (_context.services.http.theLink() != _shownLink)
            rebuildLater();
    });
    rebuild();
}

// Tries the bare default name, then the default name with rising numbers. With two devices named
// "X" and "X 2", counting starts at 2, which is taken, and "X 3" is proposed. The loop ends
// because the list is finite and no number comes twice.
std::string CashGuardPageWidget::proposedName(const std::string& defaultName,
                                              const std::vector<CashGuardDevice>& devices)
{
    const auto taken = [&devices](const std::string& name) {
        return std::ranges::any_of(devices, [&name](const CashGuardDevice& device) { return device.name == name; });
    };
    std::string candidate = defaultName;
    // A default name that is taken means at least one device, so the number 0 is never appended.
    std::size_t number = devices.size();
    while (taken(candidate)) {
        candidate = defaultName + " " + std::to_string(number);
        ++number;
    }
    return candidate;
}

void CashGuardPageWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange() hands back the old value while setting the flag: false at the first show, true at
    // later ones, which then ask for nothing.
    if (std::exchange(_shownOnce, true))
        return;
    // After the first frame: the entries get fresh states at once rather than after the first delay.
    QMetaObject::invokeMethod(
        this, [this] { _context.services.cashGuard.provokeDeviceStatusUpdate(); }, Qt::QueuedConnection);
}

// Entries without an observation are left out of _seen; buildListCard() then gives their
// successors an empty one. The search goes through all levels below the old content.
void CashGuardPageWidget::takeOver(const QWidget* old)
{
    // Taken before the null check, so that a build without old content records the link too.
    // Otherwise the next signal of the HTTP service would differ from the empty _shownLink and
    // rebuild for nothing.
    _shownLink = _context.services.http.theLink();
    // The new entries start from what the old ones had seen, and the status watch never ends in between.
    _seen.clear();
    if (!old)
        return;
    for (const auto* entry : old->findChildren<CashGuardDeviceListTileWidget*>()) {
        if (entry->lastObservation())
            _seen.emplace(entry->device().id, *entry->lastObservation());
    }
}

QWidget* CashGuardPageWidget::buildTopCard(QWidget* parent)
{
    const AppLocalizations& texts = _context.texts;
    const TopCardBody body = topCardBody(texts.cgInfoText());
    auto* endpointLabel = new QLabel(texts.cgConfigEndpointUrl(), body.widget);
    endpointLabel->setFont(TextStyles::body());
    auto* endpoint = new QLabel(toQString(_context.services.cashGuard.config().endpointUrl()), body.widget);
    endpoint->setObjectName(QStringLiteral("endpointUrlText"));
    endpoint->setFont(TextStyles::mediumTitle());
    // The URL is put together from settings; as plain text, any markup in it is displayed
    // literally.
    endpoint->setTextFormat(Qt::PlainText);
    endpoint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QHBoxLayout* endpointRow = row();
    endpointRow->addWidget(endpointLabel);
    endpointRow->addWidget(endpoint, 1);
    body.column->addLayout(endpointRow);

    // Disabled from the click until the dialog has finished, so that a second click cannot open a
    // second dialog while the password is still being read.
    auto* configure = new ButtonWidget(
        {.text = texts.cgButtonConfig(), .action = [this] { _configure(); }, .enabled = !_configuring}, body.widget);
    configure->setObjectName(QStringLiteral("configureButton"));
    auto* create =
        new ButtonWidget({.text = texts.cgButtonCreateDevice(), .action = [this] { _openForm(nullptr); }}, body.widget);
    create->setObjectName(QStringLiteral("createDeviceButton"));

    auto* simLabel = new QLabel(texts.cgSwitchSimMode(), body.widget);
    simLabel->setFont(TextStyles::body());
    auto* simSwitch = new ToggleSwitch(body.widget);
    simSwitch->setObjectName(QStringLiteral("simModeSwitch"));
    // The accessible name is the label's text without its colon and outer spaces.
    simSwitch->setAccessibleName(texts.cgSwitchSimMode().remove(u':').trimmed());
    simLabel->setBuddy(simSwitch);
    // Set before the connection: showing the stored state is no toggle.
    simSwitch->setChecked(_context.services.storage.initAndGet(settings::cashGuardSimulation));
    // The setting is stored before the rebuild is asked for, because buildListCard() reads it from
    // the storage. The rebuild comes later and not from within this slot, since the switch that is
    // sending the signal belongs to the content being replaced.
    connect(simSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        (void)_context.services.storage.set(settings::cashGuardSimulation, on);
        rebuildLater();
    });

    QHBoxLayout* buttons = row();
    buttons->addWidget(configure);
    buttons->addWidget(create);
    buttons->addStretch();
    buttons->addWidget(simLabel);
    buttons->addWidget(simSwitch);
    body.column->addLayout(buttons);
    // The product's own spelling of its name, the same in every language.
    return new ContentCard({.title = QStringLiteral("Cash Guard"), .content = body.widget}, parent);
}

// Sorts a local list and builds one entry per index. Being stable, the sort keeps devices of the
// same name in the order the service gave them.
QWidget* CashGuardPageWidget::buildListCard(QWidget* parent)
{
    std::vector<CashGuardDevice> devices = _context.services.cashGuard.allDevices();
    // Ordinal: upper case before lower case, as the bytes compare.
    std::ranges::stable_sort(devices, {}, &CashGuardDevice::name);
    const bool simulation = _context.services.storage.initAndGet(settings::cashGuardSimulation);
    // The builder refers to the local `devices`, so it may be called during this call but must not
    // be kept beyond it.
    return listCard(
        devices.size(),
        [this, &devices, simulation](std::size_t index, QWidget* entries) {
            const auto seen = _seen.find(devices[index].id);
            // The callbacks capture the page alone and get the device from the entry. Its address
            // goes to _openForm(), which copies the device before it returns.
            return new CashGuardDeviceListTileWidget(
                _context,
                {.device = devices[index],
                 .simulation = simulation,
                 .lastObservation = seen == _seen.end() ? std::nullopt : std::optional(seen->second),
                 .onTest = [this](const CashGuardDevice& device) { _openTest(device); },
                 .onEdit = [this](const CashGuardDevice& device) { _openForm(&device); },
                 .onDelete = [this](const CashGuardDevice& device) { _confirmDelete(device); }},
                entries);
        },
        QStringLiteral("Cash Guard"), _context.texts.cgNoDevicesAvailable(), QStringLiteral("noDevicesText"), parent);
}

// The flag is set before the password is awaited, so Configure is blocked during the wait as well
// as while the dialog is open.
QCoro::Task<> CashGuardPageWidget::_configure()
{
    _configuring = true;
    rebuildLater();
    CashGuardService& service = _context.services.cashGuard;
    auto gettingPassword = kx::async::guarded(this, service.getPassword());
    const std::optional<QString> password = co_await gettingPassword;
    if (!password)
        co_return;
    auto* dialog = new CashGuardConfigDialogWidget(
        {.texts = _context.texts, .config = service.config(), .password = *password}, this);
    // The flag falls for every result, Cancel included; a return placed before it would leave
    // Configure disabled. Acceptance alone does not apply anything: the content must be applicable
    // too.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        _configuring = false;
        rebuildLater();
        if (result != QDialog::Accepted || !dialog->canApply())
            return;
        // Both values are handed over by value, so _apply() can outlast the dialog across its
        // suspension.
        _apply(dialog->config(), dialog->password());
    });
    dialog->open();
}

// Writes the configuration first, then the password if there is one; an empty `password` skips the
// secret store. One message tells the outcome at the end.
QCoro::Task<> CashGuardPageWidget::_apply(CashGuardConfig config, std::optional<QString> password)
{
    CashGuardService& service = _context.services.cashGuard;
    service.persistConfig(config);
    if (password) {
        auto saving = kx::async::guarded(this, service.persistPassword(*password));
        const std::optional<SecureStore::WriteResult> saved = co_await saving;
        if (!saved)
            co_return;
        // Kept in memory only and failed lead to the same message. The configuration has been
        // persisted by then and stays so.
        if (*saved != SecureStore::WriteResult::stored) {
            _context.showSnackbarMessage(_context.texts.snackbarMessagePasswordKeptUntilExit(), {});
            co_return;
        }
    }
    _context.showSnackbarMessage(_context.texts.cgSnackbarConfigSaved(), {});
}

// `stored` is used during this call alone. It belongs to an entry that may be gone when the form
// is accepted.
void CashGuardPageWidget::_openForm(const CashGuardDevice* stored)
{
    const AppLocalizations& texts = _context.texts;
    CashGuardService& service = _context.services.cashGuard;
    // An edit goes through the JSON form: the dialog must not share anything with the list.
    CashGuardDevice edited =
        stored ? CashGuardDevice::fromJson(stored->toJson())
               : service.createNewDevice(proposedName(texts.cgDefaultName().toStdString(), service.allDevices()));
    auto* form = new CashGuardDeviceFormDialogWidget({stored ? texts.cgEditDevTitle() : texts.cgCreateDevTitle(),
                                                      stored ? texts.buttonSaveChanges() : texts.cgCreateDevButton(),
                                                      texts, std::move(edited)},
                                                     this);
    // Whether this is a creation is captured as a value, as the pointer may no longer be valid by
    // then.
    FormDialog::openThen(form, this, [this, create = !stored](const CashGuardDeviceFormDialogWidget& accepted) {
        CashGuardDevice device = accepted.edited();
        // A device without name or client id is neither saved nor reported.
        if (device.name.empty() || device.cId.empty())
            return;
        _context.services.cashGuard.saveDevice(device);
        const QString name = toQString(device.name);
        _context.showSnackbarMessage(
            create ? _context.texts.cgSnackbarDeviceCreated(name) : _context.texts.cgSnackbarDeviceAltered(name), {});
    });
}

// Device and name are copied into the answer's callback, since the entry that asked may be rebuilt
// while the question is open.
void CashGuardPageWidget::_confirmDelete(const CashGuardDevice& device)
{
    const QString name = toQString(device.name);
    ConfirmDialogWidget::ask(ConfirmDialogWidget::deleteQuestion(_context.texts, _context.texts.cgConfirmDelete(name)),
                             this, [this, device, name] {
                                 _context.services.cashGuard.deleteDevice(device);
                                 _context.showSnackbarMessage(_context.texts.cgSnackbarDeviceDeleted(name), {});
                             });
}

// The dialog delivers text, and its meaning is decided here: "2173" is queued, "-500" is queued in
// simulation and otherwise asked about first. The simulation setting is read when the dialog ends,
// not when it opens.
void CashGuardPageWidget::_openTest(const CashGuardDevice& device)
{
    auto* dialog = new CashGuardTestDialogWidget({.texts = _context.texts, .deviceName = toQString(device.name)}, this);
    connect(dialog, &QDialog::finished, this, [this, dialog, device](int result) {
        if (result != QDialog::Accepted)
            return;
        const QString text = dialog->amountText();
        if (text.isEmpty()) {
            _context.showSnackbarMessage(_context.texts.cgSnackbarNoAmount(), {});
            return;
        }
        bool number = false;
        // A failed conversion returns 0 and clears `number`. That flag has to be looked at before
        // the test for zero, or a lone minus would be reported as the amount 0.
        const qint64 cents = text.toLongLong(&number);
        // A lone minus sign or more digits than a number holds: nothing to pay.
        if (!number)
            return;
        if (cents == 0) {
            // The server would refuse it, and the payment would only end as not valid.
            _context.showSnackbarMessage(_context.texts.cgSnackbarZeroAmount(), {});
            return;
        }
        // Only a real payout takes cash out of the machine; a simulated one moves none.
        if (cents < 0 && !_context.services.storage.initAndGet(settings::cashGuardSimulation)) {
            // The question returns at once and queues the payment from its own callback, so this
            // path must end here.
            _confirmPayout(device, cents);
            return;
        }
        _queueTest(device, cents);
    });
    dialog->open();
}

// centsText() drops the sign, and the question's wording carries the direction: -500 is asked as
// 5.00 in English.
void CashGuardPageWidget::_confirmPayout(const CashGuardDevice& device, std::int64_t cents)
{
    // A negative amount takes cash out of the machine: asked once more, with the sum.
    const AppLocalizations& texts = _context.texts;
    ConfirmDialogWidget::ask({.title = texts.cgConfirmPayout(centsText(cents, texts.localeName())),
                              .lines = {texts.terminalsTerminal(toQString(device.name))},
                              .yes = {texts.buttonProceed(), ThemeColors::danger},
                              .no = {texts.buttonCancel(), ThemeColors::accent},
                              .objectName = QStringLiteral("payoutDialog")},
                             this, [this, device, cents] { _queueTest(device, cents); });
}

// The queue gets the device's id and can refuse it, for instance when the device was deleted while
// the dialog was open. Its own message is then shown instead of the confirmation.
void CashGuardPageWidget::_queueTest(const CashGuardDevice& device, std::int64_t cents)
{
    const TransactionStartResponse response = _context.services.transactions.queueTestTransaction(device.id, cents);
    _context.showSnackbarMessage(response.status == TransactionStartStatus::success
                                     ? _context.texts.snackbarMessageTestPaymentDone(toQString(device.name))
                                     : toQString(response.message),
                                 {});
}
