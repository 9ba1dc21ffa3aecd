// The documents folder turns read-only while the program runs (a redirected folder that lost its write
// permission): a new cash transaction must not reach its device, the POS must be told it could not be
// stored, and once the folder takes writes again the next payment is stored. The tests run as root, which
// ignores mode bits, so the folder is made read-only for real: the program runs in a mount namespace of its
// own, where its documents folder is a bind mount that the test remounts read-only and back.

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
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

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

QString statusOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("status")).toString();
}
} // namespace

class ReadOnlyDocumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void documentsFolderReadOnly_nothingStartedUntilItIsWritable();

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

// Only where mount namespaces cannot be made (no CAP_SYS_ADMIN, a seccomp filter) is the case skipped.
void ReadOnlyDocumentsTest::initTestCase()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.path());
    const int made = inChild([&] {
        if (!ownNamespaceWithBindMount(path.constData()))
            return 1;
        return remount(0, path, true);
    });
    if (made != 0)
        QSKIP("a private mount namespace with a read-only bind mount cannot be made here (unshare(CLONE_NEWNS) "
              "and mount(2) need CAP_SYS_ADMIN)");
}

void ReadOnlyDocumentsTest::documentsFolderReadOnly_nothingStartedUntilItIsWritable()
{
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
    app.logToFile();
    app.process().setChildProcessModifier([documentsPath] {
        if (!ownNamespaceWithBindMount(documentsPath.constData()))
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

    // The folder turns read-only for the program (not for this test, which reads the list beside it).
    QCOMPARE(remount(pid, documentsPath, true), 0);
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
    QCOMPARE(remount(pid, documentsPath, false), 0);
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

QTEST_GUILESS_MAIN(ReadOnlyDocumentsTest)
#include "ReadOnlyDocumentsTest.moc"
