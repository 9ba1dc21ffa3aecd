/*
 * Shows one cash device as a list entry with its state, link and buttons, and sends login and
 * logout requests for it. Everything visible is built by _rebuild() from the device, the last
 * observation, the simulation flag and _busy. Observations come in through the subscription, are
 * filtered and stored by _observe(), and lead to a new build through _rebuildLater. Edit, delete
 * and test are handed to the caller's handlers, while login and logout run here as a coroutine
 * that holds the buttons through _busy.
 */
#include "gui/pages/cashguard/CashGuardDeviceListTileWidget.h"

#include "async/Guarded.h"
#include "gui/app/PageContext.h"
#include "gui/pages/cashguard/CentsText.h"
#include "gui/pages/dashboard/StatusColours.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/EntryList.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "l10n/AppLocalizations.h"
#include "services/cashguard/CashGuardService.h"
#include "services/http/HttpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A filled circle in the state's colour.
class StatusDot : public QWidget
{
public:
    StatusDot(QRgb colour, QWidget* parent) : QWidget(parent), _colour(colour)
    {
        setFixedSize(16, 16);
        // Makes the colour readable from outside as a property, without looking at pixels.
        setProperty("colour", QColor::fromRgba(colour));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(_colour));
        // One pixel is kept free on each side, leaving a circle 14 wide in the 16 wide widget, so
        // that the smoothed edge is not cut off.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QRgb _colour;
};

// Cents as a number with exactly two decimals, without sign: 2173 is "21.73".
} // namespace

// The entry starts from the observation it is handed, so a newly made entry can show a known state
// before the subscription reports anything.
CashGuardDeviceListTileWidget::CashGuardDeviceListTileWidget(PageContext& context, Fields fields, QWidget* parent)
    : QWidget(parent), _context(context), _device(std::move(fields.device)), _simulation(fields.simulation),
      _onTest(std::move(fields.onTest)), _onEdit(std::move(fields.onEdit)), _onDelete(std::move(fields.onDelete)),
      _last(std::move(fields.lastObservation)), _subscription(_context.services.cashGuard.monitorAllDeviceStatus()),
      _rebuildLater(this, [this] { _rebuild(); })
{
    setObjectName(QStringLiteral("cgDeviceEntry_") + QString::fromStdString(_device.id));
    // With this as the context object, Qt drops the connection when the entry is destroyed.
    connect(_subscription.get(), &CashGuardDeviceStatusSubscription::observed, this,
            [this](const CashGuardDeviceStatusData& data) { _observe(data); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Built directly, so the entry has its content by the end of the constructor.
    _rebuild();
}

CashGuardDeviceListTileWidget::~CashGuardDeviceListTileWidget() = default;

QString CashGuardDeviceListTileWidget::link() const
{
    const QString base = _context.services.http.theLink();
    // The device id is appended to the service's base link as it stands, with no separator added
    // here.
    return base.isEmpty() ? QString() : base + QString::fromStdString(_device.id);
}

QRgb CashGuardDeviceListTileWidget::dotColour(const std::optional<CashGuardDeviceStatusData>& observation)
{
    if (!observation)
        return StatusColours::noInformation;
    // A device whose payment has ended counts as ready, whether the payment succeeded or failed. A
    // logged out device shares the busy colour with a running payment. A failed device is drawn
    // like one nothing is known about, although _stateText() calls both offline.
    switch (observation->status()) {
    case CashGuardDeviceStatus::serverOffline:
        return StatusColours::unusable;
    case CashGuardDeviceStatus::deviceReady:
    case CashGuardDeviceStatus::paymentSuccess:
    case CashGuardDeviceStatus::paymentFail:
        return StatusColours::ready;
    case CashGuardDeviceStatus::deviceLoggedOut:
    case CashGuardDeviceStatus::paymentOngoing:
        return StatusColours::busy;
    case CashGuardDeviceStatus::unknown:
    case CashGuardDeviceStatus::deviceFail:
        break;
    }
    return StatusColours::noInformation;
}

void CashGuardDeviceListTileWidget::_observe(const CashGuardDeviceStatusData& data)
{
    // The subscription reports all devices, so those of other entries are passed over. An
    // observation equal to the last one is dropped too, which spares replacing the buttons when
    // nothing has changed.
    if (data.device.id != _device.id || (_last && *_last == data))
        return;
    _last = data;
    _rebuildLater.request();
}

QString CashGuardDeviceListTileWidget::_stateText() const
{
    const AppLocalizations& texts = _context.texts;
    // Nothing observed yet has a text of its own, distinct from the offline text that an observed
    // unknown state gets.
    if (!_last)
        return texts.cgStatusNoData();
    QString text;
    switch (_last->status()) {
    case CashGuardDeviceStatus::serverOffline:
        // An answer that refused the credentials is no server that is down.
        text = _last->availability == CashGuardAvailability::unauthorized ? texts.cgStatusUnauthorized()
                                                                          : texts.cgStatusServerOffline();
        break;
    case CashGuardDeviceStatus::deviceLoggedOut:
        text = texts.cgStatusLoggedOut();
        break;
    case CashGuardDeviceStatus::deviceReady:
    case CashGuardDeviceStatus::paymentSuccess:
    case CashGuardDeviceStatus::paymentFail:
        // The result of an ended payment: the device takes the next one.
        text = texts.cgStatusAvailable();
        break;
    case CashGuardDeviceStatus::paymentOngoing:
        text = texts.cgStatusPaymentOngoing();
        break;
    case CashGuardDeviceStatus::unknown:
    case CashGuardDeviceStatus::deviceFail:
        text = texts.cgStatusDeviceOffline();
        break;
    }
    // The amounts are added only for a device that is online and has sent a response, which is
    // checked before it is read. With 2500 cents inserted and 327 dispensed, an English number
    // format adds " | +25.00 | -3.27".
    if (_last->deviceIsOnline() && _last->response) {
        // In the language's number format, as the test dialog and the payout question write amounts.
        const QString locale = texts.localeName();
        text += QStringLiteral(" | +") + centsText(_last->response->insertedAmount, locale) + QStringLiteral(" | -") +
                centsText(_last->response->changeDispensed, locale);
    }
    return text;
}

void CashGuardDeviceListTileWidget::_rebuild()
{
    // Takes the old dot, labels, buttons and inner layouts with it, as they are all children of
    // _content. Pointers to them must not be kept across a rebuild.
    delete _content;
    _content = new QWidget(this);
    const AppLocalizations& texts = _context.texts;
    // Without an observation the state counts as unknown, which leaves login and logout disabled.
    const CashGuardDeviceStatus status = _last ? _last->status() : CashGuardDeviceStatus::unknown;
    // An ended payment leaves the device ready for the next one.
    const bool ready = status == CashGuardDeviceStatus::deviceReady ||
                       status == CashGuardDeviceStatus::paymentSuccess || status == CashGuardDeviceStatus::paymentFail;

    auto* dot = new StatusDot(dotColour(_last), _content);
    dot->setObjectName(QStringLiteral("statusDot"));

    // A long name gives way: the buttons beside the link stay in the entry.
    auto* title = new ElidedLabel({.text = QString::fromStdString(_device.name),
                                   .suffix = QStringLiteral(" [%1]").arg(QString::fromStdString(_device.cId)),
                                   .bold = true},
                                  _content);
    title->setObjectName(QStringLiteral("titleText"));
    title->setFont(TextStyles::body());

    // The link is handed over as a function, so it is worked out anew at each call and not fixed
    // at the time of the build.
    const EntryList::LinkRow linkRow = EntryList::linkRow(
        _content, [this] { return link(); },
        [this] { _context.showSnackbarMessage(_context.texts.snackbarMessageTerminalLinkCopied(), {}); });
    // Without the service there is no link a POS could call, and a bare id is no link.
    EntryList::showLink(linkRow, link(), _context.services.http.isRunning());

    // Wraps a handler into a button action that holds its own copies of the handler and the
    // device. A handler that was not set makes the click do nothing.
    const auto pass = [this](const std::function<void(const CashGuardDevice&)>& to) {
        return [to, device = _device] {
            if (to)
                to(device);
        };
    };
    auto* edit = new ButtonWidget({.text = texts.buttonEdit(), .action = pass(_onEdit)}, _content);
    edit->setObjectName(QStringLiteral("editButton"));
    auto* remove = new ButtonWidget(
        {.text = texts.buttonDelete(), .action = pass(_onDelete), .background = ThemeColors::danger}, _content);
    remove->setObjectName(QStringLiteral("deleteButton"));

    auto* stateText = new QLabel(_stateText(), _content);
    stateText->setObjectName(QStringLiteral("statusText"));
    stateText->setFont(TextStyles::body());
    // In simulation the test button needs no ready device, only that no login or logout is under
    // way. With no observation and _busy false, test is enabled while login and logout are not.
    const bool simulated = _simulation && !_busy;
    // Login and logout exclude each other: one needs the logged out state, the other a ready
    // device. During a payment both are disabled.
    auto* login = new ButtonWidget({.text = texts.buttonLogin(),
                                    .action = [this] { _logInOrOut(true); },
                                    .enabled = !_busy && status == CashGuardDeviceStatus::deviceLoggedOut},
                                   _content);
    login->setObjectName(QStringLiteral("loginButton"));
    auto* test = new ButtonWidget({.text = texts.buttonTest(),
                                   .action = pass(_onTest),
                                   .background = ThemeColors::green,
                                   .enabled = simulated || (!_busy && ready)},
                                  _content);
    test->setObjectName(QStringLiteral("testButton"));
    auto* logout = new ButtonWidget(
        {.text = texts.buttonLogout(), .action = [this] { _logInOrOut(false); }, .enabled = !_busy && ready}, _content);
    logout->setObjectName(QStringLiteral("logoutButton"));

    // The two buttons join the row that already holds the link.
    for (ButtonWidget* button : {edit, remove}) {
        linkRow.row->addSpacing(4);
        linkRow.row->addWidget(button);
    }
    auto* stateRow = new QHBoxLayout;
    stateRow->setSpacing(4);
    stateRow->addWidget(stateText);
    stateRow->addStretch();
    for (ButtonWidget* button : {login, test, logout}) {
        stateRow->addSpacing(4);
        stateRow->addWidget(button);
    }
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(title);
    lines->addLayout(linkRow.row);
    lines->addLayout(stateRow);

    // This layout belongs to _content and goes with it; layout() below is the outer column from
    // the constructor, which stays across rebuilds.
    auto* row = new QHBoxLayout(_content);
    row->setContentsMargins(0, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(dot, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
    layout()->addWidget(_content);
    // Shown now rather than from the event loop, so that the entry never lacks its content.
    _content->show();
}

QCoro::Task<> CashGuardDeviceListTileWidget::_logInOrOut(bool login)
{
    // Set before the first co_await, so the hold is in place before the coroutine gives up
    // control.
    _busy = true;
    // This runs from a click on a button that _rebuild() deletes, so the rebuild is requested and
    // not called directly.
    _rebuildLater.request();
    CashGuardService& service = _context.services.cashGuard;
    auto gettingPassword = kx::async::guarded(this, service.getPassword());
    const std::optional<QString> password = co_await gettingPassword;
    // Without a password no request is sent, and the coroutine ends without touching the entry
    // again.
    if (!password)
        co_return;
    auto asking = kx::async::guarded(this, login ? service.requestLoginCG(_device, *password)
                                                 : service.requestLogoutCG(_device, *password));
    // Two answers in one: an empty value means there is no result to report, while false is a
    // result, reported as a failed login or logout.
    const std::optional<bool> accepted = co_await asking;
    if (!accepted)
        co_return;
    const AppLocalizations& texts = _context.texts;
    // An accepted request is reported only as tried. Whether the device really changed its state
    // shows in a later observation.
    const QString message =
        login ? (*accepted ? texts.snackbarMessageCgLoginTried() : texts.snackbarMessageCgLoginFailed())
              : (*accepted ? texts.snackbarMessageCgLogoutTried() : texts.snackbarMessageCgLogoutFailed());
    // The buttons stay held while the message shows.
    _context.showSnackbarMessage(message, [entry = QPointer(this)] {
        // The message can outlast the entry; the QPointer is null once the entry is destroyed, and
        // there is nothing left to release.
        if (!entry)
            return;
        entry->_busy = false;
        // The new build works out again which buttons are enabled, now from the state observed
        // last and without the hold.
        entry->_rebuildLater.request();
    });
}
