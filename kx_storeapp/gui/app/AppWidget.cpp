/*
 * Shows one page at a time inside a scaffold and rebuilds both on every navigation and language
 * change. _build() removes the old scaffold, renews the page context and only then makes the next
 * page. Requests from pages and from the language switcher go through the event loop, because the
 * rebuild destroys the widget that asked. Both ways out, Exit and closing the window, lead to
 * requestExit(), which asks first during a payment, and then to _quit(), which lets list files
 * finish.
 */
#include "gui/app/AppWidget.h"

#include "AppVersion.h"
#include "gui/app/ContextManager.h"
#include "gui/app/Theme.h"
#include "gui/pages/cashguard/CashGuardPageWidget.h"
#include "gui/pages/dashboard/DashboardWidget.h"
#include "gui/pages/display/CustomerDisplayConfig.h"
#include "gui/pages/easyzvt/EasyZvtConfig.h"
#include "gui/pages/impressum/ImpressumWidget.h"
#include "gui/pages/info/AppInformation.h"
#include "gui/pages/terminals/TerminalsWidget.h"
#include "gui/widgets/AppScaffold.h"
#include "gui/widgets/SnackBar.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_json/kx_json_qt.h"
#include "kx_storage_repository/KxStorageRepository.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"
#include "l10n/AppLocalizations.h"
#include "managers/ElementStorageManager.h"
#include "services/AutostartService.h"
#include "services/display/CustomerDisplayService.h"
#include "services/terminal/EcTerminalService.h"
#include "services/transaction/TransactionService.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using kx::json::toQString;

namespace {
Q_LOGGING_CATEGORY(lcWindow, "AppWidget")

// How long an exit waits for list files still being written before it ends anyway.
constexpr std::chrono::seconds listWriteGrace{5};
} // namespace

AppWidget::Pages AppWidget::appPages()
{
    // Has to cover the same routes as the has function below: _build() uses the page it gets
    // without a null check, so a route that is offered but not made would crash. Without a default
    // branch the compiler can warn when a new route is forgotten.
    auto make = [](AppRoute route, PageContext& context) -> QWidget* {
        switch (route) {
        case AppRoute::dashboard:
            return new DashboardWidget(context);
        case AppRoute::terminals:
            return new TerminalsWidget(context);
        case AppRoute::info:
            return new AppInformation(context);
        case AppRoute::impressum:
            return new ImpressumWidget(context);
        case AppRoute::customerDisplayConfig:
            return new CustomerDisplayConfig(context);
        case AppRoute::easyzvtconf:
            return new EasyZvtConfig(context);
        case AppRoute::cashguard:
            return new CashGuardPageWidget(context);
        }
        return nullptr;
    };
    auto has = [](AppRoute route) {
        return route == AppRoute::dashboard || route == AppRoute::terminals || route == AppRoute::info ||
               route == AppRoute::impressum || route == AppRoute::customerDisplayConfig ||
               route == AppRoute::easyzvtconf || route == AppRoute::cashguard;
    };
    return Pages{has, make};
}

AppWidget::AppWidget(Fields fields) : _fields(std::move(fields))
{
    // Only make is tested, so a caller that brings its own pages must set has together with it.
    if (!_fields.pages.make)
        _fields.pages = appPages();
    if (!_fields.quit)
        _fields.quit = [] { QCoreApplication::exit(0); };
    setObjectName(QStringLiteral("appWidget"));
    setWindowTitle(title());
    resize(1100, 760);
    setMinimumSize(minimumWindowSize());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _snackBar = new SnackBar(SnackBar::Fields{this, _fields.snackbarDuration});

    // Needed before _build(), which reads the texts through it.
    _contextManager = std::make_unique<ContextManager>(_fields.services.context, _fields.services.language());
    // The info page is the last resort, here and in _build(), and isn't checked again, so every
    // set of pages must be able to make it.
    _route = hasPage(AppRoute::dashboard) ? AppRoute::dashboard : AppRoute::info;
    _build();
}

// Left to Qt, the scaffold would be deleted as a child in the QWidget destructor, which runs after
// the members of this class, the page context among them, are gone.
AppWidget::~AppWidget()
{
    // Pages hold the page context; they go before it does.
    delete _scaffold;
}

const AppLocalizations& AppWidget::texts() const
{
    return _contextManager->texts();
}

bool AppWidget::hasPage(AppRoute route) const
{
    return _fields.pages.has(route);
}

// Destroys the current page before it returns. Code running inside a page must use the navigate
// function of its page context instead, which defers the call.
void AppWidget::navigate(AppRoute route)
{
    _route = route;
    _build();
    // The keyboard goes on in the new page, not from the top of the window.
    if (QWidget* first = _scaffold->firstPageControl())
        first->setFocus(Qt::OtherFocusReason);
    else
        _scaffold->menuButton()->setFocus(Qt::OtherFocusReason);
}

void AppWidget::_build()
{
    // The old page goes first, so that its listeners and timers end before the new page starts its own.
    delete _scaffold;
    // Replaces the previous context, to which the old page held a reference; this is possible only
    // because that page is already deleted.
    _pageContext = std::make_unique<PageContext>(
        PageContext{_fields.services, texts(),
                    [this](const QString& message, std::function<void()> onClosed) {
                        showSnackbarMessage(message, std::move(onClosed));
                    },
                    [this](AppRoute route) {
                        // Never inside the handler of the page that asked: it is destroyed by the navigation.
                        QMetaObject::invokeMethod(
                            this, [this, route] { navigate(route); }, Qt::QueuedConnection);
                    }});
    if (!hasPage(_route))
        _route = AppRoute::info;
    QWidget* page = _fields.pages.make(_route, *_pageContext);
    // mid(1) drops the leading slash: "/info" gives the object name "page_info".
    page->setObjectName(QStringLiteral("page_") + routePath(_route).mid(1));
    _page = page;

    _scaffold = new AppScaffold(AppScaffold::Fields{
        .content = page,
        .texts = texts(),
        .language = _fields.services.language(),
        .autostart = _fields.services.autostart.isEnabled(),
        .versionText = toQString(appversion::text),
        .hasPage = _fields.pages.has,
        .current = _route,
        .onNavigate = [this](AppRoute route) { _pageContext->navigate(route); },
        .onLanguageChosen =
            [this](AppLanguage language) {
                // The switcher that reports this is part of what the change rebuilds.
                QMetaObject::invokeMethod(
                    this, [this, language] { setLanguage(language); }, Qt::QueuedConnection);
            },
        .onAutostartToggled =
            [this](bool enabled) {
                _fields.services.autostart.setEnabled(enabled);
                _fields.services.customerDisplay.sendMessage(CustomerDisplayMessage(
                    CustomerDisplayState::unknown, std::nullopt, _fields.services.language(), enabled));
            },
        .onExit = [this] { requestExit(); },
        .drawerAnimationMs = _fields.drawerAnimationMs,
    });
    layout()->addWidget(_scaffold);
    // Added to a window already on screen, it is not shown by itself.
    _scaffold->show();
    // The new scaffold is stacked above its older siblings and would cover the snack bar.
    _snackBar->raise();
    qCDebug(lcWindow).noquote() << QStringLiteral("_build(): page shown: ") + routePath(_route);
}

// Rebuilds the current page along with everything around it, so input not yet saved in the page's
// widgets is lost. The route stays the same.
void AppWidget::setLanguage(AppLanguage language)
{
    Services& services = _fields.services;
    // Both settings are stored before services.language() is asked for the language to show.
    services.storage.set(settings::languageCode, toQString(language.languageCode()));
    services.storage.set(settings::languageCountry, toQString(language.countryCode()));
    _contextManager->setLanguage(services.language());
    // A message in the old language would stay on screen beside the new texts.
    _snackBar->dismiss();
    _build();
    // The switcher that was used is built anew: the keyboard stays on it.
    _scaffold->languageSwitcher()->setFocus(Qt::OtherFocusReason);
    // The message to the customer display carries language and autostart together, so the
    // unchanged autostart state is sent along.
    const bool autostart = services.autostart.isEnabled();
    services.customerDisplay.sendMessage(
        CustomerDisplayMessage(CustomerDisplayState::unknown, std::nullopt, language, autostart));
}

void AppWidget::showSnackbarMessage(const QString& message, std::function<void()> onClosed)
{
    _snackBar->showSnackbarMessage(message, std::move(onClosed));
}

void AppWidget::bringToFront()
{
    // Clears only the minimised flag; a window that was maximised before comes back maximised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    qCDebug(lcWindow) << "bringToFront(): window raised";
}

bool AppWidget::paymentInProgress() const
{
    const TransactionService& transactions = _fields.services.transactions;
    // One of the three is enough. A request still waiting in the queue counts as much as one being
    // processed.
    return transactions.processingMutex() || transactions.hasQueuedRequests() || transactions.hasPendingTransaction();
}

void AppWidget::requestExit()
{
    // Once _quit() has begun, further requests are ignored; each would otherwise start another
    // timer.
    if (_quitting)
        return;
    if (!paymentInProgress()) {
        _quit();
        return;
    }
    // A second request while the question is open brings it forward instead of opening another.
    if (_exitQuestion) {
        _exitQuestion->raise();
        return;
    }
    auto* question =
        new QMessageBox(QMessageBox::Warning, title(), texts().exitPaymentInProgress(), QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("exitQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    QPushButton* exit = question->addButton(texts().buttonExitAnyway(), QMessageBox::DestructiveRole);
    exit->setObjectName(QStringLiteral("exitAnyway"));
    // Ending in the middle of a payment is the destructive answer: red, never the default.
    exit->setStyleSheet(Theme::buttonSheet(ThemeColors::danger));
    exit->setAutoDefault(false);
    QPushButton* stay = question->addButton(texts().buttonCancel(), QMessageBox::RejectRole);
    stay->setObjectName(QStringLiteral("stay"));
    // Enter stays in the program, and so do Escape and closing the box, through the escape button
    // below. Leaving takes a deliberate choice of the other button.
    question->setDefaultButton(stay);
    question->setEscapeButton(stay);
    stay->setFocus(Qt::OtherFocusReason);
    // Every answer but the exit button leaves the program running. The payment isn't checked
    // again: once confirmed, the exit goes ahead.
    connect(question, &QMessageBox::finished, this, [this, question, exit] {
        if (question->clickedButton() == exit) {
            qCWarning(lcWindow) << "requestExit(): ending during a payment, as confirmed";
            _quit();
        }
    });
    _exitQuestion = question;
    // Returns at once instead of waiting for the answer, so the payment carries on behind the
    // question and the handler above receives the result.
    question->open();
}

void AppWidget::closeEvent(QCloseEvent* event)
{
    // Closing ends the program, through the same question as Exit.
    event->ignore();
    // The ignored event keeps the window open while the question is answered; _quit() is what
    // hides it.
    requestExit();
}

void AppWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!_firstFrameDrawn) {
        _firstFrameDrawn = true;
        // Start-up measurements take the window as there from this line on.
        qCDebug(lcWindow) << "paintEvent(): first frame drawn";
    }
}

bool AppWidget::_listsBeingWritten() const
{
    return _fields.services.transactions.storage().isWriting() || _fields.services.terminals.storage().isWriting();
}

void AppWidget::_quit()
{
    // Set first, because the event loop goes on running until the files are done and could deliver
    // another exit request.
    _quitting = true;
    hide();
    qCDebug(lcWindow) << "_quit(): ending the program";
    // A list file being written is finished first: cut off, it would lose a stored result.
    auto* wait = new QTimer(this);
    const QDeadlineTimer deadline(listWriteGrace);
    // Asks every 10 ms. If a write ends after 32 ms, the program ends at the next tick, around 40
    // ms; if it never ends, the deadline of listWriteGrace does it after five seconds. The
    // deadline is copied into the handler, as the local variable is gone by then.
    connect(wait, &QTimer::timeout, this, [this, wait, deadline] {
        if (_listsBeingWritten() && !deadline.hasExpired())
            return;
        // Stopped before quitting, so that a further tick can't call quit a second time while the
        // event loop is winding down.
        wait->stop();
        _fields.quit();
    });
    // Even with nothing to write the program ends at the first tick and not in this call, so the
    // button or dialog handler that led here can return first.
    wait->start(10);
}
