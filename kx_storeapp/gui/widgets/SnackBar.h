#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;

// A short message over the bottom of a host widget. One message at a time: a new one first hides the one
// still showing, whose onClosed then runs. A message closes by itself after the duration.
class SnackBar : public QWidget
{
    Q_OBJECT
public:
    struct Fields
    {
        // The widget the bar lies over; it becomes the bar's parent.
        QWidget* host = nullptr;
        std::chrono::milliseconds duration = std::chrono::seconds(4);
    };

    explicit SnackBar(Fields fields);

    // Hides a message still showing (running its onClosed), then shows this one. onClosed runs once, when
    // this message has closed: timed out or replaced.
    void showSnackbarMessage(const QString& message, std::function<void()> onClosed = {});
    // Hides a message still showing, running its onClosed (a message in a language no longer shown).
    void dismiss();

    // Shown by the bar itself, whether or not the host is on screen.
    bool isShowing() const { return !isHidden(); }
    QString message() const;
    std::chrono::milliseconds duration() const { return _timer.intervalAsDuration(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _close();
    void _place();

    QPointer<QWidget> _host;
    QTimer _timer;
    QLabel* _text;
    std::function<void()> _onClosed;
};
