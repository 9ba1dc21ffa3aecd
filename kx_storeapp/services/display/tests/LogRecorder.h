#pragma once
// Records the log lines of one category while it lives, and passes every message on unchanged, so
// that QTest::ignoreMessage keeps working beside it.

#include <QLoggingCategory>
#include <QStringList>

class LogRecorder
{
public:
    explicit LogRecorder(const char* category) : m_category(category)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogRecorder::handle);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    qsizetype count(const QString& line) const { return m_lines.count(line); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogRecorder* self = s_current;
        if (self && context.category && qstrcmp(context.category, self->m_category) == 0)
            self->m_lines << message;
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    static inline LogRecorder* s_current = nullptr;
    const char* m_category;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
