#include "pages/cashguard/CashGuardPageWidget.h"

#include "app/PageContext.h"
#include "async/Guarded.h"
#include "kx_json/kx_json.h"
#include "kx_json/kx_json_qt.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kx_storage_repository/SettingKeys.h"
#include "l10n/AppLocalizations.h"
#include "pages/cashguard/CashGuardConfigDialogWidget.h"
#include "pages/cashguard/CashGuardDeviceFormDialogWidget.h"
#include "pages/cashguard/CashGuardDeviceListTileWidget.h"
#include "pages/cashguard/CashGuardTestDialogWidget.h"
#include "pages/cashguard/CentsText.h"
#include "pages/terminals/ConfirmDialogWidget.h"
#include "services/cashguard/CashGuardService.h"
#include "services/http/HttpService.h"
#include "services/transaction/TransactionService.h"
#include "transaction/TransactionStartResponse.h"
#include "widgets/ButtonWidget.h"
#include "widgets/ContentCard.h"
#include "widgets/EntryList.h"
#include "widgets/TextStyles.h"
#include "widgets/ThemeColors.h"
#include "widgets/ToggleSwitch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using kx::json::toQString;

namespace {
constexpr int gap = 16;
} // namespace

CashGuardPageWidget::CashGuardPageWidget(PageContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _rebuildLater(this, [this] { _rebuild(); }), _column(new QVBoxLayout(this))
{
    _column->setContentsMargins(0, 0, 0, 0);
    connect(&_context.services.cashGuard, &CashGuardService::changed, this, [this] { _rebuildLater.request(); });
    // The service tells of every answered request; only a new port or a start or stop changes the link.
    connect(&_context.services.http, &HttpService::changed, this, [this] {
        if (_context.services.http.theLink() != _shownLink)
            _rebuildLater.request();
    });
    _rebuild();
}

std::string CashGuardPageWidget::proposedName(const std::string& defaultName,
                                              const std::vector<CashGuardDevice>& devices)
{
    const auto taken = [&devices](const std::string& name) {
        return std::ranges::any_of(devices, [&name](const CashGuardDevice& device) { return device.name == name; });
    };
    std::string candidate = defaultName;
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
    if (std::exchange(_shownOnce, true))
        return;
    // After the first frame: the entries get fresh states at once rather than after the first delay.
    QMetaObject::invokeMethod(
        this, [this] { _context.services.cashGuard.provokeDeviceStatusUpdate(); }, Qt::QueuedConnection);
}

void CashGuardPageWidget::_rebuild()
{
    _shownLink = _context.services.http.theLink();
    int scrolled = 0;
    QWidget* old = _content;
    if (old) {
        if (auto* list = old->findChild<QScrollArea*>(QStringLiteral("cgDeviceList")))
            scrolled = list->verticalScrollBar()->value();
    }
    // The new entries are made before the old ones go, so the status watch never ends in between, and they
    // start from what the old ones had seen.
    _content = new QWidget(this);
    auto* cards = new QVBoxLayout(_content);
    cards->setContentsMargins(gap, gap, gap, gap);
    cards->setSpacing(gap);
    cards->addWidget(_buildSettingsCard(_content));
    _seen.clear();
    if (old) {
        for (const auto* entry : old->findChildren<CashGuardDeviceListTileWidget*>()) {
            if (entry->lastObservation())
                _seen.emplace(entry->device().id, *entry->lastObservation());
        }
    }
    QWidget* list = _buildListCard(_content);
    cards->addWidget(list, 1);
    delete old;
    _column->addWidget(_content);
    _content->show();
    if (auto* area = _content->findChild<QScrollArea*>(QStringLiteral("cgDeviceList"))) {
        // The list is laid out once shown; only then can it take the old position.
        QMetaObject::invokeMethod(
            area, [area, scrolled] { area->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    }
}

QWidget* CashGuardPageWidget::_buildSettingsCard(QWidget* parent)
{
    const AppLocalizations& texts = _context.texts;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto* info = new QLabel(texts.cgInfoText(), body);
    info->setObjectName(QStringLiteral("infoText"));
    info->setFont(TextStyles::body());
    info->setWordWrap(true);
    column->addWidget(info);

    auto* endpointRow = new QHBoxLayout;
    endpointRow->setSpacing(8);
    auto* endpointLabel = new QLabel(texts.cgConfigEndpointUrl(), body);
    endpointLabel->setFont(TextStyles::body());
    auto* endpoint = new QLabel(toQString(_context.services.cashGuard.config().endpointUrl()), body);
    endpoint->setObjectName(QStringLiteral("endpointUrlText"));
    endpoint->setFont(TextStyles::mediumTitle());
    endpoint->setTextFormat(Qt::PlainText);
    endpoint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    endpointRow->addWidget(endpointLabel);
    endpointRow->addWidget(endpoint, 1);
    column->addLayout(endpointRow);

    auto* configure = new ButtonWidget(
        {.text = texts.cgButtonConfig(), .action = [this] { _configure(); }, .enabled = !_configuring}, body);
    configure->setObjectName(QStringLiteral("configureButton"));
    auto* create =
        new ButtonWidget({.text = texts.cgButtonCreateDevice(), .action = [this] { _openCreateForm(); }}, body);
    create->setObjectName(QStringLiteral("createDeviceButton"));

    auto* simLabel = new QLabel(texts.cgSwitchSimMode(), body);
    simLabel->setFont(TextStyles::body());
    auto* simSwitch = new ToggleSwitch(body);
    simSwitch->setObjectName(QStringLiteral("simModeSwitch"));
    simSwitch->setAccessibleName(texts.cgSwitchSimMode().remove(u':').trimmed());
    simLabel->setBuddy(simSwitch);
    // Set before the connection: showing the stored state is no toggle.
    simSwitch->setChecked(_context.services.storage.initAndGet(settings::cashGuardSimulation));
    connect(simSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        (void)_context.services.storage.set(settings::cashGuardSimulation, on);
        _rebuildLater.request();
    });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(configure);
    buttons->addWidget(create);
    buttons->addStretch();
    buttons->addWidget(simLabel);
    buttons->addWidget(simSwitch);
    column->addLayout(buttons);
    // The product's own spelling of its name, the same in every language.
    return new ContentCard({.title = QStringLiteral("Cash Guard"), .content = body}, parent);
}

QWidget* CashGuardPageWidget::_buildListCard(QWidget* parent)
{
    std::vector<CashGuardDevice> devices = _context.services.cashGuard.allDevices();
    if (devices.empty()) {
        auto* none = new QLabel(_context.texts.cgNoDevicesAvailable());
        none->setObjectName(QStringLiteral("noDevicesText"));
        none->setFont(TextStyles::body());
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        return new ContentCard({.content = none}, parent);
    }
    // Ordinal: upper case before lower case, as the bytes compare.
    std::ranges::stable_sort(devices, {}, &CashGuardDevice::name);

    const bool simulation = _context.services.storage.initAndGet(settings::cashGuardSimulation);
    auto* entries = new QWidget;
    auto* column = new QVBoxLayout(entries);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t index = 0; index < devices.size(); ++index) {
        if (index > 0)
            column->addWidget(EntryList::divider(entries));
        const auto seen = _seen.find(devices[index].id);
        column->addWidget(new CashGuardDeviceListTileWidget(
            _context,
            {.device = devices[index],
             .simulation = simulation,
             .lastObservation = seen == _seen.end() ? std::nullopt : std::optional(seen->second),
             .onTest = [this](const CashGuardDevice& device) { _openTest(device); },
             .onEdit = [this](const CashGuardDevice& device) { _openEditForm(device); },
             .onDelete = [this](const CashGuardDevice& device) { _confirmDelete(device); }},
            entries));
    }
    column->addStretch();

    return EntryList::card(entries, QStringLiteral("cgDeviceList"), QStringLiteral("Cash Guard"), parent);
}

QCoro::Task<> CashGuardPageWidget::_configure()
{
    _configuring = true;
    _rebuildLater.request();
    CashGuardService& service = _context.services.cashGuard;
    auto gettingPassword = kx::async::guarded(this, service.getPassword());
    const std::optional<QString> password = co_await gettingPassword;
    if (!password)
        co_return;
    auto* dialog = new CashGuardConfigDialogWidget(
        {.texts = _context.texts, .config = service.config(), .password = *password}, this);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        _configuring = false;
        _rebuildLater.request();
        if (result != QDialog::Accepted || !dialog->canApply())
            return;
        _apply(dialog->config(), dialog->password());
    });
    dialog->open();
}

QCoro::Task<> CashGuardPageWidget::_apply(CashGuardConfig config, std::optional<QString> password)
{
    CashGuardService& service = _context.services.cashGuard;
    service.persistConfig(config);
    if (password) {
        auto saving = kx::async::guarded(this, service.persistPassword(*password));
        const std::optional<SecureStore::WriteResult> saved = co_await saving;
        if (!saved)
            co_return;
        if (*saved != SecureStore::WriteResult::stored) {
            _context.showSnackbarMessage(_context.texts.snackbarMessagePasswordKeptUntilExit(), {});
            co_return;
        }
    }
    _context.showSnackbarMessage(_context.texts.cgSnackbarConfigSaved(), {});
}

void CashGuardPageWidget::_openCreateForm()
{
    const AppLocalizations& texts = _context.texts;
    CashGuardService& service = _context.services.cashGuard;
    const std::string name = proposedName(texts.cgDefaultName().toStdString(), service.allDevices());
    auto* form = new CashGuardDeviceFormDialogWidget({.title = texts.cgCreateDevTitle(),
                                                      .confirmText = texts.cgCreateDevButton(),
                                                      .texts = texts,
                                                      .device = service.createNewDevice(name)},
                                                     this);
    connect(form, &QDialog::finished, this, [this, form](int result) {
        CashGuardDevice device = form->device();
        if (result != QDialog::Accepted || device.name.empty() || device.cId.empty())
            return;
        _context.services.cashGuard.saveDevice(device);
        _context.showSnackbarMessage(_context.texts.cgSnackbarDeviceCreated(toQString(device.name)), {});
    });
    form->open();
}

void CashGuardPageWidget::_openEditForm(const CashGuardDevice& device)
{
    const AppLocalizations& texts = _context.texts;
    // Through the JSON form: the dialog must not share anything with the list.
    auto* form = new CashGuardDeviceFormDialogWidget({.title = texts.cgEditDevTitle(),
                                                      .confirmText = texts.buttonSaveChanges(),
                                                      .texts = texts,
                                                      .device = CashGuardDevice::fromJson(device.toJson())},
                                                     this);
    connect(form, &QDialog::finished, this, [this, form](int result) {
        CashGuardDevice edited = form->device();
        if (result != QDialog::Accepted || edited.name.empty() || edited.cId.empty())
            return;
        _context.services.cashGuard.saveDevice(edited);
        _context.showSnackbarMessage(_context.texts.cgSnackbarDeviceAltered(toQString(edited.name)), {});
    });
    form->open();
}

void CashGuardPageWidget::_confirmDelete(const CashGuardDevice& device)
{
    const AppLocalizations& texts = _context.texts;
    const QString name = toQString(device.name);
    auto* dialog = new ConfirmDialogWidget({.title = texts.cgConfirmDelete(name),
                                            .yes = {texts.buttonDelete(), ThemeColors::danger},
                                            .no = {texts.buttonCancel(), ThemeColors::accent},
                                            .yesFirst = true},
                                           this);
    connect(dialog, &QDialog::finished, this, [this, device, name](int result) {
        if (result != QDialog::Accepted)
            return;
        _context.services.cashGuard.deleteDevice(device);
        _context.showSnackbarMessage(_context.texts.cgSnackbarDeviceDeleted(name), {});
    });
    dialog->open();
}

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
            _confirmPayout(device, cents);
            return;
        }
        _queueTest(device, cents);
    });
    dialog->open();
}

void CashGuardPageWidget::_confirmPayout(const CashGuardDevice& device, std::int64_t cents)
{
    // A negative amount takes cash out of the machine: asked once more, with the sum.
    const AppLocalizations& texts = _context.texts;
    auto* dialog = new ConfirmDialogWidget({.title = texts.cgConfirmPayout(centsText(cents, texts.localeName())),
                                            .lines = {texts.terminalsTerminal(toQString(device.name))},
                                            .yes = {texts.buttonProceed(), ThemeColors::danger},
                                            .no = {texts.buttonCancel(), ThemeColors::accent}},
                                           this);
    dialog->setObjectName(QStringLiteral("payoutDialog"));
    connect(dialog, &QDialog::finished, this, [this, device, cents](int result) {
        if (result == QDialog::Accepted)
            _queueTest(device, cents);
    });
    dialog->open();
}

void CashGuardPageWidget::_queueTest(const CashGuardDevice& device, std::int64_t cents)
{
    const TransactionStartResponse response = _context.services.transactions.queueTestTransaction(device.id, cents);
    _context.showSnackbarMessage(response.status == TransactionStartStatus::success
                                     ? _context.texts.snackbarMessageTestPaymentDone(toQString(device.name))
                                     : toQString(response.message),
                                 {});
}
