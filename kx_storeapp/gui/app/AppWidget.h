#pragma once

#include "gui/app/AppRoute.h"
#include "gui/app/PageContext.h"
#include "gui/app/Services.h"
#include "gui/widgets/AppScaffold.h"

#include <QMessageBox>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class AppLocalizations;
class ContextManager;
class SnackBar;

// The window: one page at a time inside the page frame, in the language of the settings. Every navigation
// builds a fresh page and drops the old one; there is no back stack. A language change rebuilds frame and page.
class AppWidget : public QWidget
{
    Q_OBJECT
public:
    // Which routes have a page (a route without one has no drawer entry), and the page of such a route.
    struct Pages
    {
        std::function<bool(AppRoute)> has;
        std::function<QWidget*(AppRoute, PageContext&)> make;
    };

    struct Fields
    {
        Services services;
        // The program's own pages when not given.
        Pages pages{};
        std::chrono::milliseconds snackbarDuration = std::chrono::seconds(4);
        int drawerAnimationMs = 200;
        // Ends the process; the event loop returns and the program entry finishes.
        std::function<void()> quit{};
    };

    explicit AppWidget(Fields fields);
    ~AppWidget() override;

    static QString title() { return QStringLiteral("Tallowmere Store App"); }
    // The smallest window in which every page and dialog can be used: no button cut off, no line clipped.
    static QSize minimumWindowSize() { return {800, 600}; }
    // The pages the program has.
    static Pages appPages();

    AppRoute currentRoute() const { return _route; }
    QWidget* currentPage() const { return _page; }
    AppScaffold* scaffold() const { return _scaffold; }
    SnackBar& snackBar() const { return *_snackBar; }
    const AppLocalizations& texts() const;
    bool hasPage(AppRoute route) const;

    void navigate(AppRoute route);
    // Stores the language, registers its texts for the services, rebuilds the window in it and tells the
    // customer display (with the autostart setting).
    void setLanguage(AppLanguage language);
    void showSnackbarMessage(const QString& message, std::function<void()> onClosed = {});
    // Another start of the program asked for the window: restore, raise and activate it.
    void bringToFront();
    // Exit from the drawer and closing the window: asks first while a payment is under way.
    void requestExit();
    // A card or cash payment is queued, being set up or pending: ending now leaves the POS without its result.
    bool paymentInProgress() const;
    // The question asked before ending during a payment, while it is open.
    QMessageBox* exitQuestion() const { return _exitQuestion; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _build();
    void _quit();
    bool _listsBeingWritten() const;

    Fields _fields;
    std::unique_ptr<ContextManager> _contextManager;
    std::unique_ptr<PageContext> _pageContext;
    AppRoute _route = AppRoute::info;
    QPointer<AppScaffold> _scaffold;
    QPointer<QWidget> _page;
    SnackBar* _snackBar = nullptr;
    QPointer<QMessageBox> _exitQuestion;
    bool _quitting = false;
    bool _firstFrameDrawn = false;
};
