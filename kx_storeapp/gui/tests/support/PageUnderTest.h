#pragma once
// A page of the window in a window of its own over real services (ServicesFixture), in the language asked for,
// as the window would build it: the snack bar messages it shows and the routes it asks for are kept. Tests of a
// page derive their own fixture from it and drive the page as a person does (UserInput).

#include "gui/app/PageContext.h"
#include "gui/tests/support/ServicesFixture.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QStringView>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

class AppLocalizations;
class ButtonWidget;
class QLineEdit;

class PageWindow
{
public:
    struct Setup
    {
        QStringView language = u"en";
        QSize size{1100, 700};
        // A message's close handler runs at once, unless the test keeps it open until closeSnackBar().
        bool keepSnackBarsOpen = false;
    };

    explicit PageWindow(ServicesFixture::Options options, Setup setup);
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Runs the close handler of the message still showing.
    void closeSnackBar();

    ServicesFixture fixture;
    std::shared_ptr<const AppLocalizations> texts;
    QStringList messages;
    QList<AppRoute> routes;
    PageContext context;
    QWidget window;

private:
    const bool _keepSnackBarsOpen;
    std::function<void()> _onClosed;
};

template <typename Page> class PageUnderTest : public PageWindow
{
public:
    explicit PageUnderTest(ServicesFixture::Options options = {}, Setup setup = {})
        : PageWindow(std::move(options), setup)
    {
    }
    ~PageUnderTest() { delete page; }

    // Builds the page in the window and shows it; true once the window is on screen.
    [[nodiscard]] bool open()
    {
        page = new Page(context, &window);
        page->resize(window.size());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    template <typename T = QWidget> T* find(const QString& name) const { return page->template findChild<T*>(name); }
    ButtonWidget* button(const QString& name) const { return find<ButtonWidget>(name); }
    // The dialog the page has open, once it is shown and active.
    template <typename T = QDialog> T* dialog(const QString& name) const
    {
        T* found = nullptr;
        (void)QTest::qWaitFor([&] {
            found = page->template findChild<T*>(name);
            return found && found->isVisible();
        });
        if (found && !QTest::qWaitForWindowActive(found))
            return nullptr;
        return found;
    }

    Page* page = nullptr;
};

// As a person clicks: the focus moves to the widget first. Fails the test when the widget is missing or
// disabled, or did not take the focus.
void click(QWidget* widget);
// Gives `field` the focus, types `text` over its whole text as a person does, and ends the edit with Enter, or
// with Tab when the text ends in "\t".
void type(QLineEdit* field, QString text);
// The same for the text field of that name in `parent`.
void type(QWidget* parent, const QString& field, const QString& text);
