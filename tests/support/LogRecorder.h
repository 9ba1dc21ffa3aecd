#pragma once
// Records log messages while it lives, of one category or of all, and passes every message on
// unchanged, so that QTest::ignoreMessage keeps working beside it. Messages may come from any thread.

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

#include <atomic>

class LogRecorder
{
public:
    // category: the one category to record, each message as it is; nullptr records every message as
    // "category: message".
    explicit LogRecorder(const char* category = nullptr) : _category(category)
    {
        _current = this;
        _previous = qInstallMessageHandler(&LogRecorder::handle);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(_previous);
        _current = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    qsizetype count(const QString& line) const
    {
        QMutexLocker lock(&_mutex);
        return _lines.count(line);
    }

    // Everything recorded, one message a line.
    QString text() const
    {
        QMutexLocker lock(&_mutex);
        return _lines.join(QLatin1Char('\n'));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogRecorder* self = _current;
        if (!self)
            return;
        {
            QMutexLocker lock(&self->_mutex);
            if (!self->_category)
                self->_lines << QString::fromUtf8(context.category ? context.category : "default") +
                                    QStringLiteral(": ") + message;
            else if (context.category && qstrcmp(context.category, self->_category) == 0)
                self->_lines << message;
        }
        if (self->_previous)
            self->_previous(type, context, message);
    }

    static inline std::atomic<LogRecorder*> _current = nullptr;
    const char* _category;
    QtMessageHandler _previous = nullptr;
    mutable QMutex _mutex;
    QStringList _lines;
};
