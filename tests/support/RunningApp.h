#pragma once
// The real kx_storeapp binary in a private home: its own settings, documents, registry file, runtime
// folder and log, so that tests neither see nor touch the user's; on a free port. Set-up failures are
// returned (with lastError()), so that the calling test stops at once instead of running into time-outs.

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

class RunningApp
{
public:
    RunningApp();
    ~RunningApp();
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    // A path inside the private home, e.g. "Documents/transactions.json".
    QString path(const QString& relative) const;
    QString path(const char* relative) const { return path(QString::fromLatin1(relative)); }
    quint16 port() const { return _port; }
    // For an application that has moved its POS interface since writePreferences(): start() waits for
    // it there.
    void setPort(quint16 port) { _port = port; }

    // The environment of the next start: the private home, no D-Bus session, and what was set here.
    QProcessEnvironment environment() const;
    void setEnvironmentVariable(const QString& name, const QString& value);
    // Each entry "NAME=value".
    void setEnvironmentVariables(const QStringList& settings);
    void removeEnvironmentVariable(const QString& name);

    // preferences.json with the free port and, when given, further members such as
    // R"("cashguard_sim_mode": true)".
    // The window shows German on a first start and the POS receives its texts in the window's language;
    // a test that expects English texts adds this.
    static constexpr const char* englishTexts = R"("lang_code": "en", "lang_country": "GB")";
    [[nodiscard]] bool writePreferences(const QByteArray& extraMembers = {});
    // A file in the documents folder, where the application keeps its list files.
    [[nodiscard]] bool writeDocument(const QString& name, const QByteArray& content);
    // The easyZVT stand-in becomes "easyZVT" in the home's registry file: the application then launches
    // it for every card job.
    [[nodiscard]] bool installEasyZvtStandin();
    // The data of a value in the home's registry file; key paths and value names compare without regard
    // to case.
    QJsonValue registryValue(const QString& keyPath, const QString& name) const;

    // Standard error goes to a file instead of a pipe, for runs where nobody reads it all the time (a full
    // pipe would stop the application at its next long log line). Standard output is dropped then.
    void logToFile() { _logToFile = true; }
    QString logFilePath() const { return path("stderr.log"); }

    // Set up further before a start, e.g. a channel mode or a child process modifier.
    QProcess& process() { return _process; }
    const QProcess& process() const { return _process; }

    // Starts the binary without waiting for more than the process to be there.
    [[nodiscard]] bool launch(const QStringList& arguments = {});
    // Starts the binary and returns once it has read its lists and its POS interface answers; false, and
    // why in lastError(), if that does not happen within 15 s.
    [[nodiscard]] bool start();
    QString lastError() const { return _lastError; }
    // A further instance in the same home (the first one is process()); its standard error is piped.
    std::unique_ptr<QProcess> launchAnother(const QStringList& arguments = {}) const;
    void stop();

    bool running() const { return _process.state() == QProcess::Running; }
    qint64 pid() const { return _process.processId(); }

    // What the current run has written to standard error so far.
    QByteArray log();
    // Waits until the current run has written `needle` to standard error.
    bool waitForLog(const QByteArray& needle, int timeoutMs = 10000);
    // Lets the application run for a while, collecting what it logs.
    void runFor(int ms);

private:
    bool write(const QString& file, const QByteArray& content);
    void readLog();

    QTemporaryDir _home;
    quint16 _port = 0;
    QHash<QString, QString> _variables;
    QProcess _process;
    QByteArray _log;
    QString _lastError;
    bool _logToFile = false;
    qint64 _appLogStart = 0; // Windows: where the current run's lines begin in the application's log file
};
