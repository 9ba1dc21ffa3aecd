// The documents folder stops taking writes while the program runs: a disk that is full, or a redirected
// folder that turned read-only. A new cash transaction must not reach its device, the POS must be told it
// could not be stored, and once the folder takes writes again the next payment is stored. A full disk is the
// program's own file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored as a full disk sends none) at the size of the
// stored list. The tests run as root, which ignores mode bits, so the read-only folder is real: the program
// runs in a mount namespace of its own, where its documents folder is a bind mount that the test remounts
// read-only and back.

#include "support/CashGuardStandin.h"
#include "support/HttpWire.h"
#include "support/RunningApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace {
// The exit code of `work` run in a forked child (which is single-threaded, as setns into a mount namespace
// requires), or -1 when the child did not exit normally.
int inChild(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A namespace whose mounts stay its own, with `folder` bind-mounted on itself so that it can be remounted
// read-only alone. Called in a child between fork and exec, so only system calls.
bool ownNamespaceWithBindMount(const char* folder)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder, folder, nullptr, MS_BIND, nullptr) == 0;
}

// 0 when `folder` (a bind mount in the mount namespace of `pid`, or in the caller's when pid is 0) has been
// remounted read-only or writable and a new file in it then fails or succeeds as it should.
int remount(pid_t pid, const QByteArray& folder, bool readOnly)
{
    const QByteArray nameSpace = "/proc/" + QByteArray::number(pid) + "/ns/mnt";
    const QByteArray probe = folder + "/.write-probe";
    return inChild([&] {
        if (pid != 0) {
            const int descriptor = ::open(nameSpace.constData(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0 || ::setns(descriptor, CLONE_NEWNS) != 0)
                return 2;
        }
        unsigned long flags = MS_REMOUNT | MS_BIND;
        if (readOnly)
            flags |= MS_RDONLY;
        if (::mount(nullptr, folder.constData(), nullptr, flags, nullptr) != 0)
            return 3;
        const int file = ::open(probe.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const int error = errno;
        if (file >= 0) {
            ::close(file);
            ::unlink(probe.constData());
        }
        return readOnly == (file < 0 && error == EROFS) ? 0 : 4;
    });
}

// No file of `pid` may grow beyond `bytes`; RLIM_INFINITY lifts the limit.
bool limitFileSize(pid_t pid, rlim_t bytes)
{
    rlimit limit = {};
    if (::prlimit(pid, RLIMIT_FSIZE, nullptr, &limit) != 0)
        return false;
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    return ::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// Whether a private mount namespace with a read-only bind mount can be made here (it needs CAP_SYS_ADMIN,
// and no seccomp filter that refuses unshare or mount).
bool mountNamespacesPossible()
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.path());
    return folder.isValid() && inChild([&] {
                                   if (!ownNamespaceWithBindMount(path.constData()))
                                       return 1;
                                   return remount(0, path, true);
                               }) == 0;
}

QString statusOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("status")).toString();
}
} // namespace

class UnwritableDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void documentsFolderUnwritable_nothingStartedUntilItTakesWrites_data();
    void documentsFolderUnwritable_nothingStartedUntilItTakesWrites();

private:
    // The stored transaction started with the POS's `id`; empty when "transactions.json" has none.
    static QJsonObject stored(const RunningApp& app, const QString& id)
    {
        const QJsonArray all = QJsonDocument::fromJson(readAllFrom(app.path("Documents/transactions.json")))
                                   .object()
                                   .value(QStringLiteral("all"))
                                   .toArray();
        for (const QJsonValue& entry : all)
            if (entry[QStringLiteral("startRequest")][QStringLiteral("id")] == id)
                return entry.toObject();
        return {};
    }
};

void UnwritableDocumentsTest::documentsFolderUnwritable_nothingStartedUntilItTakesWrites_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("disk full") << false;
    QTest::newRow("folder read-only") << true;
}

void UnwritableDocumentsTest::documentsFolderUnwritable_nothingStartedUntilItTakesWrites()
{
    QFETCH(bool, readOnly);
    // Only where mount namespaces cannot be made at all is the read-only folder skipped.
    if (readOnly && !mountNamespacesPossible())
        QSKIP("a private mount namespace with a read-only bind mount cannot be made here (unshare(CLONE_NEWNS) "
              "and mount(2) need CAP_SYS_ADMIN)");
    CashGuardStandin standin;
    QVERIFY2(standin.port != 0, "the CashGuard stand-in did not start");
    RunningApp app;
    const QByteArray config = R"({\"server\":\"127.0.0.1\",\"port\":)" + QByteArray::number(standin.port) +
                              R"(,\"path\":\"/CashGuardWebAPI\",\"username\":\"user\"})";
    QVERIFY(app.writePreferences("\"cashguard_config\": \"" + config + "\", " + RunningApp::englishTexts));
    QVERIFY(
        app.writeDocument(QStringLiteral("cg_devices.json"), R"({"all":[{"id":"CG1","name":"Kasse","cId":"C1"}]})"));
    const QString documents = QDir(app.path("Documents")).absolutePath();
    const QByteArray documentsPath = QFile::encodeName(documents);
    app.process().setChildProcessModifier([documentsPath, readOnly] {
        ::signal(SIGXFSZ, SIG_IGN);
        if (readOnly && !ownNamespaceWithBindMount(documentsPath.constData()))
            ::_exit(125);
    });
    QVERIFY2(app.start(), qPrintable(app.lastError()));
    const pid_t pid = static_cast<pid_t>(app.pid());

    // A first payment is stored as usual.
    QCOMPARE(statusOf(postWhenUp(app.port(), "/CG1/transaction_start", R"({"id":"R1","price":500,"type":"payment"})")),
             QStringLiteral("success"));
    QCOMPARE(statusOf(waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"R1","type":"payment"})")),
             QStringLiteral("success"));
    QTRY_VERIFY(stored(app, QStringLiteral("R1")).contains(QStringLiteral("finalStatusResponse")));
    app.runFor(500);
    const QByteArray before = readAllFrom(app.path("Documents/transactions.json"));

    // The folder stops taking writes from the program (not from this test, which reads the list beside it).
    if (readOnly)
        QCOMPARE(remount(pid, documentsPath, true), 0);
    else
        QVERIFY(limitFileSize(pid, before.size()));
    standin.clearRequests();
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_start", R"({"id":"R2","price":700,"type":"payment"})")),
             QStringLiteral("success"));
    QTest::qWait(3000);
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_status", R"({"id":"R2","type":"payment"})")),
             QStringLiteral("pending"));
    QJsonObject answer;
    QTRY_VERIFY_WITH_TIMEOUT(
        statusOf(answer = post(app.port(), "/CG1/transaction_status", R"({"id":"R2","type":"payment"})")) != u"pending",
        45000);
    QVERIFY2(waited.elapsed() >= 29000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(statusOf(answer), QStringLiteral("error"));
    QCOMPARE(answer.value(QStringLiteral("message")).toString(),
             QStringLiteral("The transaction could not be stored and was not started; no device was touched."));
    QCOMPARE(standin.requestsTo(QStringLiteral("/balanceDueCG")), 0);
    QCOMPARE(readAllFrom(app.path("Documents/transactions.json")), before);
    QVERIFY(app.waitForLog("the transaction could not be stored in " + documentsPath));

    // Writable again: the next payment is stored, runs on the device and keeps its result.
    if (readOnly)
        QCOMPARE(remount(pid, documentsPath, false), 0);
    else
        QVERIFY(limitFileSize(pid, RLIM_INFINITY));
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_start", R"({"id":"R3","price":900,"type":"payment"})")),
             QStringLiteral("success"));
    QCOMPARE(statusOf(waitForFinalStatus(app.port(), "/CG1/transaction_status", R"({"id":"R3","type":"payment"})")),
             QStringLiteral("success"));
    QCOMPARE(standin.requestsTo(QStringLiteral("/balanceDueCG")), 1);
    QTRY_VERIFY(stored(app, QStringLiteral("R3")).contains(QStringLiteral("finalStatusResponse")));
    QVERIFY(!stored(app, QStringLiteral("R1")).isEmpty());
    QCOMPARE(statusOf(post(app.port(), "/CG1/transaction_status", R"({"id":"R2","type":"payment"})")),
             QStringLiteral("error"));
}

QTEST_GUILESS_MAIN(UnwritableDocumentsTest)
#include "UnwritableDocumentsTest.moc"
