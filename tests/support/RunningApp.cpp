/*
 * Runs the application binary as a child process for a test, in a home of its own, and collects
 * what it logs. The constructor picks the port and makes the folders; writePreferences() hands
 * that port to the application, so it belongs before start(). launch() builds the child's
 * environment from path() and the variables set so far, so later changes reach only the next
 * launch. start(), waitForLog() and runFor() share _log, which readLog() refreshes from a pipe or
 * a file. A set-up step that fails leaves its reason in _lastError.
 */
#include "RunningApp.h"

#include "HttpWire.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#include <wincred.h>
#endif

namespace {
#ifdef Q_OS_WIN
// Under Windows the application keeps its things in the user's own folders, registry and Credential
// Manager, which no variable moves. Each Wine test program has a prefix of its own, so those stand for
// the private home; each fixture starts with them emptied of everything the application keeps.
void forgetWhatTheApplicationKept()
{
    for (const char* variable : {"LOCALAPPDATA", "APPDATA"})
        QDir(QDir(qEnvironmentVariable(variable)).filePath(QStringLiteral("kx_storeapp"))).removeRecursively();
    // The files directly in the documents folder go whatever their names, because list files are
    // written there without a folder of their own; subfolders stay.
    QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    for (const QString& name : documents.entryList(QDir::Files))
        documents.remove(name);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Gub\\Zvt");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\kx_storeapp");
    // Only the one value is deleted: the Run key also holds the autostart entries of other
    // programs.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"kx_storeapp");
    DWORD count = 0;
    PCREDENTIALW* credentials = nullptr;
    // The secret store's entries are "kx_storeapp/<key>"; the prefix is the test's own, so every generic
    // entry goes, whoever wrote it.
    if (CredEnumerateW(nullptr, 0, &count, &credentials)) {
        for (DWORD i = 0; i < count; ++i)
            if (credentials[i]->Type == CRED_TYPE_GENERIC)
                CredDeleteW(credentials[i]->TargetName, credentials[i]->Type, 0);
        // CredEnumerateW() returns one block for the array and all its entries, so a single
        // CredFree() after the loop releases everything the loop still reads from.
        CredFree(credentials);
    }
}
#endif
} // namespace

// The port is chosen once per fixture, so the preferences, repeated launches and the wait in
// start() agree on it until setPort() changes it.
RunningApp::RunningApp() : _port(freePort())
{
#ifdef Q_OS_WIN
    forgetWhatTheApplicationKept();
#endif
    for (const char* folder : {"config", "data", "runtime", "Documents"})
        QDir().mkpath(path(folder));
    // The XDG rules want the runtime folder at mode 0700 and Qt checks for that, while mkpath()
    // follows the umask, which commonly lets others read it.
    QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The child has to be gone before the members are: _home deletes its folder on destruction, and a
// running application could still be writing there.
RunningApp::~RunningApp()
{
    stop();
}

QString RunningApp::path(const QString& relative) const
{
#ifdef Q_OS_WIN
    // The Windows folders of the same kinds: settings in the local application data, the log in the
    // roaming one, the lists in the user's documents.
    const QString first = relative.section(QLatin1Char('/'), 0, 0);
    // "config/kx_storeapp/preferences.json" splits into "config" and
    // "kx_storeapp/preferences.json", so the file lands in LOCALAPPDATA under the second part.
    // Other first parts, such as "runtime" or a plain "stderr.log", fall through to the temporary
    // folder.
    const QString rest = relative.section(QLatin1Char('/'), 1);
    if (first == u"config")
        return QDir(qEnvironmentVariable("LOCALAPPDATA")).filePath(rest);
    if (first == u"data")
        return QDir(qEnvironmentVariable("APPDATA")).filePath(rest);
    if (first == u"Documents")
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(rest);
#endif
    return _home.filePath(relative);
}

QProcessEnvironment RunningApp::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), _home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), path("Documents"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The test's own variables come last so that they win over both the inherited ones and those
    // fixed above; a test can even set a D-Bus address again.
    for (auto variable = _variables.begin(); variable != _variables.end(); ++variable)
        env.insert(variable.key(), variable.value());
    return env;
}

void RunningApp::setEnvironmentVariable(const QString& name, const QString& value)
{
    _variables.insert(name, value);
}

void RunningApp::setEnvironmentVariables(const QStringList& settings)
{
    // Only the first '=' separates: "A=b=c" sets A to "b=c". An entry without '=' sets the
    // variable to an empty value.
    for (const QString& setting : settings)
        setEnvironmentVariable(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
}

void RunningApp::removeEnvironmentVariable(const QString& name)
{
    // This only takes back what was set through this object. An inherited variable of the same
    // name, or one that environment() fixes, shows through again.
    _variables.remove(name);
}

bool RunningApp::writePreferences(const QByteArray& extraMembers)
{
    // The extra members are pasted in as raw JSON text without outer braces: port 8080 and "a": 1
    // give {"http_port": 8080, "a": 1}. Nothing is parsed here, so a syntax error reaches the
    // application as it is. A second call replaces the whole file.
    return write(path("config/kx_storeapp/preferences.json"),
                 "{\"http_port\": " + QByteArray::number(_port) +
                     (extraMembers.isEmpty() ? QByteArray() : ", " + extraMembers) + "}");
}

bool RunningApp::writeDocument(const QString& name, const QByteArray& content)
{
    return write(path(QStringLiteral("Documents/") + name), content);
}

bool RunningApp::write(const QString& file, const QByteArray& content)
{
    if (writeFile(file, content))
        return true;
    _lastError = QStringLiteral("could not write ") + file;
    return false;
}

bool RunningApp::installEasyZvtStandin()
{
    QProcess install;
    // The installer gets the same environment as the application, so both look at the same home.
    // Variables that matter to it must be set before this call.
    install.setProcessEnvironment(environment());
    install.start(QStringLiteral(KX_EASYZVT_STANDIN_BINARY), {QStringLiteral("--install")});
    // waitForFinished() is also false when the program could not be started; a crash and a
    // non-zero exit code are told apart from success by the other two checks.
    if (install.waitForFinished(10000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0)
        return true;
    _lastError = QStringLiteral("the easyZVT stand-in did not install: ") + install.errorString() + QLatin1Char(' ') +
                 QString::fromLocal8Bit(install.readAllStandardError());
    return false;
}

QJsonValue RunningApp::registryValue(const QString& keyPath, const QString& name) const
{
#ifdef Q_OS_WIN
    const QSettings key(QStringLiteral("HKEY_CURRENT_USER\\") + keyPath, QSettings::NativeFormat);
    return key.contains(name) ? QJsonValue::fromVariant(key.value(name)) : QJsonValue();
#endif
    // The file nests as hive, key path, value name, then an object with "data". A missing file or
    // level turns into an empty object, so the loops below simply find nothing and the result is
    // null.
    const QJsonObject hive = QJsonDocument::fromJson(readAllFrom(path("data/kx_registry/registry.json")))
                                 .object()
                                 .value(QStringLiteral("HKEY_CURRENT_USER"))
                                 .toObject();
    // QJsonObject looks names up with regard to case, so both levels are walked and compared by
    // hand.
    for (auto key = hive.begin(); key != hive.end(); ++key) {
        if (key.key().compare(keyPath, Qt::CaseInsensitive) != 0)
            continue;
        const QJsonObject values = key.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value)
            if (value.key().compare(name, Qt::CaseInsensitive) == 0)
                return value.value().toObject().value(QStringLiteral("data"));
    }
    return {};
}

bool RunningApp::launch(const QStringList& arguments)
{
    // One QProcess runs one child at a time. The old run must also end before the log is cleared,
    // since stop() still collects its last lines.
    stop();
    _log.clear();
    _lastError.clear();
    _process.setProcessEnvironment(environment());
#ifdef Q_OS_WIN
    // The application's log file outlives a run. If it holds 1200 bytes now, readLog() skips those
    // 1200 and shows only what this run adds; a missing file counts as 0.
    _appLogStart = QFileInfo(path("data/kx_storeapp/logs/kx_storeapp.log")).size();
#endif
    if (_logToFile) {
        _process.setStandardOutputFile(QProcess::nullDevice());
        // The file is truncated at each start, so it holds the current run only. logToFile()
        // therefore has to be called before the launch it is meant for.
        _process.setStandardErrorFile(logFilePath());
    }
    _process.start(QStringLiteral(KX_STOREAPP_BINARY), arguments);
    if (_process.waitForStarted(5000))
        return true;
    _lastError = QStringLiteral("kx_storeapp did not start: ") + _process.errorString();
    return false;
}

bool RunningApp::start()
{
    if (!launch())
        return false;
    // The lists are read in the background while the HTTP interface is already up; until then a start
    // call finds no device and a status call no transaction.
    for (const char* file : {"transactions.json", "ec_terminals.json", "cg_devices.json"}) {
        // The whole log of the run is searched each time, so the files may be read in any order.
        // Each wait has waitForLog()'s own limit of 10 s.
        if (!waitForLog("load(): got data from file " + QByteArray(file))) {
            const QString ended =
                running() ? QString() : QStringLiteral(" (it ended with exit code %1)").arg(_process.exitCode());
            _lastError = QStringLiteral("kx_storeapp did not read its %1%2; it wrote:\n%3")
                             .arg(QString::fromLatin1(file), ended, QString::fromLocal8Bit(_log.right(2000)));
            return false;
        }
    }
    QElapsedTimer timer;
    timer.start();
    while (true) {
        const HttpAnswer answer = exchange(_port, postRequest("/x/server_status", {}), 1000);
        if (answer.status == 200 && answer.body == "server ok")
            return true;
        // A process that has ended can't answer any more, so the loop gives up at once instead of
        // using up its 15 s. That time counts from here, after the lists have been read.
        if (!running() || timer.elapsed() > 15000) {
            _lastError = QStringLiteral("kx_storeapp does not answer on port %1; it wrote:\n%2")
                             .arg(_port)
                             .arg(QString::fromLocal8Bit(log().right(2000)));
            return false;
        }
        // Waiting must run the event loop: through it QProcess notices that the child has ended,
        // which running() depends on.
        QTest::qWait(50);
    }
}

std::unique_ptr<QProcess> RunningApp::launchAnother(const QStringList& arguments) const
{
    // The caller owns the process and has to wait for its start itself. Log file and channel mode
    // set on process() don't carry over, and destroying the object kills the child.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->start(QStringLiteral(KX_STOREAPP_BINARY), arguments);
    return process;
}

void RunningApp::stop()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    // The child is killed, not asked to close, so it gets no chance to save anything. Reading the
    // log afterwards keeps its last lines available to log().
    _process.kill();
    _process.waitForFinished(5000);
    readLog();
}

#ifdef Q_OS_WIN
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

void RunningApp::readLog()
{
#ifdef Q_OS_WIN
    // A window program started by another has no standard error under Wine: its own log file has the
    // same lines.
    _log = readAllFrom(path("data/kx_storeapp/logs/kx_storeapp.log")).mid(_appLogStart);
    return;
#endif
    // A file is read whole each time and replaces _log, while reading a pipe consumes it, so the
    // pipe's data below is appended.
    if (_logToFile) {
        _log = readAllFrom(logFilePath());
        return;
    }
    _log += _process.readAllStandardError();
    // With merged channels QProcess delivers standard error as part of standard output, so the
    // read above yields nothing and the lines are here.
    if (_process.processChannelMode() == QProcess::MergedChannels)
        _log += _process.readAllStandardOutput();
}

QByteArray RunningApp::log()
{
    readLog();
    return _log;
}

// A line written earlier in the run counts too, and then the call returns at once. If the process
// ends without the line, the wait still lasts for the full time.
bool RunningApp::waitForLog(const QByteArray& needle, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    readLog();
    while (!_log.contains(needle) && timer.elapsed() < timeoutMs) {
        // With a file, or after the process has ended, there is no pipe to wait on, and the sleep
        // keeps the loop from spinning. Otherwise waitForReadyRead() is needed, because it moves
        // the pipe's data into QProcess without an event loop.
        if (_logToFile || _process.state() == QProcess::NotRunning || windows)
            QThread::msleep(50);
        else
            _process.waitForReadyRead(100);
        readLog();
    }
    return _log.contains(needle);
}

// Reading all the while keeps the pipe from filling up, which would stall the application. The
// full time passes even if the process ends earlier.
void RunningApp::runFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (_logToFile || _process.state() == QProcess::NotRunning || windows)
            QThread::msleep(50);
        else
            _process.waitForReadyRead(50);
        readLog();
    }
}
